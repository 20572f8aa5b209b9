#pragma once

#include "editor/NuboChordComponent_Top.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "panels/NuboChordComponent_Base.h"
#include "performance/PitchChordManager.h"
#include "performance/PlayedChordWatcher.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace nubo
{

/**
    The editor's corner grip. While it is dragged the window follows the mouse but the editor
    lays nothing out; the content is laid out once, when the mouse is released.
*/
class CustomResizerComponent final : public juce::ResizableCornerComponent
{
public:
    CustomResizerComponent (juce::Component* editor, juce::ComponentBoundsConstrainer* boundsConstrainer);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Clear while a corner drag is in progress. */
    bool isLayoutEnabled() const noexcept { return m_layoutEnabled; }

    std::function<void (const juce::MouseEvent&)> m_mouseDownFunc;
    std::function<void (const juce::MouseEvent&)> m_mouseUpFunc;

private:
    juce::Component* m_editor = nullptr;
    bool m_layoutEnabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomResizerComponent)
};

} // namespace nubo

/**
    The plug-in's editor: the top component filling the window and a corner grip. It opens at the
    size the processor keeps, loads the panels' chord states from the processor as its last
    construction step and hands them back as its first destruction step.

    While it is open it keeps the processor's texts current: every change of a panel's chord state
    is copied into the processor (coalesced, on the message thread), so that a host save on
    another thread reads only the processor's texts.
*/
class NuboChord2AudioProcessorEditor final : public juce::AudioProcessorEditor
    , public PanelStateExchange
    , private nubo::PlayedChordWatcher::Listener
{
public:
    explicit NuboChord2AudioProcessorEditor (NuboChord2AudioProcessor& owner,
                                             juce::File settingsFolder = nubo::ModifierKeySelectorComponent::_getSavingFileDirPath());
    ~NuboChord2AudioProcessorEditor() override;

    static constexpr int minimumWidth = 400;
    static constexpr int minimumHeight = 247;
    static constexpr int maximumWidth = 1600;
    static constexpr int maximumHeight = 988;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** Keys the editor gets go to the panel on show (Advanced Mode's undo and redo). */
    bool keyPressed (const juce::KeyPress& key) override;

    void savePicthChordInfoToPlugin() override;
    void loadPicthChordInfoFromPlugin() override;

    nubo::NuboChordComponent_Top& getTopComponent() noexcept { return m_top; }
    nubo::CustomResizerComponent& getResizer() noexcept { return *m_resizer; }
    juce::ComponentBoundsConstrainer& getBoundsConstrainer() noexcept { return m_constrainer; }
    juce::Rectangle<int> getLastTopBounds() const noexcept { return m_lastTopBounds; }
    /** Number of layouts that reached the top component. */
    int getLayoutCount() const noexcept { return m_layoutCount; }

    /** Brings the panel on show in line with the chords a MIDI keyboard played (the follower's
        step; message thread). */
    void followKeyboardNow() { followKeyboard(); }
    /** Whether the follower runs (it does while a MIDI keyboard plays chords). */
    bool isFollowingKeyboard() const { return m_keyboardFollower.isTimerRunning(); }

    /** While the MIDI-keyboard switch is on "Listen": names the notes held at the MIDI input.
        Listeners added here get every change of the held chord and every released chord. */
    nubo::PlayedChordWatcher& getPlayedChordWatcher() noexcept { return m_playedChords; }
    /** The listening poll's step (message thread; runs about 30 times a second while listening). */
    void listenNow() { listenStep(); }
    bool isListening() const noexcept { return m_listenPoller.isTimerRunning(); }

    /** Copies the panels' states into the processor now if a change is waiting to be copied. */
    void flushPendingStateCopy();

    /** The wheel of the Circle Of Fifth Mode panel, whose style is saved with the state. */
    nubo::NuboChordComponent_Base::_nuboChord_CircleOfFifth* circleOfFifthWheel() const noexcept;

private:
    /** Listens to every panel's chord state and copies the states into the processor, coalesced. */
    class PanelStateWatcher final : public nubo::PitchChordManager::Listener
        , public juce::AsyncUpdater
    {
    public:
        explicit PanelStateWatcher (NuboChord2AudioProcessorEditor& e)
            : editor (e)
        {}
        ~PanelStateWatcher() override { cancelPendingUpdate(); }

        void handleAsyncUpdate() override { editor.savePicthChordInfoToPlugin(); }

        void onChangedMidiChannel (nubo::PitchChordManager*, int) override { triggerAsyncUpdate(); }
        void onChangedChordRootPitchNum (nubo::PitchChordManager*, int) override { triggerAsyncUpdate(); }
        void onChangedChordName (nubo::PitchChordManager*, juce::String) override { triggerAsyncUpdate(); }
        void onChangedDurationType (nubo::PitchChordManager*, juce::String) override { triggerAsyncUpdate(); }
        void onChangedMainKey (nubo::PitchChordManager*, int) override { triggerAsyncUpdate(); }
        void onChangedOctaveOffset (nubo::PitchChordManager*, int) override { triggerAsyncUpdate(); }
        void onChangedStartPos (nubo::PitchChordManager*, float) override { triggerAsyncUpdate(); }
        void onChangedLastStartPos (nubo::PitchChordManager*, float) override { triggerAsyncUpdate(); }
        void onChangedVelocity (nubo::PitchChordManager*, float) override { triggerAsyncUpdate(); }
        void onChangedChordInvertType (nubo::PitchChordManager*, juce::String) override { triggerAsyncUpdate(); }
        void onChangedPitchNameRoule (nubo::PitchChordManager*, nubo::PitchChordManager::PITCHNAME_SF_Roule) override
        {
            triggerAsyncUpdate();
        }
        void onChangedNoteOrderReplace (nubo::PitchChordManager*, juce::String) override { triggerAsyncUpdate(); }
        void onChangedPitchScale (nubo::PitchChordManager*, nubo::PitchScale) override { triggerAsyncUpdate(); }
        void onChangeSavedPitchChordManager (nubo::PitchChordManager*, nubo::PitchChordManager*) override { triggerAsyncUpdate(); }

    private:
        NuboChord2AudioProcessorEditor& editor;
    };

    /** While a MIDI keyboard plays chords, the panel on show follows what is played: it takes the
        root of the last chord and names it (or its degree) in the strip. Runs only then. */
    class KeyboardFollower final : public juce::Timer
    {
    public:
        explicit KeyboardFollower (NuboChord2AudioProcessorEditor& e)
            : editor (e)
        {}
        ~KeyboardFollower() override { stopTimer(); }
        void timerCallback() override { editor.followKeyboard(); }

    private:
        NuboChord2AudioProcessorEditor& editor;
    };

    /** Polls the held notes while listening. */
    class ListenPoller final : public juce::Timer
    {
    public:
        explicit ListenPoller (NuboChord2AudioProcessorEditor& e)
            : editor (e)
        {}
        ~ListenPoller() override { stopTimer(); }
        void timerCallback() override { editor.listenStep(); }

    private:
        NuboChord2AudioProcessorEditor& editor;
    };

    /** The user's choice on the switch: saved with the panel in use, and the follower (or the
        listening poll) runs. */
    void setKeyboardChordMode (int mode);
    void runKeyboardFollower (int mode);
    void followKeyboard();
    void listenStep();
    /** Posts the held chord to the strip and shows it on the analysis keyboards. */
    void heldChordChanged (const nubo::PlayedChord& chord) override;

    NuboChord2AudioProcessor& m_processor;
    nubo::NuboChordComponent_Top m_top;
    juce::ComponentBoundsConstrainer m_constrainer;
    std::unique_ptr<nubo::CustomResizerComponent> m_resizer;
    juce::Rectangle<int> m_lastTopBounds;
    int m_layoutCount = 0;
    PanelStateWatcher m_stateWatcher { *this };
    KeyboardFollower m_keyboardFollower { *this };
    nubo::PlayedChordWatcher m_playedChords { m_processor.getHeldNotes() };
    ListenPoller m_listenPoller { *this };
    juce::uint32 m_followedChordCount = 0;
    int m_panelInUse = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChord2AudioProcessorEditor)
};
