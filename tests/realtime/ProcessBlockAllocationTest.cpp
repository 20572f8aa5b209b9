// processBlock must not allocate: with the editor open and a chord played from it, every block
// that sends the chord's note-ons, the blocks while it sounds and the block that sends its
// note-offs run without one heap allocation on the audio thread.
//
// A program of its own, so that the editor opens in a fresh process; allocations are counted by
// the shared counter in tests/support.

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_Base.h"
#include "support/AllocationCounter.h"
#include "support/Vst3Instance.h"

#include <gtest/gtest.h>

namespace
{

/** Counts the heap allocations of one call on this thread. */
template <typename Fn>
long allocationsIn (Fn&& fn)
{
    nubo::test::ScopedAllocationCounter counter;
    fn();
    return counter.allocations();
}

/** A processor with its editor open and a four-note chord on one chord-button cell. */
struct OpenEditorRig
{
    OpenEditorRig()
    {
        processor = nubo::test::makeVst3Instance (256);
        midi.ensureSize (8192); // as a host does: room for the block's events made beforehand

        block();
        editor.reset (processor->createEditorIfNeeded());
        auto& ours = dynamic_cast<NuboChord2AudioProcessorEditor&> (*editor);
        auto& panel = *ours.getTopComponent().getPanel (nubo::NuboChordComponent_Top::Mode::defaultMode);
        panel.setChordName ("m7"); // four notes
        cell = panel._getChordButton_B()->getButtonComponents()[1];
    }

    ~OpenEditorRig() { editor.reset(); }

    /** One block, bypassed or not, with the host's events; returns the events that came out. */
    int block (bool bypassed = false, std::initializer_list<juce::MidiMessage> incoming = {})
    {
        audio.clear();
        midi.clear();

        for (const auto& m : incoming)
            midi.addEvent (m, 0);

        if (bypassed)
            processor->processBlockBypassed (audio, midi);
        else
            processor->processBlock (audio, midi);

        return midi.getNumEvents();
    }

    void mouse (bool down)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at (5.0f, 5.0f);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at,
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                                      0.0f, 0.0f, 0.0f, 0.0f, cell, cell, now, at, now, 1, false);

        if (down)
            cell->getRouletButtonInfo()->mouseDown (event);
        else
            cell->getRouletButtonInfo()->mouseUp (event);
    }

    std::unique_ptr<NuboChord2AudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    nubo::One_RouletButton_Comp* cell = nullptr;
    juce::AudioBuffer<float> audio { 2, 256 };
    juce::MidiBuffer midi;
};

TEST (ProcessBlock, AllocatesNothingWhileAChordFromTheOpenEditorSounds)
{
    // The counter must see this thread's heap calls for the checks below to mean anything.
    EXPECT_EQ (allocationsIn ([] { nubo::test::allocateAndFreeOnce(); }), 1);

    OpenEditorRig rig;
    rig.mouse (true);

    int noteOns = 0;
    const auto whileSounding = allocationsIn ([&] {
        for (int i = 0; i < 20; ++i)
            noteOns += rig.block();
    });
    EXPECT_GE (noteOns, 3);
    EXPECT_EQ (whileSounding, 0);

    rig.mouse (false);

    int noteOffs = 0;
    const auto releasing = allocationsIn ([&] {
        for (int i = 0; i < 4; ++i)
            noteOffs += rig.block();
    });
    EXPECT_EQ (noteOffs, noteOns);
    EXPECT_EQ (releasing, 0);
}

// processBlockBypassed ends a chord from a MIDI keyboard and a chord held in the editor, sends the
// note-offs queued at its release, drops a chord pressed meanwhile and hands over to processBlock
// again, all without allocating.
TEST (ProcessBlock, BypassedBlocksAllocateNothingWhileTheyEndEveryNote)
{
    OpenEditorRig rig;
    rig.processor->setKeyboardChordSetting (1, 0); // a chord per key
    rig.mouse (true);

    int sounding = 0;
    for (int i = 0; i < 20; ++i)
        sounding += rig.block();
    sounding += rig.block (false, { juce::MidiMessage::noteOn (2, 40, (juce::uint8) 100) });
    EXPECT_EQ (sounding, 7); // four from the editor, three from the key

    int ended = 0;
    const auto bypassed = allocationsIn ([&] {
        for (int i = 0; i < 4; ++i)
            ended += rig.block (true);
    });
    EXPECT_EQ (ended, sounding) << "the key's chord and the held chord of the editor";
    EXPECT_EQ (bypassed, 0);

    rig.mouse (false);
    int late = 0;
    const auto released = allocationsIn ([&] {
        for (int i = 0; i < 4; ++i)
            late += rig.block (true);
    });
    EXPECT_EQ (released, 0);
    EXPECT_EQ (late, 4) << "the editor's own note-offs, queued at its release";

    rig.mouse (true); // pressed while bypassed: starts nothing
    int started = 0;
    const auto pressed = allocationsIn ([&] {
        for (int i = 0; i < 4; ++i)
            started += rig.block (true);
        started += rig.block (true, { juce::MidiMessage::noteOff (2, 40) }) - 1; // the key's release passes through
    });
    EXPECT_EQ (started, 0);
    EXPECT_EQ (pressed, 0);

    rig.mouse (false);
    const auto playingOn = allocationsIn ([&] {
        for (int i = 0; i < 4; ++i)
            rig.block();
    });
    EXPECT_EQ (playingOn, 0);
}

} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
