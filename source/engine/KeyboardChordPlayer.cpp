/*
 * Rewrites each audio block's MIDI so that trigger keys sound as chords. Tables published under
 * writerLock reach the audio thread through the triple buffer, and each block starts by taking the
 * newest. The block is rebuilt in the fixed output array with writeEvent. held records which
 * pitches each input key started, and soundingCount records how many chords hold each output
 * channel and pitch. Every note-on or note-off is paid for from a byte budget computed before
 * anything is written. Note-offs that do not fit set pendingOff and go out first in the next block
 * through releasePendingChords. At the end the rebuilt bytes replace the buffer's contents.
 */
#include "engine/KeyboardChordPlayer.h"

namespace nubo
{

namespace
{
    // A MidiBuffer event header is a 4-byte time stamp followed by a 2-byte size, so one 3-byte
    // note message takes 9 bytes.
    constexpr int headerBytes = static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16));
    constexpr int noteEventBytes = headerBytes + 3;

    int slotOf (int channel, int number) noexcept
    {
        // The channel is clamped to 1…16 and the number masked to 0…127, giving an index 0…2047
        // into the 16 × 128 arrays. Channel 2, note 60 gives 128 + 60 = 188.
        return (juce::jlimit (1, 16, channel) - 1) * 128 + (number & 127);
    }
} // namespace

KeyboardChordPlayer::KeyboardChordPlayer() = default;

//==============================================================================
bool KeyboardChordPlayer::publish (const KeyboardChordTable& table, juce::uint64 generation)
{
    const std::lock_guard<std::mutex> lock (writerLock); // writers only; the audio thread never takes it

    // Equal generations pass this check, so republishing from the same set-up replaces the table.
    if (generation < publishedGeneration)
        return false; // built from an older set-up than the table in place

    publishedGeneration = generation;
    // The copy is kept under the same lock so that getPublishedTable can return it without
    // touching the triple buffer.
    published = table;
    tables.write (table);
    return true;
}

KeyboardChordTable KeyboardChordPlayer::getPublishedTable() const
{
    const std::lock_guard<std::mutex> lock (writerLock);
    return published;
}

void KeyboardChordPlayer::takeNewestTable() noexcept
{
    tables.takeNewest();
}

int KeyboardChordPlayer::getSoundingNoteCount() const noexcept
{
    int total = 0;

    // Counts distinct sounding channel and pitch pairs, not chord references: a pitch held by
    // three chords counts once.
    for (auto count : soundingCount)
        total += count > 0 ? 1 : 0;

    return total;
}

//==============================================================================
bool KeyboardChordPlayer::needsProcessing (const juce::MidiBuffer& midi) const noexcept
{
    // Note-offs still owed must go out even in a block with no MIDI.
    if (pendingOffs > 0)
        return true;

    if (midi.isEmpty())
        return false;

    // In a pass-through mode with no active key, the events would leave unchanged, so the block is
    // left alone. Active keys still need processing, so their chords end whatever the mode is now.
    return playsChords (tables.current().mode) || activeKeys > 0;
}

bool KeyboardChordPlayer::writeEvent (const juce::uint8* bytes, int size, int time) noexcept
{
    // Writes nothing when the event would run past the fixed output array.
    if (outputSize + headerBytes + size > maxOutput)
        return false;

    auto* d = output.data() + outputSize;
    // This is the same layout as a MidiBuffer's storage, so output can later be copied into the
    // buffer byte for byte.
    juce::writeUnaligned<juce::int32> (d, time);
    d += sizeof (juce::int32);
    juce::writeUnaligned<juce::uint16> (d, static_cast<juce::uint16> (size));
    d += sizeof (juce::uint16);
    std::memcpy (d, bytes, (size_t) size);
    outputSize += headerBytes + size;
    return true;
}

int KeyboardChordPlayer::offBytes (const Held& h, const std::array<juce::uint8, 16 * 128>& counts) noexcept
{
    int bytes = 0;

    // Only pitches whose count is exactly 1 send a note-off on release; a pitch shared with
    // another chord costs nothing.
    for (int i = 0; i < h.count; ++i)
        if (counts[(size_t) slotOf (h.channel, h.pitches[(size_t) i])] == 1)
            bytes += noteEventBytes;

    return bytes;
}

bool KeyboardChordPlayer::releaseChord (Held& h, int time, int& budget) noexcept
{
    const int needed = offBytes (h, soundingCount);

    // A chord is never released in part. Either all of its note-offs fit, or it stays active and
    // is marked pendingOff, which raises pendingOffs only once per chord.
    if (needed > budget)
    {
        if (! h.pendingOff)
        {
            h.pendingOff = true;
            ++pendingOffs;
        }

        return false;
    }

    for (int i = 0; i < h.count; ++i)
    {
        auto& count = soundingCount[(size_t) slotOf (h.channel, h.pitches[(size_t) i])];

        if (count == 0)
            continue;

        // The note-off goes out only when this chord was the last one holding the pitch.
        if (--count == 0)
        {
            const juce::uint8 off[] = { (juce::uint8) (0x80 | (h.channel - 1)), h.pitches[(size_t) i], 0 };
            writeEvent (off, 3, time);
        }
    }

    budget -= needed;

    if (h.pendingOff)
        --pendingOffs;

    // The chord is over; a press waiting for it and a swallowed release stay.
    h.active = false;
    h.pendingOff = false;
    h.count = 0;
    // activeKeys counts the chords of all keys, so ending one chord lowers it by exactly one.
    --activeKeys;
    return true;
}

void KeyboardChordPlayer::releasePendingChords (int& budget) noexcept
{
    const auto& table = tables.current();

    // The loop stops as soon as pendingOffs reaches 0, because releaseChord lowers it for each
    // owed chord it ends.
    for (size_t slot = 0; slot < held.size() && pendingOffs > 0; ++slot)
    {
        auto& h = held[slot];

        // Skips chords that owe nothing, chords whose note-offs still do not fit, and released
        // chords with no new press waiting.
        if (! h.active || ! h.pendingOff || ! releaseChord (h, 0, budget) || ! h.waiting)
            continue;

        // The key was pressed again after its release: that press plays now, after the note-offs.
        h.waiting = false;
        // The slot index is the input key's, (channel - 1) * 128 + key, so slot 188 gives channel
        // 2 and key 60.
        const int channel = (int) slot / 128 + 1;
        const int key = (int) slot % 128;

        // The waiting press uses the table in force now, not the one its earlier chord came from.
        // A key that no longer triggers passes its note-on through at time 0.
        if (table.mode != KeyboardChordMode::off && table.entries[(size_t) key].trigger)
        {
            // With no room, swallowed makes the key's later note-off be consumed instead of
            // passing through without a matching note-on.
            if (! startChord (channel, key, h.waitingVelocity, 0, budget))
                h.swallowed = true;
        }
        else if (budget >= noteEventBytes)
        {
            const juce::uint8 on[] = { (juce::uint8) (0x90 | (channel - 1)), (juce::uint8) key, h.waitingVelocity };
            writeEvent (on, 3, 0);
            budget -= noteEventBytes;
        }
        else
        {
            h.swallowed = true;
        }
    }
}

void KeyboardChordPlayer::endChordsForPanic (int channel, int time, int& budget) noexcept
{
    for (size_t slot = 0; slot < held.size() && activeKeys > 0; ++slot)
    {
        auto& h = held[slot];

        // A chord ends if its key came in on the panic channel or its notes sound on that channel,
        // since an entry may send to another channel.
        if (! h.active || ((int) slot / 128 + 1 != channel && h.channel != channel))
            continue;

        h.waiting = false;
        h.swallowed = true; // the key's own release later finds nothing to end
        // When its note-offs do not fit, the chord becomes pendingOff and ends at the start of a
        // later block.
        releaseChord (h, time, budget);
    }
}

bool KeyboardChordPlayer::startChord (int inputChannel, int key, juce::uint8 velocity, int time, int& budget) noexcept
{
    const auto& entry = tables.current().entries[(size_t) (key & 127)];
    int needed = 0;

    // Only pitches not yet sounding on the entry's channel need a note-on, so the cost is 9 bytes
    // per new pitch.
    for (int i = 0; i < entry.count; ++i)
        if (soundingCount[(size_t) slotOf (entry.channel, entry.pitches[(size_t) i])] == 0)
            needed += noteEventBytes;

    if (needed > budget)
        return false; // not started: its note-off will find nothing to release

    // The slot is keyed by input channel and key, so the note-off from the same key finds it.
    // h.channel is the output channel where the pitches sound.
    auto& h = held[(size_t) slotOf (inputChannel, key)];
    h.active = true;
    h.pendingOff = false;
    h.swallowed = false;
    h.waiting = false;
    h.channel = entry.channel;
    h.count = 0;

    for (int i = 0; i < entry.count; ++i)
    {
        const auto pitch = entry.pitches[(size_t) i];
        auto& count = soundingCount[(size_t) slotOf (entry.channel, pitch)];

        // A pitch this chord already holds counts once.
        bool repeated = false;
        for (int k = 0; k < h.count; ++k)
            repeated = repeated || h.pitches[(size_t) k] == pitch;

        // A pitch already in this chord, or one whose count would overflow the 8-bit counter, is
        // not recorded, so this chord's release never lowers it.
        if (repeated || count == 255)
            continue;

        // Only the first chord to hold a pitch sends its note-on; later chords only raise the
        // count.
        if (count++ == 0)
        {
            const juce::uint8 on[] = { (juce::uint8) (0x90 | (entry.channel - 1)), pitch, velocity };
            writeEvent (on, 3, time);
        }

        h.pitches[(size_t) h.count++] = pitch;
    }

    budget -= needed;
    ++activeKeys;
    // Stored with release order for the editor. playedCount rises with every chord, so a new chord
    // shows even when its key, root and degree repeat the last one.
    lastKey.store (key, std::memory_order_release);
    lastRoot.store (entry.root, std::memory_order_release);
    lastDegree.store (entry.degree, std::memory_order_release);
    playedCount.fetch_add (1, std::memory_order_acq_rel);
    return true;
}

void KeyboardChordPlayer::endAllChords (juce::MidiBuffer& midi, int knownCapacity) noexcept
{
    takeNewestTable();

    // Once a bypassed block has ended every chord, later bypassed blocks leave the buffer
    // untouched.
    if (keysForgotten && activeKeys == 0)
        return;

    // The budget is the room for note-offs: the known storage less the events already in the
    // buffer, which are copied in behind them.
    int budget = juce::jmin (knownCapacity, maxOutput) - static_cast<int> (midi.data.size());
    outputSize = 0;

    for (auto& h : held)
    {
        // Waiting presses and releases still to be swallowed are cleared, so every key starts
        // fresh after the bypass.
        h.waiting = false;
        h.swallowed = false;

        if (h.active)
            releaseChord (h, 0, budget); // kept for the next block when there is no room
    }

    // Set true only when every chord's note-offs went out; otherwise the next bypassed block tries
    // again.
    keysForgotten = activeKeys == 0;

    // No note-off was written, so the buffer stays as it is.
    if (outputSize == 0)
        return;

    // The block's events go in behind the note-offs, so the chords end at time 0, ahead of them.
    for (const auto meta : midi)
        writeEvent (meta.data, meta.numBytes, meta.samplePosition);

    midi.data.clearQuick();
    midi.data.addArray (output.data(), outputSize); // within the storage the buffer has
}

void KeyboardChordPlayer::process (juce::MidiBuffer& midi, int knownCapacity) noexcept
{
    takeNewestTable();
    // Cleared in every normal block, so the next bypassed block runs its clean-up once again.
    keysForgotten = false;

    if (! needsProcessing (midi))
        return;

    const auto& table = tables.current();
    const bool playing = playsChords (table.mode);

    // Room for the chords: the buffer's storage less every incoming event (an upper bound of what
    // passes through).
    int budget = juce::jmin (knownCapacity, maxOutput) - static_cast<int> (midi.data.size());
    outputSize = 0;

    // Note-offs that did not fit last time go first.
    if (pendingOffs > 0)
        releasePendingChords (budget);

    for (const auto meta : midi)
    {
        const auto* raw = meta.data;
        const int time = meta.samplePosition;
        // A zero-byte event has no status byte; 0 matches no case below, so the event is copied
        // through.
        const int status = meta.numBytes > 0 ? raw[0] & 0xf0 : 0;

        if (meta.numBytes >= 3 && (status == 0x90 || status == 0x80))
        {
            const int channel = (raw[0] & 0x0f) + 1;
            const int key = raw[1] & 127;
            const bool isOn = status == 0x90 && raw[2] > 0;
            auto& h = held[(size_t) slotOf (channel, key)];

            if (h.active)
            {
                // What this key started ends here, whatever the table says now.
                if (! releaseChord (h, time, budget))
                {
                    // Its note-offs wait for the next block: so does a new press of the key
                    // (a release in between cancels it).
                    h.waiting = isOn;
                    // The velocity is also stored for a release. Only waiting decides whether a
                    // press is replayed, and a release in the same state sets waiting back to
                    // false.
                    h.waitingVelocity = raw[2];
                    continue;
                }

                // A release ends here: its note-off is consumed and the chord's note-offs take its
                // place.
                if (! isOn)
                    continue;
            }
            else if (! isOn && h.swallowed)
            {
                h.swallowed = false; // the release of a chord there was no room for
                continue;
            }

            // A trigger note-on is always consumed. Its chord's note-ons replace it or, with no
            // room, it is swallowed together with its coming note-off.
            if (isOn && playing && table.entries[(size_t) key].trigger)
            {
                if (! startChord (channel, key, raw[2], time, budget))
                    h.swallowed = true;

                continue;
            }
        }

        // The chords on that channel end before the controller passes through, so their note-offs
        // come just ahead of it at the same time.
        if (meta.numBytes >= 3 && status == 0xb0 && (raw[1] == 123 || raw[1] == 120) && activeKeys > 0)
            endChordsForPanic ((raw[0] & 0x0f) + 1, time, budget);

        // Everything not consumed above goes out unchanged; the budget already set aside room for
        // these bytes.
        writeEvent (raw, meta.numBytes, time);
    }

    midi.data.clearQuick();
    midi.data.addArray (output.data(), outputSize); // within the storage the buffer has
}

} // namespace nubo
