#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace nubo
{

/**
    Which notes are held on each MIDI channel, recorded on the audio thread from the incoming
    MIDI and read on any other thread.

    The audio thread reads the block's MIDI without changing it: a note-on with a velocity above
    0 holds its note, a note-off or a note-on of velocity 0 releases it, and "all notes off"
    (controller 123) or "all sound off" (120) releases every note of its channel. When a block
    changed what is held, the new record is published under a sequence lock: 32 atomic words and
    a counter, so the writer never waits and never allocates, and a reader retries until it has
    a copy no write overlapped. The counter also tells a reader whether anything changed since
    it last looked.
*/
class HeldNoteRecorder final
{
public:
    static constexpr int numChannels = 16;
    static constexpr int wordsPerChannel = 2;

    /** Bit n of word n / 64 of a channel: note n is held. */
    struct Snapshot
    {
        std::array<juce::uint64, numChannels * wordsPerChannel> words {};
        /** The publication the copy came from (even; 0 before any). */
        juce::uint32 version = 0;

        bool isHeld (int channel, int note) const noexcept;
        bool isEmpty() const noexcept;
        /** The held notes of every channel, each once, from low to high; returns their count. */
        int heldNotes (std::array<int, 128>& out) const noexcept;
        juce::Array<int> heldNotes() const;
    };

    HeldNoteRecorder() = default;

    /** Audio thread: records the note messages of the block (the buffer is left as it is). */
    void process (const juce::MidiBuffer& midi) noexcept;
    /** Audio thread: forgets every held note (e.g. when the input is reset). */
    void releaseAll() noexcept;

    /** Any thread: the publication counter, which grows by 2 with every change. */
    juce::uint32 getVersion() const noexcept { return sequence.load (std::memory_order_acquire); }
    /** Any thread but the writer: a consistent copy of the record. */
    Snapshot read() const noexcept;

private:
    void publish() noexcept;

    // The writer's own record (audio thread only) and the published copy.
    std::array<juce::uint64, numChannels * wordsPerChannel> local {};
    std::array<std::atomic<juce::uint64>, numChannels * wordsPerChannel> shared {};
    std::atomic<juce::uint32> sequence { 0 };

    JUCE_DECLARE_NON_COPYABLE (HeldNoteRecorder)
};

} // namespace nubo
