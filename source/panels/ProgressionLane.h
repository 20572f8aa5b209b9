#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "widgets/CachedContentImage.h"

namespace nubo
{

class NuboChordComponent_Advanced;

/**
    One progression lane of the Advanced Mode panel: the lane's letter on the left (a click shows
    the lane as the one that plays, a right-click opens the lane's pop-up, a drag exports it), then
    its chords as cells in order, each naming its chord and its Roman numeral in the main key, a
    bar along its foot showing its length; locked cells carry a lock mark and a frame, rests are
    grey. After the last cell an empty cell takes the next chord.

    Gestures on a cell, as on the chord buttons: pointing names it in the strip; pressing plays it
    and releasing stops it; a click on the empty cell puts the chord of the chord buttons there; a
    right-click opens the pop-up; a horizontal drag moves the cell within the lane; the wheel
    turns its root (primary key held) or its inversion (secondary key held), and without a key
    scrolls a lane too long to show whole.

    A roulette of the lane's chords: one record per cell, named as the cell shows its chord, the
    start index is the first cell on show and the visible count how many cells fit; the lane paints
    and hit-tests its cells itself rather than through cell components.

    The letter and cells are painted into an image that is painted again only after the lane's
    cells, the language, the key or the size changed; the pointed-at and lit cells are painted
    over it.
*/
class ProgressionLane final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    ProgressionLane (NuboChordComponent_Advanced& panel, int lane);
    ~ProgressionLane() override;

    int getLaneIndex() const noexcept { return m_lane; }

    enum class Part
    {
        none,
        letter,
        cell,
        emptyCell
    };

    struct Target
    {
        Part part = Part::none;
        int index = -1;

        bool operator== (const Target& o) const noexcept { return part == o.part && index == o.index; }
        bool operator!= (const Target& o) const noexcept { return ! operator== (o); }
    };

    Target findTargetAt (juce::Point<int> position) const noexcept;
    juce::Rectangle<int> getLetterBounds() const noexcept;
    /** The cell of index (index == the lane's size: the empty cell; empty outside). */
    juce::Rectangle<int> getCellBounds (int index) const noexcept;
    /** How many cells are shown side by side: five, or more as the lane grows, as long as each
        stays wide enough to read (twice the lane's height, at least 40 pixels); the lane scrolls
        beyond that (the wheel without a modifier key). */
    int getVisibleCellCount() const noexcept;
    /** The cells and the empty cell after them. */
    int getSlotCount() const noexcept;
    /** The first cell on show. */
    int getFirstShownCell() const noexcept { return m_startIndex; }
    /** Scrolls by a number of cells (limited to the lane). */
    void scrollBy (int cells);

    /** The cells, letter or language changed: paint the image again. */
    void contentChanged();
    bool isImageOutOfDate() const noexcept { return m_content.isStale(); }
    /** The cell lit as playing (-1: none); repaints only the cells whose light changed. */
    void setLitCell (int index);
    int getLitCell() const noexcept { return m_lit; }

    /** Pixels of horizontal drag before a press becomes a move. */
    static constexpr int dragSlop = 6;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** One record per cell, named as the cell shows its chord ("Am7", "Rest"). */
    void _createRouletButonInfo() override;
    /** None: the lane paints and hit-tests its cells itself. */
    void _createButtonComponent() override;
    void _applyButtonInfoChange() override;

private:
    /** The roulette's window follows the lane: how many cells fit, and the first on show. */
    void updateWindow();
    void setFirstShownCell (int first);
    void paintContent (juce::Graphics& g);
    void paintCell (juce::Graphics& g, int index, juce::Rectangle<int> area);
    void setHover (const Target& target);
    void repaintTarget (const Target& target);
    void showMenu (int index);

    NuboChordComponent_Advanced& m_panel;
    const int m_lane;

    CachedContentImage m_content;

    Target m_hover;
    Target m_pressed;
    bool m_playing = false;
    bool m_moving = false;
    bool m_exported = false;
    int m_lit = -1;
    int m_lastSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionLane)
};

} // namespace nubo
