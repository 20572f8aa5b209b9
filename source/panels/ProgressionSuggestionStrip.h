#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "widgets/CachedContentImage.h"
#include "theory/ChordSuggestions.h"

#include <vector>

namespace nubo
{

class NuboChordComponent_Advanced;

/**
    The play/stop control, the host-sync switch, the A → D switch and the capture switch of the
    progressions, then the ranked next-chord
    suggestions for the cell after the pointed one, side by side: each shows
    its Roman numeral and chord name, names its reason in the strip when pointed at, plays while
    pressed and is added to the progression by a click on its "+".

    Painted into an image that is painted again only when the suggestions, the language or the
    size changed.
*/
class ProgressionSuggestionStrip final : public juce::Component
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    explicit ProgressionSuggestionStrip (NuboChordComponent_Advanced& panel);
    ~ProgressionSuggestionStrip() override;

    /** How many suggestions are shown at most. */
    static constexpr int maxShown = 6;

    enum class Part
    {
        none,
        play,
        sync,
        chain,
        capture,
        item,
        add
    };

    struct Target
    {
        Part part = Part::none;
        int index = -1;

        bool operator== (const Target& o) const noexcept { return part == o.part && index == o.index; }
        bool operator!= (const Target& o) const noexcept { return ! operator== (o); }
    };

    /** The number of suggestions on show. */
    int getShownCount() const noexcept;
    juce::Rectangle<int> getPlayBounds() const noexcept;
    juce::Rectangle<int> getSyncBounds() const noexcept;
    /** The switch that plays A → D in a row. */
    juce::Rectangle<int> getChainBounds() const noexcept;
    /** The switch that captures chords played at the MIDI input. */
    juce::Rectangle<int> getCaptureBounds() const noexcept;
    juce::Rectangle<int> getItemBounds (int i) const noexcept;
    /** The "+" of item i. */
    juce::Rectangle<int> getAddBounds (int i) const noexcept;
    Target findTargetAt (juce::Point<int> position) const noexcept;

    /** The suggestions or the language changed. */
    void contentChanged();
    bool isImageOutOfDate() const noexcept { return m_content.isStale(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintContent (juce::Graphics& g);

    NuboChordComponent_Advanced& m_panel;
    CachedContentImage m_content;
    Target m_hover;
    Target m_pressed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionSuggestionStrip)
};

} // namespace nubo
