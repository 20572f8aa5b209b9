#include "BenchmarkSupport.h"
#include "engine/NuboChord2AudioProcessor.h"
#include "performance/KeyboardChordTableBuilder.h"
#include "performance/PitchChordManager.h"

#include <benchmark/benchmark.h>

namespace
{

/** The baseline: a processor whose block is one buffer clear and nothing else. */
class BarePassThrough final : public juce::AudioProcessor
{
public:
    BarePassThrough()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo()))
    {}

    using juce::AudioProcessor::processBlock;

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer&) override
    {
        for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            audio.clear (ch, 0, audio.getNumSamples());
    }

    const juce::String getName() const override { return "bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

using nubo::bench::makeInstrument;

void BM_BarePassThrough (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    BarePassThrough p;
    p.setRateAndBufferSizeDetails (48000.0, n);
    juce::AudioBuffer<float> audio (2, n);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        p.processBlock (audio, midi);
        benchmark::DoNotOptimize (audio.getReadPointer (1));
    }
}
BENCHMARK (BM_BarePassThrough)->RangeMultiplier (2)->Range (32, 1024);

void BM_ProcessBlockIdle (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    auto p = makeInstrument (n);
    juce::AudioBuffer<float> audio (2, n);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        p->processBlock (audio, midi);
        benchmark::DoNotOptimize (audio.getReadPointer (1));
    }
}
BENCHMARK (BM_ProcessBlockIdle)->RangeMultiplier (2)->Range (32, 1024);

/** The sequencer playing a chord on every other eighth note (at the 136 bpm used without a
    play head), with the host's MIDI buffer reserved as JUCE's VST3 wrapper does: the per-sample
    loop runs all the time. */
void BM_ProcessBlockBusy (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    auto p = makeInstrument (n);

    juce::Array<nubo::One_SequenceMidiNote> events;
    for (int i = 0; i < 4; ++i)
    {
        nubo::One_SequenceMidiNote event;
        event.setMidiNotes ({ nubo::MidiNoteInfo (60 + i, 0.79f, 1), nubo::MidiNoteInfo (64 + i, 0.79f, 1), nubo::MidiNoteInfo (67 + i, 0.79f, 1) });
        event.timing.start = i;
        event.timing.length = 0.5;
        event.timing.end = i + 0.5;
        event.timing.stepCount = 8;
        event.timing.stepLength = 0.5;
        events.add (event);
    }
    p->getSequencer().loadAndStartSequence (events);

    juce::AudioBuffer<float> audio (2, n);
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    std::int64_t messages = 0;

    for (auto _ : state)
    {
        midi.clear();
        p->processBlock (audio, midi);
        messages += midi.getNumEvents();
        benchmark::DoNotOptimize (audio.getReadPointer (1));
    }

    state.counters["messages/block"] = benchmark::Counter ((double) messages, benchmark::Counter::kAvgIterations);
}
BENCHMARK (BM_ProcessBlockBusy)->RangeMultiplier (2)->Range (32, 1024);

/** A block that goes on with a reset: 2080 messages, as many per block as the host's 2 KB
    buffer takes, a new reset requested as soon as one is out. */
void BM_ProcessBlockReset (benchmark::State& state)
{
    auto p = makeInstrument (512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (2048);

    for (auto _ : state)
    {
        midi.clear(); // keeps its storage, as a host's buffer does between blocks
        if (p->getRemainingResetMessages() == 0)
            p->requestAllMidiReset();
        p->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.begin());
    }

    state.counters["events"] = (double) midi.getNumEvents();
}
BENCHMARK (BM_ProcessBlockReset)->Unit (benchmark::kMicrosecond);

/** Queues k messages and drains them in one 1024-sample block (k stays within what a 2 KB host
    buffer takes in one block). */
void BM_ProcessBlockDrainQueue (benchmark::State& state)
{
    const auto k = (int) state.range (0);
    auto p = makeInstrument (1024);
    juce::AudioBuffer<float> audio (2, 1024);
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    const auto message = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);

    for (auto _ : state)
    {
        midi.clear();
        for (int i = 0; i < k; ++i)
            p->addMidiMessageQue (message);
        p->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.begin());
    }

    state.SetComplexityN (k);
}
BENCHMARK (BM_ProcessBlockDrainQueue)->Arg (1)->Arg (10)->Arg (100)->Arg (200)->Complexity (benchmark::oN);

/** The queueing alone, to subtract from the drain figures. */
void BM_QueueOnly (benchmark::State& state)
{
    const auto k = (int) state.range (0);
    nubo::MidiMessageManager manager;
    const auto message = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);

    for (auto _ : state)
    {
        for (int i = 0; i < k; ++i)
            manager.addMidiMessageQue (message);
        manager.clearMidiMessageQue();
    }
}
BENCHMARK (BM_QueueOnly)->RangeMultiplier (10)->Range (1, 1000);

/** For comparison: k events added one by one through MidiBuffer::addEvent at the last event's
    time, which walks the buffer from its start every time. */
void BM_MidiBufferAddEventBaseline (benchmark::State& state)
{
    const auto k = (int) state.range (0);
    juce::MidiBuffer midi;
    const auto message = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100);

    for (auto _ : state)
    {
        midi.clear();
        for (int i = 0; i < k; ++i)
            midi.addEvent (message, midi.getLastEventTime());
        benchmark::DoNotOptimize (midi.data.begin());
    }

    state.SetComplexityN (k);
}
BENCHMARK (BM_MidiBufferAddEventBaseline)->RangeMultiplier (10)->Range (1, 1000)->Complexity();

//==============================================================================
// Chords from a MIDI keyboard: 16 trigger notes in a 512-sample block (note-ons in one block,
// their note-offs in the next), against the bare pass-through given the same 16 events.

void fillKeys (juce::MidiBuffer& midi, bool press)
{
    midi.clear();

    for (int i = 0; i < 16; ++i)
        midi.addEvent (press ? juce::MidiMessage::noteOn (1, 48 + i * 2, (juce::uint8) 100) : juce::MidiMessage::noteOff (1, 48 + i * 2), i * 32);
}

void BM_BarePassThrough_16Keys (benchmark::State& state)
{
    BarePassThrough bare;
    bare.setRateAndBufferSizeDetails (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    bool press = true;

    for (auto _ : state)
    {
        fillKeys (midi, press);
        press = ! press;
        bare.processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.size());
    }
}
BENCHMARK (BM_BarePassThrough_16Keys);

void BM_ProcessBlock_16KeyboardChords (benchmark::State& state)
{
    auto processor = makeInstrument (512);
    nubo::PitchChordManager setUp (nullptr);
    setUp.setChordName ("m7");
    processor->getStateTexts().buttonModeState = setUp.toXMLString();
    processor->setKeyboardChordSetting (1, 0);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    bool press = true;

    for (auto _ : state)
    {
        fillKeys (midi, press);
        press = ! press;
        processor->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.size());
    }
}
BENCHMARK (BM_ProcessBlock_16KeyboardChords);

void BM_KeyboardChordTableRebuild (benchmark::State& state)
{
    nubo::PitchChordManager setUp (nullptr);
    const juce::String chords[] = { "m7", "Maj", "7sus4", "m9" };
    int i = 0;

    for (auto _ : state)
    {
        setUp.setChordName (chords[i++ % 4]); // a chord change, then the 128 keys again
        auto table = nubo::buildKeyboardChordTable (setUp, state.range (0) == 1 ? nubo::KeyboardChordMode::chordPerKey : nubo::KeyboardChordMode::scaleDegrees);
        benchmark::DoNotOptimize (table.entries[60].count);
    }
}
BENCHMARK (BM_KeyboardChordTableRebuild)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

} // namespace
