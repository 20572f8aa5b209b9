#pragma once

#include "editor/ModifierKeySelector.h"
#include "editor/NotificationText.h"
#include "engine/Functional_Thread.h"
#include "performance/PitchChordManager.h"
#include "widgets/DrawableImage_Bass.h"
#include "widgets/Functional_Listeners.h"
#include "widgets/RouletteButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace nubo
{

class MidiMessageManager;
class StepSequencer_Bass;
class StepSequencerEditor;

/**
    The common base of every mode panel: a component that is at the same time a complete chord
    state, playing through the MIDI scheduler it was built with.

    It builds the setting roulettes every mode shares and the one-octave piano roll, keeps
    optional slots for the children only some modes build (chord buttons, the circle-of-fifths
    wheel, the step-sequencer editor), hands every child the editor's notification strip and
    modifier-key selector, brings the roulettes in line with the state after a restore and
    delegates its layout to the function the concrete panel installs in its layout runner.

    Every operation skips an empty slot. Message thread only.
*/
class NuboChordComponent_Base : public juce::Component
    , public PitchChordManager
{
public:
    /** What every child of a panel knows: the strip it posts to, the selector it reads, the panel
        it reads and sets, the label drawn before its value and its kind. */
    class _nuboChord_ChildComponent_Base
    {
    public:
        enum CHILD_TYPE
        {
            CHILD_TYPE_NONE = 1,
            CHILD_TYPE_PIANO_ROLL = 2,
            CHILD_TYPE_ANALYSIS_KEYBOARD = 3,
            CHILD_TYPE_CHORD_BUTTON = 4,
            CHILD_TYPE_MAIN_ROOT_KEY = 5,
            CHILD_TYPE_CHORD_ROOT = 6,
            CHILD_TYPE_CHORD_NAME = 7,
            CHILD_TYPE_INVERSION = 8,
            CHILD_TYPE_OCTAVE = 9,
            CHILD_TYPE_VELOCITY = 10,
            CHILD_TYPE_MIDI_CHANNEL = 11,
            CHILD_TYPE_CIRCLE_OF_FIFTH = 12,
            CHILD_TYPE_SPELLING_RULE = 13,
            CHILD_TYPE_NOTE_ORDER = 15
        };

        virtual ~_nuboChord_ChildComponent_Base() = default;

        void setNotificationTextComponent (NotificationText_Base* strip) noexcept { m_notification = strip; }
        void setModifierKeySelector (ModifierKeySelector* selector) noexcept { m_modifierKeySelector = selector; }
        NotificationText_Base* getNotificationTextComponent() const noexcept { return m_notification; }
        ModifierKeySelector* getModifierKeySelector() const noexcept { return m_modifierKeySelector; }
        NuboChordComponent_Base* getOwnerPanel() const noexcept { return m_owner; }
        void setLabelPrefix (const juce::String& prefix) { m_labelPrefix = prefix; }
        const juce::String& getLabelPrefix() const noexcept { return m_labelPrefix; }
        int getChildTypeCode() const noexcept { return m_childType; }

        /** Posts text to the strip, when one is set. */
        void post (const juce::String& text) const;

        /** Whether the selector's primary (secondary) key is held in mods; never without a
            selector or when the key is "none". */
        bool isPrimaryKeyHeld (const juce::ModifierKeys& mods) const noexcept;
        bool isSecondaryKeyHeld (const juce::ModifierKeys& mods) const noexcept;
        /** Whether a selector is set and its primary key is "none". */
        bool isPrimaryKeyNone() const noexcept;

    protected:
        NotificationText_Base* m_notification = nullptr;
        ModifierKeySelector* m_modifierKeySelector = nullptr;
        NuboChordComponent_Base* m_owner = nullptr;
        juce::String m_labelPrefix;
        int m_childType = CHILD_TYPE_NONE;
    };

    class _nuboChord_ChordButton;
    class _nuboChord_ChordButton_ListChanger;
    class _nuboChord_CurrentChordRootButton;
    class _nuboChord_CurrentChordNameButton;
    class _nuboChord_VelocityButton;
    class _nuboChord_CurrentOctaveButton;
    class _nuboChord_ChordInvertTypeButton;
    class _nuboChord_PitchNamePianoRollButton;
    class _nuboChord_PitchNameAnalysisButton;
    class _nuboChord_CurrentMainKeyComp;
    class _nuboChord_MidiChannelButton;
    class _nuboChord_PitchNameRouleButton;
    class _nuboChord_NoteOrderReplaceButton;
    class _nuboChord_CircleOfFifth;

    /** Which keyboard the base builds below the settings block: the piano roll, or none for a
        panel that shows a keyboard of its own in its place. */
    enum class BaseKeyboard
    {
        pianoRoll,
        ownKeyboard
    };

    NuboChordComponent_Base (MidiMessageManager* scheduler, int visibleEntries, BaseKeyboard keyboard = BaseKeyboard::pianoRoll);
    ~NuboChordComponent_Base() override;

    //==============================================================================
    /** Does nothing here; the analysis panels keep their keyboards' targets with it. */
    virtual void UpdateAndStoreChordTone() {}
    /** Repaints the pitch-name child. */
    virtual void RequestRepaintPianoRoll();
    /** Relabels after a language switch and posts the new language. */
    virtual void updateLanguage();
    /** Moves every roulette to the entry that names the state's value, without side effects. */
    virtual void syncInitializeInformationArea();
    /** Swaps the pitch-name child and the step-sequencer editor, when both exist. */
    virtual void toggleStepSequencerMode();
    virtual void setStepSequencerMode (bool on);
    virtual void setNotificationTextComponent (NotificationText_Base* strip);
    virtual void setModifierKeySelector (ModifierKeySelector* selector);
    juce::String toXMLString() const override;
    void fromXMLString (juce::String text) override;

    virtual _nuboChord_CircleOfFifth* _getCircleOfFifthButton() const noexcept;
    virtual _nuboChord_ChordButton* _getChordButton_A() const noexcept;
    virtual _nuboChord_ChordButton* _getChordButton_B() const noexcept;
    virtual _nuboChord_ChordButton* _getChordButton_C() const noexcept;
    virtual _nuboChord_ChordButton* _getChordButton_D() const noexcept;
    virtual RouletteButton* _getChordInvertTypeButton() const noexcept;
    /** The piano roll, or the analysis keyboard in the analysis panels. */
    virtual RouletteButton* _getPitchNameButton() const noexcept;
    virtual RouletteButton* _getCurentChordRootButton() const noexcept;
    virtual RouletteButton* _getVelocityButtonComp() const noexcept;
    virtual RouletteButton* _getCurrentChordNameButton() const noexcept;
    virtual RouletteButton* _getCurrentOctaveButton() const noexcept;
    virtual RouletteButton* _getCurrentMainRootKeyButton() const noexcept;
    virtual RouletteButton* _getMidiChannelButtonComp() const noexcept;
    virtual RouletteButton* _getPitchNameRouleButton() const noexcept;
    virtual RouletteButton* _getNoteOrderReplaceButton() const noexcept;
    virtual juce::Component* _getStepSequencerComp() const noexcept;
    /** The progression lanes A … D, their pop-up and the info labels of the pointed chord (only
        the Advanced Mode panel fills these slots). */
    virtual RouletteButton* _getProgressionChordButton_A() const noexcept;
    virtual RouletteButton* _getProgressionChordButton_B() const noexcept;
    virtual RouletteButton* _getProgressionChordButton_C() const noexcept;
    virtual RouletteButton* _getProgressionChordButton_D() const noexcept;
    virtual juce::Label* _getProgressionChordButton_Info_Octave() const noexcept;
    virtual juce::Label* _getProgressionChordButton_Info_Inversion() const noexcept;
    virtual juce::Label* _getProgressionChordButton_Info_NoteOrder() const noexcept;
    virtual juce::Component* _getProgressionChordButton_Popup() const noexcept;

    /** Hides the chord-info editor selector, when there is one, and repaints around it. */
    void setVisiblePitchChordInfoEditor_Selector (bool visible);

    //==============================================================================
    NotificationText_Base* getNotificationTextComponent() const noexcept { return m_notification; }
    ModifierKeySelector* getModifierKeySelector() const noexcept { return m_modifierKeySelector; }
    int getVisibleEntryCount() const noexcept { return m_visibleEntries; }
    void setVisibleEntryCount (int count) noexcept { m_visibleEntries = count; }
    /** The panel's mark, drawn on the chord buttons' faces. */
    DrawableImage_Path& getPanelMark() noexcept { return *m_panelMark; }
    Functional_Thread& getLayoutRunner() noexcept { return m_layoutRunner; }
    /** Right-clicks on the velocity, channel and spelling-rule roulettes rotate them. */
    Functional_MouseListener_Base& getRotateListener() noexcept { return m_rotateListener; }
    /** Right-clicks on the octave and note-order roulettes swap them. */
    Functional_MouseListener_Base& getSwapListener() noexcept { return m_swapListener; }
    /** Posts text to the strip, when one is set. */
    void post (const juce::String& text) const;

    /** Whether notes this panel started are still sounding. */
    bool isHoldingNotes() const noexcept { return m_holdingNotes; }
    void sendMidiNoteOn_CurrentChord() override;
    void sendMidiNoteOff_CurrentChord() override;
    /** Stops the sequencer and the step editor's following of it. */
    void stopSequenceMidiNote() override;

    //==============================================================================
    /** The step editor in the step-sequencer slot, or nullptr. */
    StepSequencerEditor* getStepSequencerEditor() const noexcept;
    /** Whether the step editor is on show in place of the keyboard. */
    bool isStepSequencerModeOn() const noexcept;

    /** What a chord button's press plays: in step mode the step editor's pattern with the current
        chord (`sendSequenceMidiNote`), otherwise the current chord's note-ons. */
    void pressCurrentChord();
    /** Ends what the press started: the pattern is stopped (its sounding step gets its
        note-offs); plain note-ons get their note-offs, and the sequencer is stopped too. */
    void releaseCurrentChord();
    /** Whether a press of this panel started the pattern and no release has stopped it yet. */
    bool isPlayingPattern() const noexcept { return m_playingPattern; }

    /** The step editor's pattern and the step-mode switch as a text for the saved state (empty
        without a step editor, or for the default pattern with step mode off). */
    juce::String getStepSequencerStateText() const;
    /** Restores a text of getStepSequencerStateText (empty or unreadable: the default pattern,
        step mode off) and lays the panel out again. */
    void setStepSequencerStateText (const juce::String& text);

    /** Called whenever the step editor's pattern or the step mode changes (the editor keeps the
        processor's copy current with it). */
    std::function<void()> onStepSequencerChanged;
    /** Calls onStepSequencerChanged, when it is set. */
    void stepSequencerChanged();

    //==============================================================================
    void resized() override;
    void visibilityChanged() override;

protected:
    /** Chord buttons A to D as Default Mode shows them, added and visible: the triads in A (three
        entries fewer, under the settings block), B and C, the four-note chords in D. */
    void _createDefaultChordButtons();
    /** Fills the step-sequencer slot (hidden until step mode is switched on). */
    void _setStepSequencerComp (std::unique_ptr<juce::Component> editor);
    /** Sends the note-offs of a chord that is still sounding (a hidden or closing panel never
        gets its mouse-up). */
    void _releaseHeldNotes();

    NotificationText_Base* m_notification = nullptr;
    ModifierKeySelector* m_modifierKeySelector = nullptr;
    int m_visibleEntries = 7;
    Functional_Thread m_layoutRunner { "nubo_Chord_Resize_functionalThread", 0 };
    Functional_MouseListener_Base m_rotateListener;
    Functional_MouseListener_Base m_swapListener;
    std::unique_ptr<DrawableImage_Path> m_panelMark;

    std::unique_ptr<_nuboChord_CircleOfFifth> m_circleOfFifth;
    std::unique_ptr<_nuboChord_ChordButton> m_chordButtonA;
    std::unique_ptr<_nuboChord_ChordButton> m_chordButtonB;
    std::unique_ptr<_nuboChord_ChordButton> m_chordButtonC;
    std::unique_ptr<_nuboChord_ChordButton> m_chordButtonD;
    std::unique_ptr<_nuboChord_CurrentChordRootButton> m_chordRoot;
    std::unique_ptr<_nuboChord_CurrentChordNameButton> m_chordName;
    std::unique_ptr<_nuboChord_VelocityButton> m_velocity;
    std::unique_ptr<_nuboChord_CurrentOctaveButton> m_octave;
    std::unique_ptr<_nuboChord_ChordInvertTypeButton> m_inversion;
    std::unique_ptr<_nuboChord_PitchNamePianoRollButton> m_pianoRoll;
    std::unique_ptr<_nuboChord_CurrentMainKeyComp> m_mainKey;
    std::unique_ptr<_nuboChord_MidiChannelButton> m_midiChannel;
    std::unique_ptr<_nuboChord_PitchNameRouleButton> m_pitchNameRoule;
    std::unique_ptr<_nuboChord_NoteOrderReplaceButton> m_noteOrder;
    std::unique_ptr<RouletteButton> m_progressionButtonA;
    std::unique_ptr<RouletteButton> m_progressionButtonB;
    std::unique_ptr<RouletteButton> m_progressionButtonC;
    std::unique_ptr<RouletteButton> m_progressionButtonD;
    std::unique_ptr<juce::Component> m_progressionPopup;
    std::unique_ptr<juce::Label> m_progressionInfoOctave;
    std::unique_ptr<juce::Label> m_progressionInfoInversion;
    std::unique_ptr<juce::Label> m_progressionInfoNoteOrder;
    std::unique_ptr<juce::Component> m_stepSequencer;
    std::unique_ptr<juce::Component> m_chordInfoEditorSelector;

private:
    /** Every child that is a panel child, for the strip and selector hand-over. */
    juce::Array<_nuboChord_ChildComponent_Base*> _getAllChildren() const;

    bool m_holdingNotes = false;
    bool m_playingPattern = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_Base)
};

} // namespace nubo
