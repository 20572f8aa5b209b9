#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "performance/StepSequencer_Bass.h"
#include "widgets/DrawableImage_Bass.h"

#include <functional>
#include <map>
#include <memory>

namespace nubo
{

/**
    The step editor of a mode panel: the panel's step pattern as a row of steps across the strip
    (where the keyboard is when step mode is off), with the step count and step length above it.

    Each step shows its type, its level (the velocity factor of a sounding step) as a bar, and its
    own note order when it has one. Gestures, as on the setting roulettes: the wheel over a step
    turns its type, a click opens a menu of the types, a vertical drag sets the level, a
    right-click opens a menu of note orders ("Sync" plays the panel's own). The wheel, a click
    (menu) or a vertical drag set the step count; the wheel or a click (menu) set the step length.
    Every edit posts a line to the notification strip; pointing at a step describes it there.

    While a press of the panel plays the pattern, the step being played is highlighted: a timer
    runs only then and reads the sequencer's position without locking.

    The header and steps are painted into an image that is painted again only where an edit
    changed it, after a resize or after a language switch; the cell faces are images too. The
    pointed-at and the playing step are painted over it.
*/
class StepSequencerEditor final : public juce::Component
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
    , private juce::Timer
{
public:
    explicit StepSequencerEditor (NuboChordComponent_Base* panel);
    ~StepSequencerEditor() override;

    StepSequencer_Bass& getPattern() noexcept { return m_pattern; }
    const StepSequencer_Bass& getPattern() const noexcept { return m_pattern; }

    //==============================================================================
    /** The parts of the editor a pointer can be over. */
    enum class Part
    {
        none,
        stepCount,
        stepLength,
        step
    };

    struct Target
    {
        Part part = Part::none;
        int step = -1;

        bool operator== (const Target& other) const noexcept { return part == other.part && step == other.step; }
        bool operator!= (const Target& other) const noexcept { return ! operator== (other); }
    };

    Target findTargetAt (juce::Point<int> position) const noexcept;
    juce::Rectangle<int> getStepCountBounds() const noexcept;
    juce::Rectangle<int> getStepLengthBounds() const noexcept;
    /** The cell of step index (empty outside the pattern). */
    juce::Rectangle<int> getStepBounds (int index) const noexcept;
    /** Where the level bar of a step may reach, inside its cell. */
    juce::Rectangle<int> getLevelArea (int index) const noexcept;

    //==============================================================================
    // Edits. Each changes the pattern (setting its layout-dirty flag), posts a line, repaints and
    // tells the panel.

    /** Moves the step's type by delta places in the list of types, wrapping. */
    void turnStepType (int index, int delta);
    void chooseStepType (int index, const juce::String& typeName);
    /** Limited to 0 … 1; only sounding steps have a level to set. */
    void chooseStepLevel (int index, double level);
    void chooseStepNoteOrder (int index, const juce::String& noteOrder);
    /** Limited to 1 … 32. */
    void chooseStepCount (int count);
    /** Moves the step length by delta places in the list of lengths, wrapping. */
    void turnStepLength (int delta);
    void chooseStepLength (const juce::String& name);

    /** The menus of the click gestures; an item's identifier is its position in the list + 1. */
    juce::PopupMenu createStepTypeMenu (int index) const;
    juce::PopupMenu createNoteOrderMenu (int index) const;
    juce::PopupMenu createStepCountMenu() const;
    juce::PopupMenu createStepLengthMenu() const;
    /** Apply the item a menu returned (0, a dismissed menu, changes nothing). */
    void applyStepTypeMenuResult (int index, int result);
    void applyNoteOrderMenuResult (int index, int result);
    void applyStepCountMenuResult (int result);
    void applyStepLengthMenuResult (int result);

    /** The line posted when pointing at step index: "Step 3 : Sync  Level : 75  Note Order : Top". */
    juce::String describeStep (int index) const;

    /** Replaces how menus are shown (tests record them instead of opening them). */
    using MenuShower = std::function<void (juce::PopupMenu, std::function<void (int)>)>;
    void setMenuShower (MenuShower shower) { m_menuShower = std::move (shower); }

    //==============================================================================
    /** The panel started the pattern: highlight step 0 and follow playback. */
    void sequenceStarted();
    /** The panel stopped it: stop following and clear the highlight. */
    void sequenceStopped();
    /** One step of following: reads the sequencer's position and repaints the steps whose
        highlight changed; stops following when the sequencer no longer runs. */
    void followPlayback();
    /** The highlighted step, or -1 while nothing plays. */
    int getPlayingStep() const noexcept { return m_playingStep; }
    bool isFollowingPlayback() const noexcept { return isTimerRunning(); }

    /** After the pattern was replaced from outside (a restore): paints it anew. */
    void patternReplaced();

    /** How often playback is followed. */
    static constexpr int followIntervalMs = 30;
    /** Pixels of vertical drag per step of the step count. */
    static constexpr int countDragPixels = 10;

    /** Whether the painted image is out of date (an edit, a resize or a language switch since
        the last paint). */
    bool isImageOutOfDate() const noexcept;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    void timerCallback() override { followPlayback(); }

    /** After an edit: post, repaint and tell the panel. step is the one step that changed, or -1
        when the whole pattern may have. */
    void edited (const juce::String& line, int step);
    /** The content image must be painted again: all of it (step -1) or one step. */
    void invalidateContent (int step);
    /** The face of a step cell of that kind and size, painted once and kept until the next
        resize. */
    const juce::Image& faceFor (const juce::String& typeName, int width, int height);
    void repaintTarget (const Target& target);
    void setHover (const Target& target);
    void showMenu (juce::PopupMenu menu, std::function<void (int)> apply);

    void paintContent (juce::Graphics& g);
    void paintHeader (juce::Graphics& g);
    void paintStep (juce::Graphics& g, int index, bool hovered, bool playing);
    int headerHeight() const noexcept;

    StepSequencer_Bass m_pattern;
    // The header and the steps as last painted (opaque), and what of it is out of date.
    juce::Image m_content;
    bool m_contentStale = true;
    int m_staleStep = -1;
    int m_imageLanguage = -1;
    std::map<juce::String, juce::Image> m_faces;
    std::unique_ptr<juce::LookAndFeel> m_popupLook;
    MenuShower m_menuShower;

    Target m_hover;
    Target m_pressed;
    bool m_dragged = false;
    double m_levelAtPress = 1.0;
    int m_countAtPress = 1;

    int m_playingStep = -1;
    int m_playingStepCount = 0;
    double m_playingStepLength = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerEditor)
};

} // namespace nubo
