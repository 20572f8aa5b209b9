#include "engine/NuboChord2AudioProcessor.h"

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "engine/MidiBufferAppender.h"
#include "performance/KeyboardChordTableBuilder.h"
#include "performance/ProgressionTableBuilder.h"
#include "performance/StepPattern.h"

// A stereo output and no audio input: an instrument that only makes MIDI has no use for audio
// coming in (and the standalone app then has no input to mute against feedback). The output is
// enabled by default: a disabled-by-default bus becomes an optional port connection in the LV2
// bundle, which hosts may leave unconnected, and JUCE's LV2 wrapper uses its ports without
// checking them (a null pointer when a host left one out).
NuboChord2AudioProcessor::NuboChord2AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    positionInfo.bpm = 0.0;

    const auto hostIsLogic = juce::PluginHostType().isLogic();
    midiOutputEnabled = wrapperEmitsMidi (wrapperType, hostIsLogic);
    progressionModel.addListener (&progressionWatcher);
}

NuboChord2AudioProcessor::~NuboChord2AudioProcessor()
{
    progressionModel.removeListener (&progressionWatcher);
}

bool NuboChord2AudioProcessor::wrapperEmitsMidi (WrapperType wrapper, bool hostIsLogic) noexcept
{
    switch (wrapper)
    {
        case wrapperType_VST:
        case wrapperType_VST3:
        case wrapperType_LV2:
        case wrapperType_Standalone:
            return true;

        case wrapperType_AudioUnit:
        case wrapperType_AudioUnitv3:
            return hostIsLogic;

        case wrapperType_Undefined:
        case wrapperType_AAX:
        case wrapperType_Unity:
        default:
            return false;
    }
}

const juce::String NuboChord2AudioProcessor::getName() const
{
    return "nuboChord 2";
}

bool NuboChord2AudioProcessor::hasEditor() const
{
    return true;
}

juce::AudioProcessorEditor* NuboChord2AudioProcessor::createEditor()
{
    return new NuboChord2AudioProcessorEditor (*this);
}

//==============================================================================
void NuboChord2AudioProcessor::readTempo()
{
    positionInfo.bpm = 0.0;
    hostPlaying = false;
    hostPpq = 0.0;

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
        {
            if (const auto bpm = position->getBpm())
                positionInfo.bpm = *bpm;

            const auto ppq = position->getPpqPosition();
            hostPlaying = position->getIsPlaying() && ppq.hasValue();
            hostPpq = ppq.orFallback (0.0);
        }
}

void NuboChord2AudioProcessor::playProgression (juce::MidiBuffer& midi, int numSamples) noexcept
{
    nubo::ProgressionPlayer::Transport transport;
    transport.numSamples = numSamples;
    transport.sampleRate = getSampleRate();
    transport.bpm = positionInfo.bpm;
    exportBpm.store (positionInfo.bpm, std::memory_order_relaxed);
    transport.hostPlaying = hostPlaying;
    transport.ppqPosition = hostPpq;
    progressionPlayer.process (midi, transport, juce::jmax (nubo::MidiBufferAppender::knownStorageBytes, midi.data.size()));
}

void NuboChord2AudioProcessor::clearOutputsWithoutInput (juce::AudioBuffer<float>& audio) const
{
    const auto numInputs = getTotalNumInputChannels();
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), audio.getNumChannels());

    for (auto channel = numInputs; channel < numOutputs; ++channel)
        audio.clear (channel, 0, audio.getNumSamples());
}

void NuboChord2AudioProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    readTempo();

    const auto numSamples = audio.getNumSamples();
    clearOutputsWithoutInput (audio);

    // What the player's hands hold, before anything rewrites the block (read-only, fixed storage).
    heldNotes.process (midi);

    if (! midiOutputEnabled)
    {
        // Nothing will ever drain the scheduler: do not let it grow for the instance's life.
        discardPendingMidi();
        return;
    }

    // Keys of a MIDI keyboard become chords at their own samples (nothing happens while the option
    // is off and no chord it started still sounds).
    midi.ensureSize (static_cast<size_t> (nubo::MidiBufferAppender::knownStorageBytes));
    keyboardChords.process (midi, juce::jmax (nubo::MidiBufferAppender::knownStorageBytes, midi.data.size()));

    // Playback begins with an empty queue. When another thread is queueing just then, the
    // queue is emptied in a later block, and nothing is sent until it has been.
    if (resetQueueOnNextBlock.load (std::memory_order_acquire))
    {
        if (! tryClearMidiMessageQue())
        {
            playProgression (midi, numSamples);
            return;
        }

        resetQueueOnNextBlock.store (false, std::memory_order_release);
    }

    renderMidiBlock (midi, numSamples, getSampleRate(), positionInfo.bpm);

    // The progression's notes are merged in at their own samples.
    playProgression (midi, numSamples);
}

void NuboChord2AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    clearOutputsWithoutInput (audio);

    if (! midiOutputEnabled)
    {
        discardPendingMidi();
        return;
    }

    midi.ensureSize (static_cast<size_t> (nubo::MidiBufferAppender::knownStorageBytes));

    // What was queued before playback began is not ours to end (see processBlock).
    if (resetQueueOnNextBlock.load (std::memory_order_acquire))
    {
        if (! tryClearMidiMessageQue())
            return;

        resetQueueOnNextBlock.store (false, std::memory_order_release);
    }

    endEveryStartedNote (midi);
}

void NuboChord2AudioProcessor::endEveryStartedNote (juce::MidiBuffer& midi)
{
    // The host's events stay as they are; the note-offs of keyboard chords go ahead of them, the
    // scheduler's behind them.
    const auto capacity = juce::jmax (nubo::MidiBufferAppender::knownStorageBytes, midi.data.size());
    keyboardChords.endAllChords (midi, capacity);
    progressionPlayer.endAllNotes (midi, 0, capacity);
    renderBypassedMidiBlock (midi);
}

//==============================================================================
namespace
{
bool isOnMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}
} // namespace

nubo::PluginStateTexts NuboChord2AudioProcessor::getStateTextsCopy() const
{
    const juce::ScopedLock sl (stateLock);
    return state;
}

bool NuboChord2AudioProcessor::storeEditorStateTexts (const nubo::PluginStateTexts& fromEditor)
{
    const juce::ScopedLock sl (stateLock);

    if (editorReloadPending)
        return false;

    // The progressions are the processor's own model, not the editor's panels.
    const auto progressions = state.chordProgressionSet;
    state = fromEditor;
    state.chordProgressionSet = progressions;
    ++stateGeneration;
    return true;
}

bool NuboChord2AudioProcessor::isEditorReloadPending() const
{
    const juce::ScopedLock sl (stateLock);
    return editorReloadPending;
}

void NuboChord2AudioProcessor::reloadOpenEditor()
{
    {
        const juce::ScopedLock sl (stateLock);
        editorReloadPending = false;
    }

    loadProgressionModelFromTexts();

    if (auto* editor = dynamic_cast<PanelStateExchange*> (getActiveEditor()))
        editor->loadPicthChordInfoFromPlugin();
}

// On the message thread an open editor's panels are read (save) and written (restore) directly.
// On any other thread no component is touched: the editor keeps the texts current from the
// message thread, a save writes the texts as they are, and a restore stores them and leaves the
// reload of an open editor to the message thread.
void NuboChord2AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (isOnMessageThread())
    {
        // A restore from another thread that the editor has not shown yet comes first.
        editorReloader.handleUpdateNowIfNeeded();

        if (auto* editor = dynamic_cast<PanelStateExchange*> (getActiveEditor()))
            editor->savePicthChordInfoToPlugin();
    }

    nubo::PluginStateFormat::write (getStateTextsCopy(), destData);
}

void NuboChord2AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A block that holds no document is ignored entirely: texts and wheel style stay, and an open
    // editor is not reloaded.
    const auto document = nubo::PluginStateFormat::readDocument (data, sizeInBytes);

    if (document == nullptr)
        return;

    const bool onMessageThread = isOnMessageThread();

    {
        const juce::ScopedLock sl (stateLock);
        nubo::PluginStateFormat::applyDocument (*document, state);
        // Hostile values are limited here, so the next save writes what plays.
        state.chordProgressionSet = nubo::ProgressionSet::fromText (state.chordProgressionSet).toText();
        ++stateGeneration;
        editorReloadPending = ! onMessageThread;
    }

    publishKeyboardChordsFromTexts();
    publishProgressionFromTexts();

    if (! onMessageThread)
    {
        editorReloader.triggerAsyncUpdate();
        return;
    }

    editorReloader.cancelPendingUpdate();
    loadProgressionModelFromTexts();

    if (auto* editor = dynamic_cast<PanelStateExchange*> (getActiveEditor()))
        editor->loadPicthChordInfoFromPlugin();
}

//==============================================================================
void NuboChord2AudioProcessor::setKeyboardChordSetting (int mode, int panel)
{
    {
        const juce::ScopedLock sl (stateLock);
        state.keyboardChordMode = static_cast<int> (nubo::keyboardChordModeFromInt (mode));
        state.keyboardChordPanel = juce::jlimit (0, 3, panel);
        ++stateGeneration;
    }

    publishKeyboardChordsFromTexts();
}

std::pair<nubo::PluginStateTexts, juce::uint64> NuboChord2AudioProcessor::getStateTextsAndGeneration() const
{
    const juce::ScopedLock sl (stateLock);
    return { state, stateGeneration };
}

void NuboChord2AudioProcessor::publishKeyboardChordsFromTexts()
{
    // The texts and their generation are taken together: a table built from older texts on
    // another thread meanwhile cannot replace this one, nor this one a newer table.
    const auto [texts, generation] = getStateTextsAndGeneration();

    const juce::String* panelTexts[] = { &texts.buttonModeState, &texts.circleOfFifthModeState, &texts.pitchAnalysisIState,
                                         &texts.pitchAnalysisIIState };

    const auto mode = nubo::keyboardChordModeFromInt (texts.keyboardChordMode);

    if (mode == nubo::KeyboardChordMode::progression)
    {
        nubo::PitchChordManager voice (nullptr);
        voice.fromXMLString (texts.chordProgressionState);
        keyboardChords.publish (nubo::ProgressionTableBuilder::buildKeyboardTable (nubo::ProgressionSet::fromText (texts.chordProgressionSet), voice),
                                generation);
        return;
    }

    nubo::PitchChordManager setUp (nullptr);
    setUp.fromXMLString (*panelTexts[juce::jlimit (0, 3, texts.keyboardChordPanel)]);
    keyboardChords.publish (nubo::buildKeyboardChordTable (setUp, mode), generation);
}

//==============================================================================
void NuboChord2AudioProcessor::ProgressionWatcher::progressionChanged (nubo::ProgressionModel& model)
{
    {
        const juce::ScopedLock sl (owner.stateLock);
        owner.state.chordProgressionSet = model.getSet().toText();
        ++owner.stateGeneration;
    }

    const auto [texts, generation] = owner.getStateTextsAndGeneration();
    owner.publishProgression (model.getSet(), texts, generation);
}

void NuboChord2AudioProcessor::publishProgressionFromTexts()
{
    const auto [texts, generation] = getStateTextsAndGeneration();
    publishProgression (nubo::ProgressionSet::fromText (texts.chordProgressionSet), texts, generation);
}

void NuboChord2AudioProcessor::publishProgression (const nubo::ProgressionSet& set, const nubo::PluginStateTexts& texts, juce::uint64 generation)
{
    nubo::PitchChordManager voice (nullptr);
    voice.fromXMLString (texts.chordProgressionState);
    nubo::StepSequencer_Bass pattern;
    const bool stepMode = nubo::StepPattern::fromText (texts.chordProgressionStepSequencer, pattern);
    progressionPlayer.publish (nubo::ProgressionTableBuilder::buildTable (set, voice, &pattern, stepMode));

    if (texts.keyboardChordMode == static_cast<int> (nubo::KeyboardChordMode::progression))
        keyboardChords.publish (nubo::ProgressionTableBuilder::buildKeyboardTable (set, voice), generation);
}

void NuboChord2AudioProcessor::loadProgressionModelFromTexts()
{
    const auto set = nubo::ProgressionSet::fromText (getStateTextsCopy().chordProgressionSet);

    if (set != progressionModel.getSet())
        progressionModel.setSet (set);
}

juce::File NuboChord2AudioProcessor::exportProgression (int letter, int exportMode, const juce::File& folder)
{
    const auto texts = getStateTextsCopy();
    nubo::PitchChordManager voice (nullptr);
    voice.fromXMLString (texts.chordProgressionState);
    const auto clip = nubo::ProgressionTableBuilder::makeClip (progressionModel.getSet(), letter, voice, exportBpm.load (std::memory_order_relaxed));
    return nubo::ProgressionFileWriter::exportClip (clip, exportMode, folder);
}
