/*
 * Builds a table of 128 entries, one per MIDI key, giving the channel, root, degree and pitches
 * each key triggers under the chord state's current settings. Off returns the table untouched. In
 * chord-per-key mode every key roots the state's chord at itself. In scale-degree mode each white
 * key stands for a degree of the main key and plays that degree's diatonic chord, preferring one
 * with as many tones as the current chord. Tones are built near the middle of the range, shifted
 * to the root, then kept only if inside 0 … 127, not repeated and within maxNotes.
 */
#include "performance/KeyboardChordTableBuilder.h"

#include "common/ValueLimits.h"
#include "theory/ChordGenerator.h"
#include "theory/ChordToneTable.h"

namespace nubo
{

namespace
{
    // Semitone offsets of the seven major-scale degrees from the tonic.
    constexpr int majorSteps[7] = { 0, 2, 4, 5, 7, 9, 11 };

    /** The degree (0 … 6) a white key stands for, or −1 for a black key. */
    int degreeOfKey (int key) noexcept
    {
        // A key of pitch class 4 gives degree 2; pitch class 1 matches no offset and gives −1.
        const int pc = pitchClassOf (key);

        for (int d = 0; d < 7; ++d)
            if (majorSteps[d] == pc)
                return d;

        return -1;
    }

    int toneCountOf (const juce::String& chordName)
    {
        const auto* entry = ChordToneTable::find (chordName);
        // An unknown chord name counts as having no tones.
        return entry != nullptr ? entry->numTones : 0;
    }

    /** The chord at root, built in the middle of the range and moved there, so that tones
        beyond the keyboard are left out rather than pressed onto its edge. */
    juce::Array<int> tonesAt (PitchChordManager& state, int root, const juce::String& name, const juce::String& inversion,
                              NotesOrderReplace_Base* reorder)
    {
        // Example: root 30 with pitch class 6 is built at 66, then every tone moves down by 36.
        const int middle = 60 + pitchClassOf (root);
        auto tones = state.getChordToneChoose (middle, name, inversion, reorder, false);

        for (auto& tone : tones)
            tone += root - middle;

        return tones;
    }

    void fill (KeyboardChordTable::Entry& entry, const juce::Array<int>& tones)
    {
        entry.count = 0;

        for (auto tone : tones)
        {
            // Tones off the MIDI range or beyond the entry's capacity are dropped instead of
            // clamped.
            if (tone < 0 || tone > 127 || entry.count >= KeyboardChordTable::maxNotes)
                continue;

            bool repeated = false;
            for (int i = 0; i < entry.count; ++i)
                repeated = repeated || entry.pitches[(size_t) i] == tone;

            if (! repeated)
                entry.pitches[(size_t) entry.count++] = (juce::uint8) tone;
        }

        // A key triggers only when at least one tone survived.
        entry.trigger = entry.count > 0;
    }
} // namespace

KeyboardChordMode keyboardChordModeFromInt (int value) noexcept
{
    // Any value other than 1, 2 or 3 maps to off.
    switch (value)
    {
        case 1:
            return KeyboardChordMode::chordPerKey;
        case 2:
            return KeyboardChordMode::scaleDegrees;
        case 3:
            return KeyboardChordMode::progression;
        default:
            return KeyboardChordMode::off;
    }
}

juce::String degreeNumeral (int degree)
{
    static const char* const numerals[] = { "I", "II", "III", "IV", "V", "VI", "VII" };
    return degree >= 0 && degree < 7 ? juce::String (numerals[degree]) : juce::String();
}

KeyboardChordTable buildKeyboardChordTable (PitchChordManager& state, KeyboardChordMode mode)
{
    KeyboardChordTable table;
    table.mode = mode;

    if (mode == KeyboardChordMode::off)
        return table;

    // The state's channel is forced into the MIDI range 1 … 16.
    const auto channel = (juce::uint8) juce::jlimit (1, 16, state.getMidiChannel());
    const auto chordName = state.getChordName();
    const auto inversion = state.getChordInvertType();
    auto* reorder = state.getNoteOrderReplaceSelector().getNoteReplaceByTypeString (state.getNoteReplaceOrder());

    // Scale degrees: the chord type of each degree, chosen once.
    juce::String degreeChord[7];

    if (mode == KeyboardChordMode::scaleDegrees)
    {
        // The current chord's tone count decides which diatonic chord each degree gets.
        const int wanted = toneCountOf (chordName);
        const int key = state.getMainKey();

        for (int d = 0; d < 7; ++d)
        {
            const auto list = ChordGenerator::getDiatonicChordNameList (key, key + majorSteps[d]);
            // Falls back to the first diatonic name, or "---" when the list is empty.
            degreeChord[d] = list.isEmpty() ? juce::String ("---") : list[0];

            // The first name with the wanted tone count replaces that fallback.
            for (const auto& name : list)
                if (toneCountOf (name) == wanted)
                {
                    degreeChord[d] = name;
                    break;
                }
        }
    }

    for (int k = 0; k < 128; ++k)
    {
        auto& entry = table.entries[(size_t) k];
        entry.channel = channel;

        if (mode == KeyboardChordMode::chordPerKey)
        {
            entry.root = (juce::uint8) k;
            fill (entry, tonesAt (state, k, chordName, inversion, reorder));
            continue;
        }

        const int d = degreeOfKey (k);

        if (d < 0)
            continue; // black keys pass through

        // The degree's pitch class is placed in the octave of key k; with main key 2, key 64
        // (degree 2) gives 60 + 6 = 66.
        const int root = (k / 12) * 12 + pitchClassOf (state.getMainKey() + majorSteps[d]);
        entry.root = (juce::uint8) juce::jlimit (0, 127, root);
        entry.degree = (juce::int8) d;
        fill (entry, tonesAt (state, root, degreeChord[d], inversion, reorder));
    }

    return table;
}

} // namespace nubo
