/*
 * Plays a chord progression table as MIDI on the audio thread. Writers publish tables under
 * writerLock into a handover that process takes at the start of each block; process then picks a
 * clock (the host transport while the table is armed and the host plays, a free-running position
 * after start(), or none), and play walks the block from segment to segment, asking segmentAt
 * which chord and step sound at a position and where that ends. Note changes are gathered as
 * 3-byte events within a byte budget taken from the MIDI buffer's capacity, note-offs that do not
 * fit carry over to later blocks, and merge interleaves the events with the host's MIDI. Start and
 * stop requests arrive as counters compared with the last values seen.
 */
#include "engine/ProgressionPlayer.h"

#include <cmath>
#include <cstring>

namespace nubo
{

namespace
{
    // What one event takes in a MidiBuffer's data as merge writes it: a 4-byte sample time and a
    // 2-byte size, so a 3-byte note message costs 9 bytes.
    constexpr int headerBytes = static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16));
    constexpr int noteEventBytes = headerBytes + 3;
    /** Positions closer than this to a boundary count as on it (quarter notes). */
    constexpr double positionTolerance = 1.0e-7;
    /** Keys of the segments: chord index × this + the step that struck it. */
    constexpr int keysPerChord = 1024;
} // namespace

ProgressionPlayer::ProgressionPlayer() = default;

//==============================================================================
void ProgressionPlayer::publish (const ProgressionTable& table)
{
    const std::lock_guard<std::mutex> lock (writerLock); // writers only; the audio thread never takes it
    // The copy getPublishedTable returns; tables.write hands the same table to the audio thread.
    published = table;
    tables.write (table);
}

ProgressionTable ProgressionPlayer::getPublishedTable() const
{
    const std::lock_guard<std::mutex> lock (writerLock);
    return published;
}

void ProgressionPlayer::takeNewestTable() noexcept
{
    // tableChanged makes the next play call look at the sounding notes again, even inside a
    // segment it would otherwise skip.
    if (tables.takeNewest())
        tableChanged = true;
}

//==============================================================================
ProgressionPlayer::Segment ProgressionPlayer::segmentAt (double position, double& nextBoundary) const noexcept
{
    const auto& table = tables.current();
    Segment segment;

    // An empty table, or one without a positive length, gives the default segment and a boundary a
    // billion quarter notes ahead, so play passes through the block once.
    if (table.numChords <= 0 || ! (table.totalLength > 0.0))
    {
        nextBoundary = position + 1.0e9;
        return segment;
    }

    // Every other pass of the loop gets keys of their own, so a chord that ends the loop and
    // starts it again (a progression of one chord) is struck again.
    auto loop = std::floor ((position + positionTolerance) / table.totalLength);
    // With a 4-quarter-note loop, position 9.5 gives loop 2 and p 1.5. The tolerance makes a
    // position a hair before a boundary count as past it.
    auto p = position + positionTolerance - loop * table.totalLength;

    if (p < 0.0 || p >= table.totalLength)
    {
        // Floating-point spill is pulled back into [0, totalLength), so p always falls inside the
        // loop.
        p = juce::jlimit (0.0, std::nextafter (table.totalLength, 0.0), p);
    }

    // pass alternates 0, 1 from loop to loop (loop 2 gives 0, loop 3 gives 1); abs keeps negative
    // loops alternating too.
    const int pass = std::fmod (std::abs (loop), 2.0) >= 1.0 ? 1 : 0;

    // The last chord when p lies past every chord's end.
    int index = table.numChords - 1;

    for (int i = 0; i < table.numChords; ++i)
    {
        const auto& c = table.chords[(size_t) i];

        // Chords are taken in table order; the first whose end lies past p is the one sounding.
        if (p < c.start + c.length)
        {
            index = i;
            break;
        }
    }

    const auto& chord = table.chords[(size_t) index];
    auto boundary = chord.start + chord.length;
    segment.chord = index;

    // A chord with no notes keeps the default key, so nothing sounds, but still bounds the
    // segment.
    if (chord.count > 0)
    {
        if (! table.stepMode || table.numSteps <= 0 || ! (table.stepLength > 0.0))
        {
            // Without steps one key covers the whole chord, distinct per chord and per pass, with
            // step offset 0 so it never equals a key struck by a step.
            segment.key = (pass * ProgressionTable::maxChords + index) * keysPerChord;
        }
        else
        {
            // With stepLength 0.25 and p 0.6 past the chord's start, step is 2 and the segment
            // ends at start + 0.75. The cap at keysPerChord − 2 keeps strike + 1 below
            // keysPerChord, so keys of neighbouring chords never meet.
            const auto step = juce::jlimit (0, keysPerChord - 2, (int) std::floor ((p - chord.start) / table.stepLength));
            boundary = juce::jmin (boundary, chord.start + (step + 1) * table.stepLength);

            // The step that struck what sounds now: ties continue the step before them.
            int strike = step;

            // The pattern repeats every numSteps. With play, tie, tie, step 2 walks back to strike
            // 0; step 0 ends the walk even when it is a tie.
            while (strike > 0 && table.steps[(size_t) (strike % table.numSteps)].kind == ProgressionTable::StepKind::tie)
                --strike;

            const auto& s = table.steps[(size_t) (strike % table.numSteps)];

            // Only a play step sounds; any other kind leaves the default key. Each struck step
            // gets its own key, so play starts its notes afresh.
            if (s.kind == ProgressionTable::StepKind::play)
            {
                segment.key = (pass * ProgressionTable::maxChords + index) * keysPerChord + strike + 1;
                segment.level = s.level;
            }
        }
    }

    // The boundary is turned from loop-relative p back into an absolute position; the added
    // tolerance puts the next lookup inside the following segment.
    nextBoundary = position + (boundary - p) + positionTolerance;
    return segment;
}

bool ProgressionPlayer::soundingMatches (const Segment& segment) const noexcept
{
    // Whether the notes sounding now are exactly what the segment would start, so a new table that
    // keeps the chord does not strike it again. A negative key matches only silence.
    if (segment.key != currentKey)
        return false;

    if (segment.key < 0)
        return soundingCount == 0;

    const auto& table = tables.current();
    const auto& chord = table.chords[(size_t) segment.chord];

    if (chord.count != soundingCount || table.channel != soundingChannel)
        return false;

    // Pitches are compared in order: the same notes in another order count as different.
    return std::memcmp (chord.pitches.data(), sounding.data(), (size_t) soundingCount) == 0;
}

void ProgressionPlayer::addEvent (int time, juce::uint8 status, juce::uint8 data1, juce::uint8 data2) noexcept
{
    if (numEvents >= maxEvents)
        return;

    auto& e = events[(size_t) numEvents++];
    e.time = time;
    e.bytes[0] = status;
    e.bytes[1] = data1;
    e.bytes[2] = data2;
    // Callers check the budget before adding; each event costs the 9 bytes merge will write.
    budget -= noteEventBytes;
}

void ProgressionPlayer::flushPendingOffs (int time) noexcept
{
    const auto deferred = pendingOffCount;
    pendingOffCount = 0;

    for (int i = 0; i < deferred; ++i)
    {
        const auto [status, pitch] = pendingOffs[(size_t) i];

        // Offs that still find no room are moved back to the front of pendingOffs for the next
        // try; writing at pendingOffCount never passes the entry being read.
        if (budget >= noteEventBytes && numEvents < maxEvents)
            addEvent (time, status, pitch, 0);
        else
            pendingOffs[(size_t) pendingOffCount++] = { status, pitch };
    }
}

void ProgressionPlayer::endSounding (int time) noexcept
{
    // The channel the notes were started on, not the table's current one: channel 3 gives status
    // 0x82.
    const auto status = (juce::uint8) (0x80 | ((soundingChannel - 1) & 15));

    for (int i = 0; i < soundingCount; ++i)
    {
        if (budget >= noteEventBytes && numEvents < maxEvents)
            addEvent (time, status, sounding[(size_t) i], 0);
        else if (pendingOffCount < (int) pendingOffs.size())
            pendingOffs[(size_t) pendingOffCount++] = { status, sounding[(size_t) i] };
    }

    soundingCount = 0;
}

void ProgressionPlayer::showPlaying (const Segment& segment) noexcept
{
    if (segment.chord >= 0)
    {
        const auto& where = tables.current().chords[(size_t) segment.chord];
        // Other threads read the letter and slot through getPlayingLetter / getPlayingIndex;
        // without a chord only the index is cleared to −1.
        playingLetter.store (where.letter, std::memory_order_release);
        playingIndex.store (where.slot, std::memory_order_release);
    }
    else
    {
        playingIndex.store (-1, std::memory_order_release);
    }
}

void ProgressionPlayer::startSegment (const Segment& segment, int time) noexcept
{
    // currentKey is set before the room check, so a chord that does not fit is not tried again in
    // its segment.
    currentKey = segment.key;
    const auto& table = tables.current();
    showPlaying (segment);

    if (segment.key < 0)
        return;

    const auto& chord = table.chords[(size_t) segment.chord];

    // A chord starts whole or not at all, so sounding never holds part of one.
    if (chord.count * noteEventBytes > budget || numEvents + chord.count > maxEvents)
        return; // no room: this chord stays silent until the next one

    // Velocity 100 at level 0.5 gives 50; level 0 gives 1, since a note-on with velocity 0 would
    // end the note.
    const auto velocity = (juce::uint8) juce::jlimit (1, 127, (int) std::lround (table.velocity * juce::jlimit (0.0f, 1.0f, segment.level)));
    const auto status = (juce::uint8) (0x90 | ((table.channel - 1) & 15));

    for (int i = 0; i < chord.count; ++i)
    {
        addEvent (time, status, chord.pitches[(size_t) i], velocity);
        sounding[(size_t) i] = chord.pitches[(size_t) i];
    }

    soundingCount = chord.count;
    soundingChannel = table.channel;
}

void ProgressionPlayer::play (double startQn, double samplesPerQn, int numSamples) noexcept
{
    // Most blocks lie inside one segment: nothing to do until the boundary found last time.
    if (! restart && ! tableChanged && boundaryKnown && std::ceil ((knownBoundary - startQn) * samplesPerQn - 1.0e-4) >= numSamples)
        return;

    int s = 0;
    bool first = true;

    while (s < numSamples)
    {
        const auto position = startQn + s / samplesPerQn;
        double next = 0.0;
        const auto segment = segmentAt (position, next);

        // Only the block's first segment can retrigger: after a restart, or when a new table's
        // chord differs from the sounding notes.
        const bool retrigger = first && (restart || (tableChanged && ! soundingMatches (segment)));

        if (retrigger || segment.key != currentKey)
        {
            endSounding (s);
            startSegment (segment, s);
        }
        else if (first && tableChanged)
        {
            showPlaying (segment); // the same notes, perhaps at another place of the new table
        }

        first = false;
        restart = false;
        // Both flags are cleared after the first segment, so later segments of the block change
        // notes only when the key changes.
        tableChanged = false;

        knownBoundary = next;
        boundaryKnown = true;
        const auto nextSample = std::ceil ((next - startQn) * samplesPerQn - 1.0e-4);
        // The sample of the boundary, rounded up; when rounding would not move past s, one sample
        // is skipped so the loop always advances.
        s = nextSample > (double) s ? (int) juce::jmin ((double) numSamples, nextSample) : s + 1;
    }
}

//==============================================================================
void ProgressionPlayer::merge (juce::MidiBuffer& midi, int capacity) noexcept
{
    // Without events of ours the host's MIDI is left as it is.
    if (numEvents == 0)
        return;

    int size = 0;
    // Anything past the smaller of capacity and the scratch storage is dropped by write.
    const auto limit = juce::jmin (capacity, (int) output.size());
    int next = 0;

    const auto write = [&] (int time, const juce::uint8* bytes, int count) {
        if (size + headerBytes + count > limit)
            return;

        auto* d = output.data() + size;
        juce::writeUnaligned<juce::int32> (d, time);
        juce::writeUnaligned<juce::uint16> (d + sizeof (juce::int32), (juce::uint16) count);
        std::memcpy (d + headerBytes, bytes, (size_t) count);
        size += headerBytes + count;
    };

    // Both the host's events and ours are in time order, so one pass interleaves them.
    for (const auto meta : midi)
    {
        // Ours first at the same sample: a chord change ends notes before an incoming note starts.
        while (next < numEvents && events[(size_t) next].time <= meta.samplePosition)
        {
            write (events[(size_t) next].time, events[(size_t) next].bytes, 3);
            ++next;
        }

        write (meta.samplePosition, meta.data, meta.numBytes);
    }

    for (; next < numEvents; ++next)
        write (events[(size_t) next].time, events[(size_t) next].bytes, 3);

    midi.data.clearQuick();
    midi.data.addArray (output.data(), size); // within the storage the buffer has
    numEvents = 0;
}

void ProgressionPlayer::process (juce::MidiBuffer& midi, const Transport& transport, int capacity) noexcept
{
    takeNewestTable();
    numEvents = 0;
    // The budget is what is left of capacity after the bytes the host's MIDI already takes.
    budget = capacity - (int) midi.data.size();

    // Note-offs that did not fit last time go first.
    flushPendingOffs (0);

    const auto starts = startRequests.load (std::memory_order_acquire);
    const auto stops = stopRequests.load (std::memory_order_acquire);

    // A stop and a start in the same block end running. A start also restarts the free position at
    // 0; restart is set here only when the free clock already runs, since otherwise the clock
    // change below sets it.
    if (stops != stopsSeen)
    {
        stopsSeen = stops;
        running.store (false, std::memory_order_release);
    }

    if (starts != startsSeen)
    {
        startsSeen = starts;
        running.store (true, std::memory_order_release);
        freePosition = 0.0;

        if (clock == Clock::free)
            restart = true;
    }

    const auto& table = tables.current();

    // Any change of clock restarts, so the chord at the new position is struck fresh.
    const bool hostSync = table.armed && transport.hostPlaying && table.numChords > 0;
    const auto wanted = hostSync ? Clock::host : (running.load (std::memory_order_relaxed) ? Clock::free : Clock::none);

    if (wanted != clock)
    {
        clock = wanted;
        restart = true;
    }

    const auto bpm = transport.bpm > 0.0 ? transport.bpm : 120.0;
    const auto sampleRate = transport.sampleRate > 0.0 ? transport.sampleRate : 48000.0;
    // At 48000 Hz and 120 bpm this gives 24000 samples per quarter note; missing values fall back
    // to 120 bpm and 48000 Hz.
    const auto samplesPerQn = sampleRate * 60.0 / juce::jlimit (1.0, 10000.0, bpm);
    const auto numSamples = juce::jmax (0, transport.numSamples);

    if (clock == Clock::host)
    {
        const auto ppq = std::isfinite (transport.ppqPosition) ? transport.ppqPosition : 0.0;

        // A position more than two samples from where the last block ended means the transport
        // moved.
        if (std::abs (ppq - expectedPpq) > 2.0 / samplesPerQn)
            restart = true; // the transport jumped or looped

        play (ppq, samplesPerQn, numSamples);
        expectedPpq = ppq + numSamples / samplesPerQn;
    }
    else if (clock == Clock::free)
    {
        play (freePosition, samplesPerQn, numSamples);
        freePosition += numSamples / samplesPerQn;
    }
    else
    {
        // Without a clock every note ends and the key is forgotten, so the next clock strikes its
        // chord afresh.
        endSounding (0);
        currentKey = -1;
        tableChanged = false;
        playingIndex.store (-1, std::memory_order_release);
    }

    merge (midi, capacity);
}

void ProgressionPlayer::endAllNotes (juce::MidiBuffer& midi, int sample, int capacity) noexcept
{
    numEvents = 0;
    budget = capacity - (int) midi.data.size();

    flushPendingOffs (sample);
    endSounding (sample);
    currentKey = -1;
    // Set so that once bypass ends, the chord at the position then reached is struck again.
    restart = true;
    playingIndex.store (-1, std::memory_order_release);
    merge (midi, capacity);
}

} // namespace nubo
