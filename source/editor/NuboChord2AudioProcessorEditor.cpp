/*
 * Implements the editor's corner grip and the plug-in editor. The grip clears a flag while it is
 * dragged, so layout is skipped; on release it lays the editor out once. The editor sets its size
 * limits, connects the advanced panel to the processor's progressions, loads every panel from the
 * processor's state texts, then hooks each panel to a watcher that coalesces changes into
 * savePicthChordInfoToPlugin on the message thread. The destructor undoes those hooks before a
 * last save. The MIDI-keyboard switch picks which of two timers runs: a follower that moves the
 * panel on show to the last played root, or a poller that feeds held notes to the played-chord
 * watcher, whose chords are named in the notification strip.
 */
#include "editor/NuboChord2AudioProcessorEditor.h"

#include "common/ValueLimits.h"
#include "export/ChordFileExporter.h"
#include "performance/KeyboardChordTableBuilder.h"
#include "theory/Define_PitchName.h"

#include "panels/CircleOfFifthWheel.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "panels/NuboChordComponent_Base.h"
#include "widgets/FontManager.h"
#include "widgets/RYBColor.h"

namespace nubo
{

CustomResizerComponent::CustomResizerComponent (juce::Component* editor, juce::ComponentBoundsConstrainer* boundsConstrainer)
    : juce::ResizableCornerComponent (editor, boundsConstrainer)
    , m_editor (editor)
{
}

void CustomResizerComponent::mouseDown (const juce::MouseEvent& e)
{
    juce::ResizableCornerComponent::mouseDown (e);
    // While the flag is clear the editor's resized returns at once, though the window still
    // changes size.
    m_layoutEnabled = false;

    if (m_mouseDownFunc)
        m_mouseDownFunc (e);
}

void CustomResizerComponent::mouseUp (const juce::MouseEvent& e)
{
    juce::ResizableCornerComponent::mouseUp (e);
    // The flag is set before the call below, or that layout would be skipped too.
    m_layoutEnabled = true;

    if (m_editor != nullptr)
        m_editor->resized();

    if (m_mouseUpFunc)
        m_mouseUpFunc (e);
}

} // namespace nubo

//==============================================================================
NuboChord2AudioProcessorEditor::NuboChord2AudioProcessorEditor (NuboChord2AudioProcessor& owner, juce::File settingsFolder)
    : juce::AudioProcessorEditor (owner)
    , m_processor (owner)
    , m_top (this, &owner, std::move (settingsFolder))
{
    m_constrainer.setMinimumSize (minimumWidth, minimumHeight);
    m_constrainer.setMaximumSize (maximumWidth, maximumHeight);
    // A ratio of zero keeps no fixed aspect ratio.
    m_constrainer.setFixedAspectRatio (0.0);

    // The grip must exist before setSize, since resized lays nothing out while it is null.
    m_resizer = std::make_unique<nubo::CustomResizerComponent> (this, &m_constrainer);

    addAndMakeVisible (m_top);
    addAndMakeVisible (*m_resizer);

    // Hosts may resize the window too, within the same limits; the grip is our own.
    setResizable (true, false);
    setConstrainer (&m_constrainer);
    // Opens at the size the processor kept from the last layout.
    setSize (m_processor.editorWidth, m_processor.editorHeight);

    // Advanced Mode edits and plays the processor's progressions, which outlive the editor.
    if (auto* advanced = dynamic_cast<nubo::NuboChordComponent_Advanced*> (m_top.getPanel (nubo::NuboChordComponent_Top::Mode::advancedMode)))
    {
        advanced->attachProgressions (&m_processor.getProgressionModel(), &m_processor.getProgressionPlayer());
        advanced->laneExporter = [this, advanced] (int lane) {
            return m_processor.exportProgression (lane, advanced->getExportType(), nubo::ChordFileExporter::getDefaultExportFolder());
        };
        // Chords played while listening can be taken or captured into the progression on show.
        advanced->tempoSource = [this] { return m_processor.getHostTempo(); };
        // The advanced panel hears played chords along with the editor, which is added further
        // down.
        m_playedChords.addListener (advanced);
    }

    // Loading runs before the panels get the state watcher, so the loaded states queue no copy.
    loadPicthChordInfoFromPlugin();

    for (auto* panel : m_top.getAllPanels())
    {
        panel->addListner (&m_stateWatcher);
        // Step-sequencer edits reach the same coalesced copy through this callback.
        panel->onStepSequencerChanged = [this] { m_stateWatcher.triggerAsyncUpdate(); };
    }

    // A MIDI keyboard plays the set-up of the panel in use: the one saved until another mode is
    // shown, then the panel on show. The switch and the panel came with the load above.
    m_top.getInformationPage().getKeyboardChordSelector().onChange = [this] (int option) {
        setKeyboardChordMode (nubo::InformationPanel::KeyboardChordSelector::modeOfOption (option));
    };
    m_top.onModeShown = [this] (nubo::NuboChordComponent_Top::Mode mode) {
        // A mode whose value is above 3 counts as panel 3.
        m_panelInUse = juce::jlimit (0, 3, static_cast<int> (mode));
        setKeyboardChordMode (m_top.getInformationPage().getKeyboardChordSelector().getChosenMode());
    };
    // Starts at the player's current count, so chords played before the editor opened are not
    // followed.
    m_followedChordCount = m_processor.getKeyboardChordPlayer().getPlayedChordCount();
    m_playedChords.addListener (this);

    // A new wheel style is part of the state too.
    if (auto* wheel = circleOfFifthWheel())
        wheel->onStyleChanged = [this] { m_stateWatcher.triggerAsyncUpdate(); };

    // From now on the processor's texts are the panels' states.
    savePicthChordInfoToPlugin();
}

NuboChord2AudioProcessorEditor::~NuboChord2AudioProcessorEditor()
{
    nubo::FontManager::clearCache();

    // The pending copy and the listening poll stop before the hooks are removed; the follower's
    // timer stops in its own destructor.
    m_stateWatcher.cancelPendingUpdate();
    m_listenPoller.stopTimer();
    m_playedChords.removeListener (this);

    if (auto* advanced = dynamic_cast<nubo::NuboChordComponent_Advanced*> (m_top.getPanel (nubo::NuboChordComponent_Top::Mode::advancedMode)))
    {
        m_playedChords.removeListener (advanced);
        advanced->tempoSource = nullptr;
    }

    for (auto* panel : m_top.getAllPanels())
    {
        panel->removeListener (&m_stateWatcher);
        panel->onStepSequencerChanged = nullptr;
    }

    if (auto* wheel = circleOfFifthWheel())
        wheel->onStyleChanged = nullptr;

    // The panels still exist here, so this last copy reads their final states.
    savePicthChordInfoToPlugin();

    // The constrainer is detached before the grip that uses it is destroyed.
    setConstrainer (nullptr);
    m_resizer.reset();
}

void NuboChord2AudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (nubo::RYBColorHelper::m_Dark_A_Col.colour.darker (0.4f));
}

void NuboChord2AudioProcessorEditor::resized()
{
    const int width = getWidth(), height = getHeight();

    // Skipped for an empty size, before the grip exists or during a corner drag.
    if (width < 1 || height < 1 || m_resizer == nullptr || ! m_resizer->isLayoutEnabled())
        return;

    const juce::Rectangle<int> topBounds (0, 0, width, height);

    // Equal bounds cause no second layout, so m_layoutCount counts only layouts that reached the
    // top component.
    if (m_lastTopBounds == topBounds)
        return;

    m_lastTopBounds = topBounds;
    m_top.setBounds (topBounds);
    ++m_layoutCount;

    // The grip is 25 by 25 or smaller in a smaller window: at 400 by 247 it sits at 375, 222.
    const int g = juce::jmin (width, 25), k = juce::jmin (height, 25);
    m_resizer->setBounds (width - g, height - k, g, k);

    // Kept so that the next editor opens at this size.
    m_processor.editorWidth = width;
    m_processor.editorHeight = height;
}

nubo::NuboChordComponent_Base::_nuboChord_CircleOfFifth* NuboChord2AudioProcessorEditor::circleOfFifthWheel() const noexcept
{
    auto* panel = m_top.getPanel (nubo::NuboChordComponent_Top::Mode::circleOfFifthMode);
    // Null when there is no circle-of-fifth panel or it has no wheel.
    return panel != nullptr ? panel->_getCircleOfFifthButton() : nullptr;
}

void NuboChord2AudioProcessorEditor::flushPendingStateCopy()
{
    // Runs a queued copy now, synchronously; without one nothing happens.
    m_stateWatcher.handleUpdateNowIfNeeded();
}

namespace
{
using Mode = nubo::NuboChordComponent_Top::Mode;

/** Where the processor keeps each panel's step-sequencer text. */
struct StepSequencerText
{
    Mode mode;
    // Member pointer naming which field of the texts holds this panel's step text.
    juce::String nubo::PluginStateTexts::*text;
};

constexpr StepSequencerText stepSequencerTexts[] = {
    { Mode::defaultMode, &nubo::PluginStateTexts::buttonModeStepSequencer },
    { Mode::circleOfFifthMode, &nubo::PluginStateTexts::circleOfFifthModeStepSequencer },
    { Mode::analysisMode1, &nubo::PluginStateTexts::pitchAnalysisIStepSequencer },
    { Mode::analysisMode2, &nubo::PluginStateTexts::pitchAnalysisIIStepSequencer },
    { Mode::advancedMode, &nubo::PluginStateTexts::chordProgressionStepSequencer },
};
} // namespace

bool NuboChord2AudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    auto* panel = m_top.getVisiblePanel();
    // False with no panel on show, so the key goes on to other handlers.
    return panel != nullptr && panel->keyPressed (key);
}

void NuboChord2AudioProcessorEditor::savePicthChordInfoToPlugin()
{
    // Working on a copy keeps fields not set here, such as the keyboard mode and panel, as the
    // processor has them.
    auto texts = m_processor.getStateTextsCopy();

    if (auto* panel = m_top.getPanel (Mode::defaultMode))
        texts.buttonModeState = panel->toXMLString();

    if (auto* panel = m_top.getPanel (Mode::circleOfFifthMode))
        texts.circleOfFifthModeState = panel->toXMLString();

    if (auto* panel = m_top.getPanel (Mode::analysisMode1))
        texts.pitchAnalysisIState = panel->toXMLString();

    if (auto* panel = m_top.getPanel (Mode::analysisMode2))
        texts.pitchAnalysisIIState = panel->toXMLString();

    if (auto* wheel = circleOfFifthWheel())
    {
        texts.circleOfFifthStyle = wheel->getStyleIndex();
        texts.circleOfFifthStyleDivNum = wheel->getSubSectorCount();
    }

    if (auto* panel = m_top.getPanel (Mode::advancedMode))
        texts.chordProgressionState = panel->toXMLString();

    // Each panel's step pattern and step mode (a panel without a step editor keeps its text).
    for (const auto& entry : stepSequencerTexts)
        if (auto* panel = m_top.getPanel (entry.mode); panel != nullptr && panel->getStepSequencerEditor() != nullptr)
            texts.*(entry.text) = panel->getStepSequencerStateText();

    m_processor.storeEditorStateTexts (texts);
    // The progressions play with the advanced panel's channel, velocity and key.
    m_processor.publishProgressionFromTexts();

    // A MIDI keyboard plays the set-up as it is now.
    if (texts.keyboardChordMode != 0)
        m_processor.publishKeyboardChordsFromTexts();
}

void NuboChord2AudioProcessorEditor::loadPicthChordInfoFromPlugin()
{
    const auto texts = m_processor.getStateTextsCopy();

    if (auto* panel = m_top.getPanel (Mode::defaultMode))
    {
        panel->fromXMLString (texts.buttonModeState);
        panel->syncInitializeInformationArea();
    }

    if (auto* panel = m_top.getPanel (Mode::circleOfFifthMode))
    {
        panel->fromXMLString (texts.circleOfFifthModeState);
        panel->syncInitializeInformationArea();
    }

    // The analysis states go through the top component's setters, not the panels' fromXMLString.
    m_top.setPitchAnalysisEditor_I_XMLStr (texts.pitchAnalysisIState);
    m_top.setPitchAnalysisEditor_II_XMLStr (texts.pitchAnalysisIIState);

    if (auto* wheel = circleOfFifthWheel())
        wheel->applyStyleFromIndex (texts.circleOfFifthStyle, texts.circleOfFifthStyleDivNum);

    // An empty advanced state is not parsed, so that panel keeps its own defaults.
    if (auto* panel = m_top.getPanel (Mode::advancedMode); panel != nullptr && texts.chordProgressionState.isNotEmpty())
    {
        panel->fromXMLString (texts.chordProgressionState);
        panel->syncInitializeInformationArea();
    }

    // Unlike saving, every panel in the table gets its text, with or without a step editor.
    for (const auto& entry : stepSequencerTexts)
        if (auto* panel = m_top.getPanel (entry.mode))
            panel->setStepSequencerStateText (texts.*(entry.text));

    m_top.refreshStepSequencerIcon();

    // The MIDI-keyboard switch and the panel it plays, shown as saved (nothing is written back).
    m_panelInUse = juce::jlimit (0, 3, texts.keyboardChordPanel);
    m_top.getInformationPage().getKeyboardChordSelector().setChosenMode (texts.keyboardChordMode, false);
    runKeyboardFollower (texts.keyboardChordMode);

    repaint();
}

void NuboChord2AudioProcessorEditor::setKeyboardChordMode (int mode)
{
    // The processor gets the mode together with the panel in use, then the timers follow the mode.
    m_processor.setKeyboardChordSetting (mode, m_panelInUse);
    runKeyboardFollower (mode);
}

void NuboChord2AudioProcessorEditor::runKeyboardFollower (int mode)
{
    const auto chosen = nubo::keyboardChordModeFromInt (mode);

    // The follower polls at 20 Hz in every mode that plays chords and stops in the others.
    if (! nubo::playsChords (chosen))
        m_keyboardFollower.stopTimer();
    else if (! m_keyboardFollower.isTimerRunning())
        m_keyboardFollower.startTimerHz (20);

    if (chosen == nubo::KeyboardChordMode::listen)
    {
        // The watcher is reset only when listening starts, so repeated calls keep the held state.
        if (! m_listenPoller.isTimerRunning())
        {
            m_playedChords.reset();
            m_listenPoller.startTimerHz (30);
        }
    }
    else if (m_listenPoller.isTimerRunning())
    {
        // Leaving listening clears the played chord on both analysis panels.
        m_listenPoller.stopTimer();

        for (auto mode2 : { Mode::analysisMode1, Mode::analysisMode2 })
            if (auto* analysis = dynamic_cast<nubo::NuboChordComponent_Analysis*> (m_top.getPanel (mode2)))
                analysis->clearPlayedChord();
    }
}

void NuboChord2AudioProcessorEditor::listenStep()
{
    auto* panel = m_top.getVisiblePanel();
    // The visible panel's key is passed as a pitch class, or -1 with no panel on show.
    m_playedChords.poll (juce::Time::getMillisecondCounterHiRes(), panel != nullptr ? nubo::pitchClassOf (panel->getMainKey()) : -1);
}

void NuboChord2AudioProcessorEditor::heldChordChanged (const nubo::PlayedChord& chord)
{
    // Released keys leave the last chord on show.
    if (chord.pitches.isEmpty())
        return;

    for (auto mode : { Mode::analysisMode1, Mode::analysisMode2 })
        if (auto* analysis = dynamic_cast<nubo::NuboChordComponent_Analysis*> (m_top.getPanel (mode)))
            analysis->showPlayedChord (chord.pitches, chord.result);

    juce::StringArray names;

    // Names come from the visible analysis panel's spelling, else the visible panel's naming rule
    // over the 12 pitch classes, else the default array.
    if (auto* analysis = dynamic_cast<nubo::NuboChordComponent_Analysis*> (m_top.getVisiblePanel()))
        names = analysis->spelledPitchNames();
    else if (auto* panel = m_top.getVisiblePanel())
        for (int pc = 0; pc < 12; ++pc)
            names.add (panel->getPitchNameStringByPitchNameRoule (nubo::Define_PitchName::getPitchClassName (pc, false)));
    else
        names = nubo::Define_PitchName::getPitchNameArray (false);

    m_top.getNotificationText().addNotificationText (" Played : " + nubo::ChordRecognizer::describe (chord.result, names));
}

void NuboChord2AudioProcessorEditor::followKeyboard()
{
    const auto& player = m_processor.getKeyboardChordPlayer();
    const auto count = player.getPlayedChordCount();

    // An unchanged count means nothing new was played since the last step.
    if (count == m_followedChordCount)
        return;

    m_followedChordCount = count;

    // In the progression setting a key plays a slot of the progression on show: only named.
    if (m_processor.getStateTextsCopy().keyboardChordMode == static_cast<int> (nubo::KeyboardChordMode::progression))
    {
        // The slot is shown one-based: a last degree of 0 appears as 1.
        const auto letter = m_processor.getProgressionModel().getSet().shown;
        m_top.getNotificationText().addNotificationText (" Progression : " + nubo::progressionLetter (letter) + " "
                                                         + juce::String (player.getLastPlayedDegree() + 1));
        return;
    }

    auto* panel = m_top.getVisiblePanel();
    const int root = player.getLastPlayedRoot();

    // Nothing follows with no panel on show or no root played yet (negative root).
    if (panel == nullptr || root < 0)
        return;

    const auto name = nubo::Define_PitchName::getPitchClassName (nubo::pitchClassOf (root), false);
    // The panel gets 60 plus the root's pitch class, so its octave does not follow the octave
    // played.
    panel->setChordRootPitchNum (60 + nubo::pitchClassOf (root)); // posts the root

    if (auto* roulette = panel->_getCurentChordRootButton())
        roulette->setCurrentStartIndexFromButtonName (name, true, false);

    // A negative degree leaves the strip unchanged.
    if (const int degree = player.getLastPlayedDegree(); degree >= 0)
        m_top.getNotificationText().addNotificationText (" Degree : " + nubo::degreeNumeral (degree) + " (" + name + ")");
}
