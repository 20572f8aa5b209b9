/*
 * The shared base of every chord panel; the panel is itself the chord state (a PitchChordManager),
 * and its roulettes edit that state. The constructor builds the roulettes every mode shares: root,
 * inversion, chord name, octave, main key, velocity, MIDI channel, pitch-name rule and note order.
 * A piano roll is built only when asked for; subclasses add chord buttons, keyboards, a
 * step-sequencer editor and progression slots. The notification strip and the modifier selector
 * are stored here and handed to every child found by _getAllChildren, and
 * syncInitializeInformationArea pulls the state back into the roulettes. Pressing plays either the
 * chord or the step pattern. The m_holdingNotes and m_playingPattern flags let _releaseHeldNotes
 * silence it when the panel is hidden or destroyed.
 */
#include "panels/NuboChordComponent_Base.h"

#include "panels/ChordButton.h"
#include "panels/CircleOfFifthWheel.h"
#include "panels/PianoRollButton.h"
#include "panels/SettingRoulettes.h"
#include "panels/StepSequencerEditor.h"
#include "performance/StepPattern.h"
#include "theory/Define_ChordName.h"
#include "theory/Define_PitchName.h"
#include "theory/PitchNameInfo.h"
#include "common/Utf8Text.h"

namespace nubo
{

namespace
{
    /** The note-order roulette's entry for a note-order name of either language (Normal for an
        unknown name): the entries are in the order of the note-order list. */
    int noteOrderIndexOf (const juce::String& name)
    {
        return juce::jmax (0, Define_ChordName::getNoteReplaceTypeIndex (name));
    }
} // namespace

//==============================================================================
void NuboChordComponent_Base::_nuboChord_ChildComponent_Base::post (const juce::String& text) const
{
    // Without a strip, the text is dropped.
    if (m_notification != nullptr)
        m_notification->addNotificationText (text);
}

bool NuboChordComponent_Base::_nuboChord_ChildComponent_Base::isPrimaryKeyHeld (const juce::ModifierKeys& mods) const noexcept
{
    // With no selector set, no key counts as held.
    return m_modifierKeySelector != nullptr && ModifierKeySelector::isKeyHeld (m_modifierKeySelector->getPrimaryKey(), mods);
}

bool NuboChordComponent_Base::_nuboChord_ChildComponent_Base::isSecondaryKeyHeld (const juce::ModifierKeys& mods) const noexcept
{
    return m_modifierKeySelector != nullptr && ModifierKeySelector::isKeyHeld (m_modifierKeySelector->getSecondaryKey(), mods);
}

bool NuboChordComponent_Base::_nuboChord_ChildComponent_Base::isPrimaryKeyNone() const noexcept
{
    // False when there is no selector, even though no key is then chosen either.
    return m_modifierKeySelector != nullptr && m_modifierKeySelector->getPrimaryKey() == ModifierKeySelector::NONE;
}

//==============================================================================
NuboChordComponent_Base::NuboChordComponent_Base (MidiMessageManager* scheduler, int visibleEntries, BaseKeyboard keyboard)
    : PitchChordManager (scheduler)
    , m_visibleEntries (visibleEntries)
    , m_panelMark (std::make_unique<DrawableImage_Path_Logo_Nubo>())
{
    m_panelMark->setImageSize (256, 256, true);

    const auto sharpNames = Define_PitchName::getPitchNameArray (false);

    m_chordRoot = std::make_unique<_nuboChord_CurrentChordRootButton> (this, sharpNames);
    m_inversion = std::make_unique<_nuboChord_ChordInvertTypeButton> (this, Define_ChordName::getChordTypeList());

    // Other keyboard choices build no piano roll here; the subclass supplies one by overriding
    // _getPitchNameButton.
    if (keyboard == BaseKeyboard::pianoRoll)
        m_pianoRoll = std::make_unique<_nuboChord_PitchNamePianoRollButton> (this, sharpNames, 12);

    m_chordName = std::make_unique<_nuboChord_CurrentChordNameButton> (this, Define_ChordName::getAllChordNameList());
    // Entry 3 is "0", so the octave roulette starts at offset zero.
    m_octave = std::make_unique<_nuboChord_CurrentOctaveButton> (this, juce::StringArray { "-3", "-2", "-1", "0", "1", "2", "3" });
    m_octave->setCurrentStartIndex (3, true, false);
    m_mainKey = std::make_unique<_nuboChord_CurrentMainKeyComp> (this, Define_ChordName::getFifthPitchNameList());

    juce::StringArray velocities;
    // The entries are "0" to "127". The state's velocity is found through indexOfVelocity.
    for (int i = 0; i < 128; ++i)
        velocities.add (juce::String (i));
    m_velocity = std::make_unique<_nuboChord_VelocityButton> (this, velocities);
    m_velocity->setCurrentStartIndex (_nuboChord_VelocityButton::indexOfVelocity (*m_velocity, getVelocity()), true, false);

    juce::StringArray channels;
    // The channels are named "1" to "16" and found by name, so the state's channel number is
    // matched as text.
    for (int i = 1; i <= 16; ++i)
        channels.add (juce::String (i));
    m_midiChannel = std::make_unique<_nuboChord_MidiChannelButton> (this, channels);
    m_midiChannel->setCurrentStartIndexFromButtonName (juce::String (getMidiChannel()), true, false);

    m_pitchNameRoule = std::make_unique<_nuboChord_PitchNameRouleButton> (this, getPitchNameRouleNameStringArray());
    // The rule's enum value is used directly as the roulette index.
    m_pitchNameRoule->setCurrentStartIndex ((int) getPitchNameRoule(), true, false);

    m_noteOrder = std::make_unique<_nuboChord_NoteOrderReplaceButton> (this, Define_ChordName::getNoteReplaceTypeList_WithoutSync());
    // A note-order name that the list does not hold falls back to entry 0.
    m_noteOrder->setCurrentStartIndex (noteOrderIndexOf (getNoteReplaceOrder()), true, false);

    // There is no step sequencer until a subclass installs one with _setStepSequencerComp.
    m_stepSequencer.reset();

    m_midiChannel->setLabelPrefix ("Ch:");
    m_velocity->setLabelPrefix ("Vel: ");
    m_octave->setLabelPrefix ("Oct: ");
    m_mainKey->setLabelPrefix ("Key : ");
    // An empty prefix makes the root roulette show the bare pitch name.
    m_chordRoot->setLabelPrefix ({});

    // Velocity, MIDI channel and pitch-name rule share one slot, and a right-click cycles through
    // them: pitch name to velocity to channel to pitch name. The strip is told which one now shows
    // and its value. Other buttons are ignored.
    m_rotateListener.setMouseUpFunc ([this] (const juce::MouseEvent& e) {
        if (! e.mods.isRightButtonDown())
            return;

        if (m_pitchNameRoule->isVisible())
        {
            m_velocity->setVisible (true);
            m_midiChannel->setVisible (false);
            m_pitchNameRoule->setVisible (false);
            post ("Midi Velocity : " + currentEntryName (*m_velocity));
        }
        else if (m_velocity->isVisible())
        {
            m_midiChannel->setVisible (true);
            m_velocity->setVisible (false);
            m_pitchNameRoule->setVisible (false);
            post ("Midi Channel : " + currentEntryName (*m_midiChannel));
        }
        else if (m_midiChannel->isVisible())
        {
            m_pitchNameRoule->setVisible (true);
            m_velocity->setVisible (false);
            m_midiChannel->setVisible (false);
            post ("Pitch Name : " + currentEntryName (*m_pitchNameRoule));
        }
    });
    // With true, clicks on nested children of these roulettes reach the listener too.
    m_velocity->addMouseListener (&m_rotateListener, true);
    m_midiChannel->addMouseListener (&m_rotateListener, true);
    m_pitchNameRoule->addMouseListener (&m_rotateListener, true);

    // Note order and octave share another slot, and a right-click on either one swaps which of
    // them shows.
    m_swapListener.setMouseUpFunc ([this] (const juce::MouseEvent& e) {
        if (! e.mods.isRightButtonDown())
            return;

        const bool noteOrderWasVisible = m_noteOrder->isVisible();
        m_noteOrder->setVisible (! noteOrderWasVisible);
        m_octave->setVisible (noteOrderWasVisible);
    });
    m_noteOrder->addMouseListener (&m_swapListener, true);
    m_octave->addMouseListener (&m_swapListener, true);

    addAndMakeVisible (*m_chordRoot);
    addAndMakeVisible (*m_inversion);
    addAndMakeVisible (*m_chordName);
    addAndMakeVisible (*m_octave);
    addAndMakeVisible (*m_mainKey);

    if (m_pianoRoll != nullptr)
        addAndMakeVisible (*m_pianoRoll);

    // Velocity starts as the visible roulette of its slot and octave as the visible one of its
    // own. The others are added hidden and appear only through the right-click swaps.
    addAndMakeVisible (*m_velocity);
    addChildComponent (*m_midiChannel);
    addChildComponent (*m_pitchNameRoule);
    addChildComponent (*m_noteOrder);
}

NuboChordComponent_Base::~NuboChordComponent_Base()
{
    // Anything still sounding is switched off before the panel goes.
    _releaseHeldNotes();

    // The listeners are detached so the roulettes keep no pointers to listener objects after this
    // destructor.
    m_velocity->removeMouseListener (&m_rotateListener);
    m_midiChannel->removeMouseListener (&m_rotateListener);
    m_pitchNameRoule->removeMouseListener (&m_rotateListener);
    m_noteOrder->removeMouseListener (&m_swapListener);
    m_octave->removeMouseListener (&m_swapListener);
}

//==============================================================================
void NuboChordComponent_Base::post (const juce::String& text) const
{
    if (m_notification != nullptr)
        m_notification->addNotificationText (text);
}

void NuboChordComponent_Base::RequestRepaintPianoRoll()
{
    // This is whichever keyboard the mode returns: the piano roll here, or an analysis keyboard in
    // a subclass.
    if (auto* keyboard = _getPitchNameButton())
        keyboard->repaint();
}

void NuboChordComponent_Base::updateLanguage()
{
    // The inversion names are fetched again so the roulette lists them in the language now chosen.
    if (m_inversion != nullptr)
        m_inversion->setTargetButtonStringArray (Define_ChordName::getChordTypeList(), true);

    if (auto* keyboard = _getPitchNameButton())
        keyboard->repaint();

    // Mode 1 posts English; any other mode posts the Japanese name.
    post (" Language : " + (PitchNameInfo::m_laguageMode == 1 ? juce::String ("English") : utf8Text (u8"日本語")));

    if (m_noteOrder != nullptr)
        m_noteOrder->repaint();

    if (m_stepSequencer != nullptr)
        m_stepSequencer->repaint();

    if (m_progressionInfoInversion != nullptr)
    {
        // The label keeps text in the previous language, and the converter turns that text into
        // the current language's name.
        m_progressionInfoInversion->setText (Define_ChordName::convertInvertChordTypeByLanguage (m_progressionInfoInversion->getText()),
                                             juce::dontSendNotification);
        m_progressionInfoInversion->repaint();
    }

    if (m_progressionInfoNoteOrder != nullptr)
    {
        // The same conversion is used for the note-order label's text.
        m_progressionInfoNoteOrder->setText (Define_ChordName::convertNoteOrderReplaceName_JA_EN (m_progressionInfoNoteOrder->getText()),
                                             juce::dontSendNotification);
        m_progressionInfoNoteOrder->repaint();
    }
}

void NuboChordComponent_Base::syncInitializeInformationArea()
{
    const auto mainKeyName = getMainRootKeyPitchStr();

    if (m_mainKey != nullptr)
        m_mainKey->setCurrentStartIndexFromButtonName (mainKeyName, true, false);

    // The keyboard scrolls to the main key unless it is an analysis keyboard, which scrolls to its
    // chord instead. A keyboard that is not a panel child is skipped. This is the only sync call
    // here that notifies.
    if (auto* keyboard = dynamic_cast<_nuboChord_ChildComponent_Base*> (_getPitchNameButton()))
        if (keyboard->getChildTypeCode() != _nuboChord_ChildComponent_Base::CHILD_TYPE_ANALYSIS_KEYBOARD)
            _getPitchNameButton()->setCurrentStartIndexFromButtonName (PitchNameInfo::convertSharpFlatPitchNameToS (mainKeyName, false),
                                                                       true, true);

    if (m_circleOfFifth != nullptr)
        m_circleOfFifth->setCurrentStartIndexFromButtonName (mainKeyName, true);

    if (m_chordRoot != nullptr)
        m_chordRoot->setCurrentStartIndexFromButtonName (Define_PitchName::getPitchClassName (getChordRootPitchNum(), false), true, false);

    if (m_chordName != nullptr)
        m_chordName->setCurrentStartIndexFromButtonName (getChordName(), true, false);

    if (m_velocity != nullptr)
        m_velocity->setCurrentStartIndex (_nuboChord_VelocityButton::indexOfVelocity (*m_velocity, getVelocity()), true, false);

    if (m_octave != nullptr)
        m_octave->setCurrentStartIndexFromButtonName (juce::String (getOctaveOffset()), true, false);

    // The state may hold the inversion in either language; it is converted to the roulette's
    // before the lookup.
    if (m_inversion != nullptr)
        m_inversion->setCurrentStartIndexFromButtonName (Define_ChordName::convertInvertChordTypeByLanguage (getChordInvertType()), true,
                                                         false);

    if (m_midiChannel != nullptr)
        m_midiChannel->setCurrentStartIndexFromButtonName (juce::String (getMidiChannel()), true, false);

    // The state may carry the name in the other language than the roulette's entries.
    if (m_noteOrder != nullptr)
        m_noteOrder->setCurrentStartIndex (noteOrderIndexOf (getNoteReplaceOrder()), true, false);
}

void NuboChordComponent_Base::toggleStepSequencerMode()
{
    auto* keyboard = _getPitchNameButton();

    if (keyboard == nullptr || m_stepSequencer == nullptr)
        return;

    // The keyboard and the editor always swap, so exactly one of them ends up visible. resized()
    // lays the panel out again.
    const bool keyboardWasVisible = keyboard->isVisible();
    keyboard->setVisible (! keyboardWasVisible);
    m_stepSequencer->setVisible (keyboardWasVisible);
    resized();
    repaint();
}

void NuboChordComponent_Base::setStepSequencerMode (bool on)
{
    auto* keyboard = _getPitchNameButton();

    if (keyboard == nullptr || m_stepSequencer == nullptr)
        return;

    // Unlike the toggle, this does not lay out or repaint; callers do that.
    m_stepSequencer->setVisible (on);
    keyboard->setVisible (! on);
}

// Every existing child that takes the strip and the selector; empty slots are skipped. Slots typed
// as plain components pass through dynamic_cast, so those that are not panel children drop out as
// null.
juce::Array<NuboChordComponent_Base::_nuboChord_ChildComponent_Base*> NuboChordComponent_Base::_getAllChildren() const
{
    juce::Array<_nuboChord_ChildComponent_Base*> children;
    const auto add = [&children] (auto* child) {
        if (child != nullptr)
            children.add (child);
    };

    add (m_circleOfFifth.get());
    add (m_chordButtonA.get());
    add (m_chordButtonB.get());
    add (m_chordButtonC.get());
    add (m_chordButtonD.get());
    add (m_chordRoot.get());
    add (m_chordName.get());
    add (m_velocity.get());
    add (m_octave.get());
    add (m_inversion.get());
    add (m_pianoRoll.get());
    add (m_mainKey.get());
    add (m_midiChannel.get());
    add (m_pitchNameRoule.get());
    add (m_noteOrder.get());
    add (dynamic_cast<_nuboChord_ChildComponent_Base*> (m_stepSequencer.get()));

    for (auto* progressionButton : { m_progressionButtonA.get(), m_progressionButtonB.get(), m_progressionButtonC.get(),
                                     m_progressionButtonD.get() })
        add (dynamic_cast<_nuboChord_ChildComponent_Base*> (progressionButton));

    add (dynamic_cast<_nuboChord_ChildComponent_Base*> (m_progressionPopup.get()));

    add (dynamic_cast<_nuboChord_ChildComponent_Base*> (_getPitchNameButton()));
    return children;
}

void NuboChordComponent_Base::setNotificationTextComponent (NotificationText_Base* strip)
{
    // The strip is stored as well as passed down, so a step sequencer installed later gets it from
    // _setStepSequencerComp.
    m_notification = strip;

    for (auto* child : _getAllChildren())
        child->setNotificationTextComponent (strip);
}

void NuboChordComponent_Base::setModifierKeySelector (ModifierKeySelector* selector)
{
    // The selector is stored for the same reason.
    m_modifierKeySelector = selector;

    for (auto* child : _getAllChildren())
        child->setModifierKeySelector (selector);
}

juce::String NuboChordComponent_Base::toXMLString() const
{
    return PitchChordManager::toXMLString();
}

void NuboChordComponent_Base::fromXMLString (juce::String text)
{
    PitchChordManager::fromXMLString (std::move (text));
}

//==============================================================================
NuboChordComponent_Base::_nuboChord_CircleOfFifth* NuboChordComponent_Base::_getCircleOfFifthButton() const noexcept
{
    return m_circleOfFifth.get();
}
NuboChordComponent_Base::_nuboChord_ChordButton* NuboChordComponent_Base::_getChordButton_A() const noexcept
{
    return m_chordButtonA.get();
}
NuboChordComponent_Base::_nuboChord_ChordButton* NuboChordComponent_Base::_getChordButton_B() const noexcept
{
    return m_chordButtonB.get();
}
NuboChordComponent_Base::_nuboChord_ChordButton* NuboChordComponent_Base::_getChordButton_C() const noexcept
{
    return m_chordButtonC.get();
}
NuboChordComponent_Base::_nuboChord_ChordButton* NuboChordComponent_Base::_getChordButton_D() const noexcept
{
    return m_chordButtonD.get();
}
RouletteButton* NuboChordComponent_Base::_getChordInvertTypeButton() const noexcept
{
    return m_inversion.get();
}
RouletteButton* NuboChordComponent_Base::_getPitchNameButton() const noexcept
{
    return m_pianoRoll.get();
}
RouletteButton* NuboChordComponent_Base::_getCurentChordRootButton() const noexcept
{
    return m_chordRoot.get();
}
RouletteButton* NuboChordComponent_Base::_getVelocityButtonComp() const noexcept
{
    return m_velocity.get();
}
RouletteButton* NuboChordComponent_Base::_getCurrentChordNameButton() const noexcept
{
    return m_chordName.get();
}
RouletteButton* NuboChordComponent_Base::_getCurrentOctaveButton() const noexcept
{
    return m_octave.get();
}
RouletteButton* NuboChordComponent_Base::_getCurrentMainRootKeyButton() const noexcept
{
    return m_mainKey.get();
}
RouletteButton* NuboChordComponent_Base::_getMidiChannelButtonComp() const noexcept
{
    return m_midiChannel.get();
}
RouletteButton* NuboChordComponent_Base::_getPitchNameRouleButton() const noexcept
{
    return m_pitchNameRoule.get();
}
RouletteButton* NuboChordComponent_Base::_getNoteOrderReplaceButton() const noexcept
{
    return m_noteOrder.get();
}
juce::Component* NuboChordComponent_Base::_getStepSequencerComp() const noexcept
{
    return m_stepSequencer.get();
}
RouletteButton* NuboChordComponent_Base::_getProgressionChordButton_A() const noexcept
{
    return m_progressionButtonA.get();
}
RouletteButton* NuboChordComponent_Base::_getProgressionChordButton_B() const noexcept
{
    return m_progressionButtonB.get();
}
RouletteButton* NuboChordComponent_Base::_getProgressionChordButton_C() const noexcept
{
    return m_progressionButtonC.get();
}
RouletteButton* NuboChordComponent_Base::_getProgressionChordButton_D() const noexcept
{
    return m_progressionButtonD.get();
}
juce::Label* NuboChordComponent_Base::_getProgressionChordButton_Info_Octave() const noexcept
{
    return m_progressionInfoOctave.get();
}
juce::Label* NuboChordComponent_Base::_getProgressionChordButton_Info_Inversion() const noexcept
{
    return m_progressionInfoInversion.get();
}
juce::Label* NuboChordComponent_Base::_getProgressionChordButton_Info_NoteOrder() const noexcept
{
    return m_progressionInfoNoteOrder.get();
}
juce::Component* NuboChordComponent_Base::_getProgressionChordButton_Popup() const noexcept
{
    return m_progressionPopup.get();
}

// The argument is ignored and the selector is always hidden.
void NuboChordComponent_Base::setVisiblePitchChordInfoEditor_Selector (bool)
{
    if (m_chordInfoEditorSelector == nullptr)
        return;

    // The repaint area is the selector's bounds grown by 10 px on each side and cut to the panel.
    // For example, (20, 20, 100, 40) becomes (10, 10, 120, 60), which also clears anything drawn
    // just outside it.
    const auto covered = m_chordInfoEditorSelector->getBounds().expanded (10).getIntersection (getLocalBounds());
    m_chordInfoEditorSelector->setVisible (false);
    repaint (covered);
}

void NuboChordComponent_Base::_createDefaultChordButtons()
{
    const auto triads = Define_ChordName::get3rdChordNameList();
    const int n = m_visibleEntries;

    // Button A has three fewer entries than the others but at least one. With n = 3 it still gets
    // one.
    m_chordButtonA = std::make_unique<_nuboChord_ChordButton> (this, triads, juce::jmax (1, n - 3));
    m_chordButtonB = std::make_unique<_nuboChord_ChordButton> (this, triads, n);
    m_chordButtonC = std::make_unique<_nuboChord_ChordButton> (this, triads, n);
    // D lists chords from the 4th chord-name list; A to C list triads.
    m_chordButtonD = std::make_unique<_nuboChord_ChordButton> (this, Define_ChordName::get4thChordNameList(), n);

    for (auto* button : { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get(), m_chordButtonD.get() })
        addAndMakeVisible (*button);
}

void NuboChordComponent_Base::_setStepSequencerComp (std::unique_ptr<juce::Component> editor)
{
    // The old editor leaves the child list before the move below destroys it.
    if (m_stepSequencer != nullptr)
        removeChildComponent (m_stepSequencer.get());

    m_stepSequencer = std::move (editor);

    if (m_stepSequencer != nullptr)
    {
        // It starts hidden; step mode shows it.
        addChildComponent (*m_stepSequencer);

        if (auto* child = dynamic_cast<_nuboChord_ChildComponent_Base*> (m_stepSequencer.get()))
        {
            // The editor gets whatever strip and selector are set now. A later setter reaches it
            // through _getAllChildren.
            child->setNotificationTextComponent (m_notification);
            child->setModifierKeySelector (m_modifierKeySelector);
        }
    }
}

//==============================================================================
void NuboChordComponent_Base::sendMidiNoteOn_CurrentChord()
{
    PitchChordManager::sendMidiNoteOn_CurrentChord();
    // The flag records that chord notes sound, so _releaseHeldNotes knows to switch them off.
    m_holdingNotes = true;
}

void NuboChordComponent_Base::sendMidiNoteOff_CurrentChord()
{
    PitchChordManager::sendMidiNoteOff_CurrentChord();
    m_holdingNotes = false;
}

void NuboChordComponent_Base::stopSequenceMidiNote()
{
    PitchChordManager::stopSequenceMidiNote();
    // Every stop, whoever calls it, clears the pattern flag and tells the editor.
    m_playingPattern = false;

    if (auto* editor = getStepSequencerEditor())
        editor->sequenceStopped();
}

void NuboChordComponent_Base::_releaseHeldNotes()
{
    // A running pattern is stopped first. Held chord notes then get their note-offs, followed by
    // one more sequence stop.
    if (m_playingPattern)
        stopSequenceMidiNote();

    if (! m_holdingNotes)
        return;

    sendMidiNoteOff_CurrentChord();
    stopSequenceMidiNote();
}

//==============================================================================
StepSequencerEditor* NuboChordComponent_Base::getStepSequencerEditor() const noexcept
{
    // Null when there is no editor or the installed component is not a StepSequencerEditor.
    return dynamic_cast<StepSequencerEditor*> (m_stepSequencer.get());
}

bool NuboChordComponent_Base::isStepSequencerModeOn() const noexcept
{
    auto* editor = getStepSequencerEditor();
    return editor != nullptr && editor->isVisible();
}

void NuboChordComponent_Base::pressCurrentChord()
{
    auto* editor = getStepSequencerEditor();

    // The plain chord plays when there is no editor, when the editor is hidden or when there is no
    // target scheduler. The pattern needs all three.
    if (editor == nullptr || ! editor->isVisible() || getTargetMidiMessageManager() == nullptr)
    {
        sendMidiNoteOn_CurrentChord();
        return;
    }

    // The pattern plays instead of the chord, and the flag makes the release skip the chord's
    // note-offs.
    sendSequenceMidiNote (&editor->getPattern());
    m_playingPattern = true;
    editor->sequenceStarted();
}

void NuboChordComponent_Base::releaseCurrentChord()
{
    // The pattern's notes are switched off by the stop; the chord's own note-offs would be for
    // notes that were never sent.
    if (! m_playingPattern)
        sendMidiNoteOff_CurrentChord();

    // The stop runs in both cases, ending a pattern and clearing its flag.
    stopSequenceMidiNote();
}

juce::String NuboChordComponent_Base::getStepSequencerStateText() const
{
    auto* editor = getStepSequencerEditor();
    // The text carries both the pattern and whether step mode is on; it is empty without an
    // editor.
    return editor != nullptr ? StepPattern::toText (editor->getPattern(), editor->isVisible()) : juce::String();
}

void NuboChordComponent_Base::setStepSequencerStateText (const juce::String& text)
{
    auto* editor = getStepSequencerEditor();

    if (editor == nullptr)
        return;

    // Parsing fills the editor's pattern in place and returns whether step mode was on. The editor
    // is told its pattern changed before the mode is set.
    const bool on = StepPattern::fromText (text, editor->getPattern());
    editor->patternReplaced();
    setStepSequencerMode (on);
    // setStepSequencerMode does not lay out, so the changed visibility is laid out here.
    resized();
    repaint();
}

void NuboChordComponent_Base::stepSequencerChanged()
{
    // It does nothing when no callback is set.
    if (onStepSequencerChanged)
        onStepSequencerChanged();
}

void NuboChordComponent_Base::resized()
{
    // Layout lives in the runner's callbacks, which each mode sets in its constructor.
    m_layoutRunner.run();
}

void NuboChordComponent_Base::visibilityChanged()
{
    // Hiding the panel silences a held chord or a running pattern; showing it does nothing.
    if (! isVisible())
        _releaseHeldNotes();
}

} // namespace nubo
