#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <map>
#include <random>
#include <utility>

namespace nubo::test
{

/**
    Random key presses for the stress tests that play a MIDI keyboard from an audio thread: each
    event toggles a random key of a range (down → note-off, up → note-on), and releaseAll lets go
    of every key still down, so a run that ends with it must leave nothing sounding.
*/
class RandomKeys
{
public:
    /** Keys lowestKey ... lowestKey + keyCount − 1 on channel 1; velocity 0 draws a random one
        (1 ... 127) for every note-on. */
    RandomKeys (unsigned seed, int lowest, int count, int noteOnVelocity = 0)
        : random (seed)
        , lowestKey (lowest)
        , keyCount (count)
        , velocity (noteOnVelocity)
    {
    }

    /** Adds count toggles, event i at sample i × spacing. */
    void addToggles (juce::MidiBuffer& midi, int count, int spacing)
    {
        for (int e = 0; e < count; ++e)
        {
            const int key = lowestKey + (int) (random() % (unsigned) keyCount);
            auto& isDown = down[(size_t) key];

            if (isDown)
                midi.addEvent (juce::MidiMessage::noteOff (1, key), e * spacing);
            else
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) (velocity > 0 ? velocity : 1 + (int) (random() % 127))),
                               e * spacing);

            isDown = ! isDown;
        }
    }

    /** Adds a note-off at samplePosition for every key still down. */
    void releaseAll (juce::MidiBuffer& midi, int samplePosition)
    {
        for (int key = 0; key < 128; ++key)
            if (down[(size_t) key])
                midi.addEvent (juce::MidiMessage::noteOff (1, key), samplePosition);
    }

private:
    std::mt19937 random;
    int lowestKey, keyCount, velocity;
    std::array<bool, 128> down {};
};

/** Note-ons minus note-offs per (channel, note) of every message counted. */
class NoteBalance
{
public:
    /** What a note-off of a note that is not sounding does to its count. */
    enum class UnmatchedNoteOffs
    {
        count, ///< takes one off: the balance goes below zero and shows the extra note-off
        ignore ///< changes nothing, for senders that may repeat the note-offs of a chord already ended
    };

    explicit NoteBalance (UnmatchedNoteOffs unmatched = UnmatchedNoteOffs::count)
        : unmatchedNoteOffs (unmatched)
    {
    }

    void count (const juce::MidiBuffer& midi)
    {
        for (const auto meta : midi)
            count (meta.getMessage());
    }

    void count (const juce::MidiMessage& m)
    {
        if (m.isNoteOn())
        {
            ++balance[{ m.getChannel(), m.getNoteNumber() }];
            ++noteOns;
        }
        else if (m.isNoteOff())
        {
            auto& difference = balance[{ m.getChannel(), m.getNoteNumber() }];

            if (difference > 0 || unmatchedNoteOffs == UnmatchedNoteOffs::count)
                --difference;
        }
    }

    /** The note-ons counted. */
    int noteOnCount() const noexcept { return noteOns; }

    /** The (channel, note) pairs whose ons and offs differ, with the difference: empty when every
        note started was ended. */
    std::map<std::pair<int, int>, int> unbalanced() const
    {
        std::map<std::pair<int, int>, int> result;

        for (const auto& [note, difference] : balance)
            if (difference != 0)
                result[note] = difference;

        return result;
    }

private:
    UnmatchedNoteOffs unmatchedNoteOffs;
    std::map<std::pair<int, int>, int> balance;
    int noteOns = 0;
};

} // namespace nubo::test
