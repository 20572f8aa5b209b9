#pragma once

#include "engine/TripleBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <mutex>

namespace nubo
{

/** How keys arriving from a MIDI keyboard are played. */
enum class KeyboardChordMode : int
{
    /** Incoming MIDI passes through unchanged. */
    off = 0,
    /** Each key plays the current chord type with that key as its root. */
    chordPerKey = 1,
    /** The white keys play the key's diatonic chords on degrees I to VII; black keys pass through. */
    scaleDegrees = 2,
    /** The white keys from C3 upwards play the chords of the progression on show, first to last;
        other keys pass through (a played chord's "degree" is its slot in the progression). */
    progression = 3,
    /** Incoming MIDI passes through unchanged and the held notes are named as a chord. */
    listen = 4
};

/** Whether keys of this mode become chords (the other modes pass every key through). */
constexpr bool playsChords (KeyboardChordMode mode) noexcept
{
    return mode == KeyboardChordMode::chordPerKey || mode == KeyboardChordMode::scaleDegrees
        || mode == KeyboardChordMode::progression;
}

/** The chord every key (note number) plays: computed on the message thread, read by the audio thread. */
struct KeyboardChordTable
{
    static constexpr int maxNotes = 16;

    struct Entry
    {
        /** Whether the key plays a chord; other keys pass through. */
        bool trigger = false;
        juce::uint8 channel = 1;
        juce::uint8 count = 0;
        /** The chord's root pitch and, in the degree mode, its degree 0 … 6 (−1 otherwise). */
        juce::int8 degree = -1;
        juce::uint8 root = 0;
        std::array<juce::uint8, maxNotes> pitches {};
    };

    KeyboardChordMode mode = KeyboardChordMode::off;
    std::array<Entry, 128> entries {};
};

/**
    Plays chords from the keys of a MIDI keyboard, inside the audio block.

    The message thread publishes a table of the chord of every key; the audio thread takes the
    newest one at the start of a block (a triple buffer: neither side ever waits). In the block,
    a trigger key's note-on is replaced by its chord's note-ons at the same sample and its
    note-off by the note-offs of exactly the notes that key started, whatever the table says by
    then. A pitch held by several chords sounds until the last of them is released. Everything
    else passes through unchanged and in order; a host's all-notes-off or all-sound-off (CC 123 or
    120) ends the chords of that channel before it passes through. All storage is fixed: nothing is allocated on
    the audio thread, and the rewritten block never needs more room than the host's buffer has
    (a chord that would not fit is not started; note-offs that would not fit go out at the start
    of the next block).
*/
class KeyboardChordPlayer final
{
public:
    KeyboardChordPlayer();

    /** Message thread (any non-audio thread): hands a new table to the audio thread. The
        generation orders tables built on different threads: a table older than the one published
        last is dropped (returns false). Equal generations replace each other. */
    bool publish (const KeyboardChordTable& table, juce::uint64 generation);
    /** The table published last (message thread). */
    KeyboardChordTable getPublishedTable() const;

    /** Audio thread: rewrites the block's MIDI. knownCapacity is the storage in bytes the
        buffer is known to have. */
    void process (juce::MidiBuffer& midi, int knownCapacity) noexcept;

    /** Audio thread, while the processor is bypassed: ends every chord the keys started (their
        note-offs go ahead of the block's events, what does not fit in the next block) and forgets
        every key, so that playing on after the bypass starts from a clean state. The block's own
        events pass through unchanged: no key starts a chord. */
    void endAllChords (juce::MidiBuffer& midi, int knownCapacity) noexcept;

    /** What started the last chord: its key (−1 before any), root pitch and degree (−1 outside
        the degree mode), and a count of chords started; the editor follows what is played by
        reading them. */
    int getLastPlayedKey() const noexcept { return lastKey.load (std::memory_order_acquire); }
    int getLastPlayedRoot() const noexcept { return lastRoot.load (std::memory_order_acquire); }
    int getLastPlayedDegree() const noexcept { return lastDegree.load (std::memory_order_acquire); }
    juce::uint32 getPlayedChordCount() const noexcept { return playedCount.load (std::memory_order_acquire); }

    /** Audio thread: the number of notes sounding because of held keys (for tests). */
    int getSoundingNoteCount() const noexcept;

private:
    struct Held
    {
        bool active = false;
        bool pendingOff = false;
        /** A note-on consumed without a chord (no room, or its chord was ended by a host's
            all-notes-off): its note-off is consumed too. */
        bool swallowed = false;
        /** The key was pressed again while the note-offs of its chord could not go out yet: the
            new press waits for them, at the start of the next block. */
        bool waiting = false;
        juce::uint8 waitingVelocity = 0;
        juce::uint8 channel = 1;
        juce::uint8 count = 0;
        std::array<juce::uint8, KeyboardChordTable::maxNotes> pitches {};
    };

    static constexpr int maxOutput = 1 << 16;

    void takeNewestTable() noexcept;
    bool needsProcessing (const juce::MidiBuffer& midi) const noexcept;
    bool writeEvent (const juce::uint8* bytes, int size, int time) noexcept;
    bool startChord (int inputChannel, int key, juce::uint8 velocity, int time, int& budget) noexcept;
    bool releaseChord (Held& held, int time, int& budget) noexcept;
    /** At the start of a block: the note-offs still owed, then the presses that waited for them. */
    void releasePendingChords (int& budget) noexcept;
    /** A host's all-notes-off or all-sound-off on a channel: ends the chords of the keys on that
        channel and the chords sounding on it. */
    void endChordsForPanic (int channel, int time, int& budget) noexcept;
    static int offBytes (const Held& held, const std::array<juce::uint8, 16 * 128>& counts) noexcept;

    TripleBuffer<KeyboardChordTable> tables;
    mutable std::mutex writerLock; // serialises the writers of tables
    KeyboardChordTable published;
    juce::uint64 publishedGeneration = 0;

    std::array<Held, 16 * 128> held {};
    std::array<juce::uint8, 16 * 128> soundingCount {};
    int activeKeys = 0;
    int pendingOffs = 0;
    /** Whether every key has been forgotten since the last block that was not bypassed. */
    bool keysForgotten = false;

    std::array<juce::uint8, maxOutput> output {};
    int outputSize = 0;

    std::atomic<int> lastKey { -1 };
    std::atomic<int> lastRoot { -1 };
    std::atomic<int> lastDegree { -1 };
    std::atomic<juce::uint32> playedCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (KeyboardChordPlayer)
};

} // namespace nubo
