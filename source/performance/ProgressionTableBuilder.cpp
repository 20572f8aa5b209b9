/*
 * Converts the stored progressions into fixed-size tables for the audio thread and into an export
 * clip, using a PitchChordManager to turn each slot's root, octave, type, inversion and note order
 * into pitches and names. chordTones is the single path from slot to pitches, shared by the
 * playing table, the keyboard table and the clip; chordName names a slot on a copy of the manager.
 * buildTable lays slots end to end in quarter notes and adds a step pattern when asked,
 * buildKeyboardTable maps slots to white keys from 60, and makeClip also composes a title.
 */
#include "performance/ProgressionTableBuilder.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"
#include "performance/StepPattern.h"
#include "theory/ChordGenerator_Base.h"
#include "theory/ChordToneTable.h"

namespace nubo::ProgressionTableBuilder
{

namespace
{
    bool isWhiteKey (int key) noexcept
    {
        // Indexed by pitch class from C at 0; the true entries are C, D, E, F, G, A and B.
        constexpr bool white[12] = { true, false, true, false, true, true, false, true, false, true, false, true };
        return white[pitchClassOf (key)];
    }
} // namespace

juce::String chordTypeName (int chordType)
{
    // An index outside the table falls back to entry 0.
    const auto index = chordType >= 0 && chordType < ChordToneTable::numEntries ? chordType : 0;
    return juce::String (juce::CharPointer_UTF8 (ChordToneTable::getEntry (index).name));
}

juce::String inversionName (int inversion)
{
    static const char* const names[] = { "Normal", "Inversion 1", "Inversion 2", "Inversion 3" };
    // Clamped so any inversion picks one of the four names.
    return names[juce::jlimit (0, 3, inversion)];
}

juce::Array<int> chordTones (PitchChordManager& voice, const ProgressionChord& slot)
{
    if (slot.rest)
        return {};

    const auto limit = static_cast<juce::int64> (ChordGenerator_Base::maxRootMagnitude);
    // Computed in 64 bits so a large octave cannot overflow before clamping; octave 4 and root 0
    // give 48.
    const auto root = static_cast<int> (juce::jlimit (-limit, limit, static_cast<juce::int64> (slot.chord.octave) * 12 + slot.chord.root));
    auto* reorder = voice.getNoteOrderReplaceSelector().getNoteReplaceByTypeString (slot.noteOrder);
    const auto tones = voice.getChordToneChoose (root, chordTypeName (slot.chord.chordType), inversionName (slot.chord.inversion), reorder, false);

    juce::Array<int> pitches;

    // Tones outside 0 … 127 and repeats are dropped, keeping the first occurrence in delivery
    // order.
    for (auto tone : tones)
        if (tone >= 0 && tone <= 127 && ! pitches.contains (tone))
            pitches.add (tone);

    return pitches;
}

juce::String chordName (const PitchChordManager& voice, const ProgressionChord& slot)
{
    if (slot.rest)
        return "Rest";

    PitchChordManager named (voice); // a copy: the voice's own chord stays as it is
    // Cleared on the copy so the setters below reach no listener copied from the voice.
    named.clearAllListners();
    named.setChordRootPitchNum (slot.chord.root);
    named.setOctaveOffset (slot.chord.octave);
    named.setChordName (chordTypeName (slot.chord.chordType));
    named.setChordInvertType (inversionName (slot.chord.inversion), false);
    named.setNoteOrderReplace (slot.noteOrder);
    return named.getFullChordName();
}

ProgressionTable buildTable (const ProgressionSet& set, PitchChordManager& voice, const StepSequencer_Bass* pattern, bool stepMode)
{
    ProgressionTable table;
    const auto shown = juce::jlimit (0, ProgressionSet::numProgressions - 1, set.shown);

    table.letter = shown;
    table.armed = set.armed;
    table.channel = (juce::uint8) juce::jlimit (1, 16, voice.getMidiChannel());
    // Velocity scaled from 0 … 1: 0.5 gives 63.5, rounded to 64; never below 1.
    table.velocity = (juce::uint8) juce::jlimit (1, 127, (int) std::lround (voice.getVelocity() * 127.0f));

    double start = 0.0;

    // The letter on show, or A to D one after another (an empty progression adds nothing).
    for (int letter = set.chained ? 0 : shown; letter <= (set.chained ? ProgressionSet::numProgressions - 1 : shown); ++letter)
    {
        int slotIndex = 0;

        for (const auto& slot : set.progressions[(size_t) letter].chords)
        {
            // Chords beyond the table's capacity are left out; the outer loop then meets the same
            // check on each later letter.
            if (table.numChords >= ProgressionTable::maxChords)
                break;

            auto& chord = table.chords[(size_t) table.numChords++];
            chord.start = start;
            chord.length = slot.length;
            chord.count = 0;
            chord.letter = (juce::uint8) letter;
            // Clamped so the index fits the byte it is stored in.
            chord.slot = (juce::uint8) juce::jmin (255, slotIndex++);

            // Tones beyond maxNotes are dropped from the table.
            for (auto tone : chordTones (voice, slot))
                if (chord.count < ProgressionTable::maxNotes)
                    chord.pitches[(size_t) chord.count++] = (juce::uint8) tone;

            // Rests advance the start too, so the following chords keep their timing.
            start += slot.length;
        }
    }

    table.totalLength = start;

    // The step pattern is used only with steps of positive count and length; otherwise the table
    // stays in chord mode.
    if (stepMode && pattern != nullptr && pattern->getStepCount() > 0 && pattern->getStepLength() > 0.0)
    {
        table.stepMode = true;
        table.stepLength = pattern->getStepLength();
        table.numSteps = juce::jmin (ProgressionTable::maxSteps, pattern->getStepCount());

        for (int i = 0; i < table.numSteps; ++i)
        {
            const auto type = StepPattern::getStepType (*pattern, i);
            auto& step = table.steps[(size_t) i];
            // A "Continue" step ties the previous note, other sounding types play, and every other
            // type rests.
            step.kind = type == "Continue"           ? ProgressionTable::StepKind::tie
                : StepPattern::isSoundingType (type) ? ProgressionTable::StepKind::play
                                                     : ProgressionTable::StepKind::rest;
            step.level = (float) juce::jlimit (0.0, 1.0, StepPattern::getStepLevel (*pattern, i));
        }
    }

    return table;
}

KeyboardChordTable buildKeyboardTable (const ProgressionSet& set, PitchChordManager& voice)
{
    KeyboardChordTable table;
    table.mode = KeyboardChordMode::progression;

    const auto& progression = set.progressions[(size_t) juce::jlimit (0, ProgressionSet::numProgressions - 1, set.shown)];
    const auto channel = (juce::uint8) juce::jlimit (1, 16, voice.getMidiChannel());
    size_t slot = 0;

    // Slots fill the white keys in order: slot 0 on 60, 1 on 62, 2 on 64, 3 on 65; slots beyond
    // key 127 get no key.
    for (int key = 60; key < 128 && slot < progression.chords.size(); ++key)
    {
        if (! isWhiteKey (key))
            continue;

        const auto& chord = progression.chords[slot];
        auto& entry = table.entries[(size_t) key];
        entry.channel = channel;
        entry.root = (juce::uint8) juce::jlimit (0, 127, chord.chord.root);
        entry.degree = (juce::int8) juce::jmin (127, (int) slot); // the slot it plays
        entry.count = 0;

        for (auto tone : chordTones (voice, chord))
            if (entry.count < KeyboardChordTable::maxNotes)
                entry.pitches[(size_t) entry.count++] = (juce::uint8) tone;

        // A rest (or a chord without tones) takes the key and sounds nothing.
        entry.trigger = true;
        ++slot;
    }

    return table;
}

ProgressionClip makeClip (const ProgressionSet& set, int letter, PitchChordManager& voice, double bpm)
{
    ProgressionClip clip;
    clip.bpm = bpm;
    clip.mainKey = voice.getMainKey();
    clip.channel = juce::jlimit (1, 16, voice.getMidiChannel());
    clip.velocity = voice.getVelocity();

    // Any letter outside 0 … 3 takes all four progressions in order.
    const bool all = letter < 0 || letter >= ProgressionSet::numProgressions;
    juce::StringArray names;
    double start = 0.0;

    for (int l = all ? 0 : letter; l <= (all ? ProgressionSet::numProgressions - 1 : letter); ++l)
    {
        for (const auto& slot : set.progressions[(size_t) l].chords)
        {
            ProgressionClip::Chord chord;
            chord.name = chordName (voice, slot);
            chord.start = start;
            chord.length = slot.length;
            chord.pitches = chordTones (voice, slot);
            start += slot.length;

            // Rests are kept in the clip for timing but left out of the title.
            if (! slot.rest)
                names.add (chord.name);

            clip.chords.push_back (std::move (chord));
        }
    }

    clip.title = voice.getMainRootKeyPitchStr() + " major " + (all ? juce::String ("A-D") : progressionLetter (letter));

    if (! names.isEmpty())
        clip.title << " " << names.joinIntoString (utf8Text (u8"–"));

    return clip;
}

} // namespace nubo::ProgressionTableBuilder
