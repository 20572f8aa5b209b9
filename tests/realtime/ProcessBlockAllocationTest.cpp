// processBlock must not allocate: with the editor open and a chord played from it, every block
// that sends the chord's note-ons, the blocks while it sounds and the block that sends its
// note-offs run without one heap allocation on the audio thread.
//
// This program replaces the global operator new to count the allocations made on a thread while
// counting is switched on there, so it is a program of its own.

#include "editor/NuboChord2AudioProcessorEditor.h"
#include "panels/ChordButton.h"
#include "panels/NuboChordComponent_Base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting)
        ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

namespace
{

/** Counts the allocations of one call on this thread. */
template <typename Fn>
long allocationsIn (Fn&& fn)
{
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations;
}

TEST (ProcessBlock, AllocatesNothingWhileAChordFromTheOpenEditorSounds)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<NuboChord2AudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    processor->enableAllBuses();
    processor->setRateAndBufferSizeDetails (48000.0, 256);

    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (8192); // as a host does: room for the block's events made beforehand

    const auto block = [&] {
        audio.clear();
        midi.clear();
        processor->processBlock (audio, midi);
        return midi.getNumEvents();
    };

    // Allocations counted on the thread a call to allocationsIn is made on only.
    EXPECT_EQ (allocationsIn ([] { delete new int (1); }), 1);

    block();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto& ours = dynamic_cast<NuboChord2AudioProcessorEditor&> (*editor);
    auto& panel = *ours.getTopComponent().getPanel (nubo::NuboChordComponent_Top::Mode::defaultMode);
    panel.setChordName ("m7"); // four notes

    auto* cell = panel._getChordButton_B()->getButtonComponents()[1];
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (5.0f, 5.0f);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                                  0.0f, 0.0f, 0.0f, 0.0f, cell, cell, now, at, now, 1, false);
    cell->getRouletButtonInfo()->mouseDown (press);

    int noteOns = 0;
    const auto whileSounding = allocationsIn ([&] {
        for (int i = 0; i < 20; ++i)
            noteOns += block();
    });
    EXPECT_GE (noteOns, 3);
    EXPECT_EQ (whileSounding, 0);

    cell->getRouletButtonInfo()->mouseUp (press);

    int noteOffs = 0;
    const auto releasing = allocationsIn ([&] {
        for (int i = 0; i < 4; ++i)
            noteOffs += block();
    });
    EXPECT_EQ (noteOffs, noteOns);
    EXPECT_EQ (releasing, 0);

    editor.reset();
}

} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
