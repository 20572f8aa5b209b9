/*
 * Keeps a bitmask of held MIDI notes for each channel. process and releaseAll update a private
 * array on the audio thread, and publish copies it into the atomic words only when a call changed
 * a bit. read retries around the sequence counter until it holds a copy that no publish
 * overlapped. Snapshot answers every query from that copy alone.
 */
#include "engine/HeldNoteRecorder.h"

#include <thread>

namespace nubo
{

namespace
{
    constexpr size_t wordOf (int channel, int note) noexcept
    {
        // Each channel has two 64-bit words. For channel 3 and note 70: (3 - 1) * 2 + (70 >> 6) =
        // 4 + 1 = word 5, and bitOf gives bit 70 & 63 = 6.
        return (size_t) ((channel - 1) * HeldNoteRecorder::wordsPerChannel + (note >> 6));
    }

    constexpr juce::uint64 bitOf (int note) noexcept
    {
        return juce::uint64 (1) << (note & 63);
    }
} // namespace

//==============================================================================
bool HeldNoteRecorder::Snapshot::isHeld (int channel, int note) const noexcept
{
    // A channel or note outside the range reads as not held, so wordOf never indexes past the 32
    // words.
    if (channel < 1 || channel > numChannels || note < 0 || note > 127)
        return false;

    return (words[wordOf (channel, note)] & bitOf (note)) != 0;
}

bool HeldNoteRecorder::Snapshot::isEmpty() const noexcept
{
    for (auto word : words)
        if (word != 0)
            return false;

    return true;
}

int HeldNoteRecorder::Snapshot::heldNotes (std::array<int, 128>& out) const noexcept
{
    int count = 0;

    // Notes are scanned from 0 upward and each is written once, however many channels hold it. The
    // result is sorted, has no duplicates and never exceeds 128 entries.
    for (int note = 0; note < 128; ++note)
    {
        bool held = false;

        for (int channel = 1; channel <= numChannels && ! held; ++channel)
            held = isHeld (channel, note);

        if (held)
            out[(size_t) count++] = note;
    }

    return count;
}

juce::Array<int> HeldNoteRecorder::Snapshot::heldNotes() const
{
    std::array<int, 128> notes {};
    const int count = heldNotes (notes);
    return juce::Array<int> (notes.data(), count);
}

//==============================================================================
void HeldNoteRecorder::process (const juce::MidiBuffer& midi) noexcept
{
    bool changed = false;

    for (const auto meta : midi)
    {
        // Messages shorter than three bytes have no note number or controller value, so they
        // cannot change what is held.
        if (meta.numBytes < 3)
            continue;

        const auto* raw = meta.data;
        const int status = raw[0] & 0xf0;
        const int channel = (raw[0] & 0x0f) + 1;

        if (status == 0x90 || status == 0x80)
        {
            const int note = raw[1] & 127;
            auto& word = local[wordOf (channel, note)];
            const auto before = word;

            // A note-on with velocity 0 falls through to the clear, the same as a note-off.
            if (status == 0x90 && raw[2] > 0)
                word |= bitOf (note);
            else
                word &= ~bitOf (note);

            // The word is compared with its old value, so a repeated note-on or an off for an
            // unheld note causes no publish.
            changed = changed || word != before;
        }
        else if (status == 0xb0 && (raw[1] == 123 || raw[1] == 120))
        {
            // Controller 123 or 120 clears only the two words of its own channel.
            for (int w = 0; w < wordsPerChannel; ++w)
            {
                auto& word = local[(size_t) ((channel - 1) * wordsPerChannel + w)];
                changed = changed || word != 0;
                word = 0;
            }
        }
    }

    if (changed)
        publish();
}

void HeldNoteRecorder::releaseAll() noexcept
{
    bool changed = false;

    for (auto& word : local)
    {
        changed = changed || word != 0;
        word = 0;
    }

    if (changed)
        publish();
}

void HeldNoteRecorder::publish() noexcept
{
    // Odd while the words change; the fences order the words between the two counter writes.
    const auto start = sequence.load (std::memory_order_relaxed);
    // The counter turns odd before any word is stored. A reader that sees it odd waits, and a
    // reader that saw it even and then sees another value drops its copy.
    sequence.store (start + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    for (size_t i = 0; i < local.size(); ++i)
        shared[i].store (local[i], std::memory_order_relaxed);

    // The counter is even again, 2 above start. The release store makes the word stores visible to
    // a reader that acquires this value.
    sequence.store (start + 2, std::memory_order_release);
}

HeldNoteRecorder::Snapshot HeldNoteRecorder::read() const noexcept
{
    Snapshot copy;

    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);

        // An odd counter means a publish is under way, so the reader yields and tries again
        // instead of copying half-written words.
        if ((before & 1) != 0)
        {
            std::this_thread::yield();
            continue;
        }

        for (size_t i = 0; i < shared.size(); ++i)
            copy.words[i] = shared[i].load (std::memory_order_relaxed);

        // The fence keeps the word loads ahead of the second counter load. An unchanged even
        // counter therefore proves that no publish overlapped the copy.
        std::atomic_thread_fence (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) == before)
        {
            // The even counter the copy matches; a caller compares it with getVersion to learn
            // whether anything changed since.
            copy.version = before;
            return copy;
        }
    }
}

} // namespace nubo
