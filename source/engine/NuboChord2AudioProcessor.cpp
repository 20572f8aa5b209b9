#include "engine/NuboChord2AudioProcessor.h"

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "engine/MidiBufferAppender.h"
#include "performance/KeyboardChordTableBuilder.h"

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
}

NuboChord2AudioProcessor::~NuboChord2AudioProcessor() = default;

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

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                positionInfo.bpm = *bpm;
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
            return;

        resetQueueOnNextBlock.store (false, std::memory_order_release);
    }

    renderMidiBlock (midi, numSamples, getSampleRate(), positionInfo.bpm);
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
    keyboardChords.endAllChords (midi, juce::jmax (nubo::MidiBufferAppender::knownStorageBytes, midi.data.size()));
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

    state = fromEditor;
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
        ++stateGeneration;
        editorReloadPending = ! onMessageThread;
    }

    publishKeyboardChordsFromTexts();

    if (! onMessageThread)
    {
        editorReloader.triggerAsyncUpdate();
        return;
    }

    editorReloader.cancelPendingUpdate();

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

void NuboChord2AudioProcessor::publishKeyboardChordsFromTexts()
{
    // The texts and their generation are taken together: a table built from older texts on
    // another thread meanwhile cannot replace this one, nor this one a newer table.
    nubo::PluginStateTexts texts;
    juce::uint64 generation = 0;
    {
        const juce::ScopedLock sl (stateLock);
        texts = state;
        generation = stateGeneration;
    }

    const juce::String* panelTexts[] = { &texts.buttonModeState, &texts.circleOfFifthModeState, &texts.pitchAnalysisIState,
                                         &texts.pitchAnalysisIIState };

    nubo::PitchChordManager setUp (nullptr);
    setUp.fromXMLString (*panelTexts[juce::jlimit (0, 3, texts.keyboardChordPanel)]);
    keyboardChords.publish (nubo::buildKeyboardChordTable (setUp, nubo::keyboardChordModeFromInt (texts.keyboardChordMode)), generation);
}
