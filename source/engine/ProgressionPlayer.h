#pragma once

#include "engine/TripleBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <mutex>

namespace nubo
{

/** A progression as the audio thread plays it: computed on the message thread, read by the audio
    thread. Positions and lengths are in quarter notes. */
struct ProgressionTable
{
    /** Four progressions of 32 chords one after another. */
    static constexpr int maxChords = 128;
    static constexpr int maxNotes = 16;
    static constexpr int maxSteps = 32;

    struct Chord
    {
        double start = 0.0;
        double length = 4.0;
        /** A rest, or a chord without tones: sounds nothing. */
        juce::uint8 count = 0;
        /** The progression (0 … 3) and the place in it (0 … 31) the chord comes from, for the
            lit cell. */
        juce::uint8 letter = 0;
        juce::uint8 slot = 0;
        std::array<juce::uint8, maxNotes> pitches {};
    };

    enum class StepKind : juce::uint8
    {
        rest = 0,
        play = 1,
        /** Continues whatever the step before does. */
        tie = 2
    };

    struct Step
    {
        StepKind kind = StepKind::rest;
        /** Velocity factor, 0 … 1. */
        float level = 1.0f;
    };

    /** The progression (0 … 3) on show; with A → D in a row the chords carry their own letters. */
    int letter = 0;
    int numChords = 0;
    double totalLength = 0.0;
    /** Plays in time with the host's transport while it runs. */
    bool armed = false;
    juce::uint8 channel = 1;
    juce::uint8 velocity = 100;
    std::array<Chord, maxChords> chords {};

    /** With step mode on, every chord plays the steps from its start, looping inside the chord. */
    bool stepMode = false;
    int numSteps = 0;
    double stepLength = 0.5;
    std::array<Step, maxSteps> steps {};
};

/**
    Plays a progression on the audio thread, sample-accurately, in one of two ways:

    - in time with the host: while the table is armed and the host's transport plays, chord i
      sounds from its start to its end measured in quarter notes from the song's start (the play
      head's PPQ position), looping over the progression's total length. A jump or a loop of the
      transport lands on the chord of the new position at once; a stop ends every note.
    - free-running: after start() (and while the host's transport does not play an armed table)
      the progression runs from its first chord at the tempo given (120 bpm when there is none),
      looping, until stop().

    Public API:
    - publish (table) (message thread, any non-audio thread): hands over a new table through a
      triple buffer; neither side waits. Notes sounding when it arrives keep sounding when the
      chord at the position plays the same notes, otherwise they end and the new chord starts at
      the first sample of the next block;
    - start(), stop(), isRunning() (any thread): the free-running playback;
    - getPlayingLetter(), getPlayingIndex() (any thread): the progression and the place in it of
      the chord sounding now (index −1: none), for a lit cell; with A → D in a row the letter
      changes from chord to chord;
    - process (midi, transport, capacity) (audio thread): merges the block's notes into midi in
      time order, writing no more than capacity bytes in all;
    - endAllNotes (midi, sample, capacity) (audio thread): note-offs for every sounding note at
      sample, and a clean restart of whatever plays next (bypass, reset).

    Only one chord sounds at a time, so at most maxNotes notes; all storage is fixed and the
    audio-thread calls never allocate, lock or wait. A chord whose note-ons do not fit into the
    buffer is not started; note-offs that do not fit go out at the start of the next block.
*/
class ProgressionPlayer final
{
public:
    /** What the audio thread knows about the host's transport for one block. */
    struct Transport
    {
        int numSamples = 0;
        double sampleRate = 48000.0;
        /** 0 or less: none given (120 is played). */
        double bpm = 0.0;
        bool hostPlaying = false;
        /** The play head's PPQ position at the block's first sample (only read while playing). */
        double ppqPosition = 0.0;
    };

    ProgressionPlayer();

    void publish (const ProgressionTable& table);
    ProgressionTable getPublishedTable() const;

    void start() noexcept { startRequests.fetch_add (1, std::memory_order_acq_rel); }
    void stop() noexcept { stopRequests.fetch_add (1, std::memory_order_acq_rel); }
    bool isRunning() const noexcept { return running.load (std::memory_order_acquire); }

    int getPlayingLetter() const noexcept { return playingLetter.load (std::memory_order_acquire); }
    int getPlayingIndex() const noexcept { return playingIndex.load (std::memory_order_acquire); }

    void process (juce::MidiBuffer& midi, const Transport& transport, int capacity) noexcept;
    void endAllNotes (juce::MidiBuffer& midi, int sample, int capacity) noexcept;

    /** Audio thread: the number of notes sounding now (for tests). */
    int getSoundingNoteCount() const noexcept { return soundingCount; }

private:
    struct Event
    {
        int time;
        juce::uint8 bytes[3];
    };

    /** What sounds at a position: a chord and the step that struck it, or silence (−1). */
    struct Segment
    {
        int key = -1;
        int chord = -1;
        float level = 1.0f;
    };

    static constexpr int maxEvents = 512;

    void takeNewestTable() noexcept;
    Segment segmentAt (double position, double& nextBoundary) const noexcept;
    void endSounding (int time) noexcept;
    void flushPendingOffs (int time) noexcept;
    void startSegment (const Segment& segment, int time) noexcept;
    /** Publishes the letter and place of segment's chord (index −1 for none). */
    void showPlaying (const Segment& segment) noexcept;
    bool soundingMatches (const Segment& segment) const noexcept;
    void addEvent (int time, juce::uint8 status, juce::uint8 data1, juce::uint8 data2) noexcept;
    void merge (juce::MidiBuffer& midi, int capacity) noexcept;
    void play (double startQn, double samplesPerQn, int numSamples) noexcept;

    TripleBuffer<ProgressionTable> tables;
    mutable std::mutex writerLock; // serialises the writers of tables
    ProgressionTable published;

    std::atomic<juce::uint32> startRequests { 0 }, stopRequests { 0 };
    juce::uint32 startsSeen = 0, stopsSeen = 0;
    std::atomic<bool> running { false };
    std::atomic<int> playingLetter { 0 };
    std::atomic<int> playingIndex { -1 };

    // Audio thread only.
    enum class Clock
    {
        none,
        host,
        free
    };
    Clock clock = Clock::none;
    double freePosition = 0.0;
    double expectedPpq = 0.0;
    bool restart = true;
    bool tableChanged = false;
    /** Where the segment found last changes, on the clock in use. */
    double knownBoundary = 0.0;
    bool boundaryKnown = false;
    int currentKey = -1;
    juce::uint8 soundingChannel = 1;
    int soundingCount = 0;
    std::array<juce::uint8, ProgressionTable::maxNotes> sounding {};
    int budget = 0;
    /** Note-offs that did not fit into the buffer: status byte and pitch. */
    std::array<std::pair<juce::uint8, juce::uint8>, ProgressionTable::maxNotes * 4> pendingOffs {};
    int pendingOffCount = 0;

    std::array<Event, maxEvents> events {};
    int numEvents = 0;
    std::array<juce::uint8, 1 << 16> output {};

    JUCE_DECLARE_NON_COPYABLE (ProgressionPlayer)
};

} // namespace nubo
