/*
 * Holds a fixed table of chord-progression templates and static accessors that read it, clamping
 * any index into the table. build turns one template into chord choices by adding each step's
 * degree to the tonic's pitch class and copying the step's chord type. Names and numerals are
 * stored as UTF-8 literals and converted to strings on each call.
 */
#include "theory/ProgressionTemplates.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"
#include "theory/ChordToneTable.h"

#include <iterator>

namespace nubo
{

namespace
{
    // Chord-type indexes in "All Chord" order.
    constexpr int M = ChordToneTable::majIndex, m = ChordToneTable::minIndex;
    // Unlike M and m, which come from ChordToneTable, these are literal positions in the "All
    // Chord" order. If that order changes, they must change with it, or the templates will build
    // other chord types.
    constexpr int maj7 = 5, dom7 = 6, min7 = 8, halfDim7 = 14;

    using T = ProgressionTemplates::Template;

    // numSteps must equal the number of steps written out; the slots after them up to maxSteps are
    // zero-initialised. build never reads minorKey, so the minor templates spell their chords out
    // directly, for example the Andalusian cadence's 10 and 8 semitones.
    constexpr T templates[] = {
        { "Pop", u8"ポップ進行", u8"I–V–vi–IV", false, 4, { { 0, M }, { 7, M }, { 9, m }, { 5, M } } },
        { "Pop from vi", u8"ポップ進行（vi始まり）", u8"vi–IV–I–V", false, 4, { { 9, m }, { 5, M }, { 0, M }, { 7, M } } },
        { "Fifties", u8"50年代進行", u8"I–vi–IV–V", false, 4, { { 0, M }, { 9, m }, { 5, M }, { 7, M } } },
        { u8"ii–V–I", u8"ツー・ファイブ・ワン", u8"ii7–V7–I△7", false, 3, { { 2, min7 }, { 7, dom7 }, { 0, maj7 } } },
        { u8"Minor ii–V–i", u8"マイナー・ツー・ファイブ・ワン", u8"iiø7–V7–i", true, 3, { { 2, halfDim7 }, { 7, dom7 }, { 0, m } } },
        { u8"Cadence I–IV–V–I", u8"カデンツ I–IV–V–I", u8"I–IV–V–I", false, 4, { { 0, M }, { 5, M }, { 7, M }, { 0, M } } },
        { "Twelve-bar blues", u8"12小節ブルース", u8"I7–I7–I7–I7–IV7–IV7–I7–I7–V7–IV7–I7–V7", false, 12, { { 0, dom7 }, { 0, dom7 }, { 0, dom7 }, { 0, dom7 }, { 5, dom7 }, { 5, dom7 }, { 0, dom7 }, { 0, dom7 }, { 7, dom7 }, { 5, dom7 }, { 0, dom7 }, { 7, dom7 } } },
        { "Canon", u8"カノン進行", u8"I–V–vi–iii–IV–I–IV–V", false, 8, { { 0, M }, { 7, M }, { 9, m }, { 4, m }, { 5, M }, { 0, M }, { 5, M }, { 7, M } } },
        { "Andalusian cadence", u8"アンダルシア進行", u8"i–♭VII–♭VI–V", true, 4, { { 0, m }, { 10, M }, { 8, M }, { 7, M } } },
        { "Minor pop", u8"マイナー・ポップ進行", u8"i–♭VI–♭III–♭VII", true, 4, { { 0, m }, { 8, M }, { 3, M }, { 10, M } } },
        { u8"vi–ii–V–I", u8"ロク・ニー・ゴー・イチ", u8"vi–ii–V–I", false, 4, { { 9, m }, { 2, m }, { 7, M }, { 0, M } } },
        { u8"Mixolydian I–♭VII–IV–I", u8"ミクソリディアン進行", u8"I–♭VII–IV–I", false, 4, { { 0, M }, { 10, M }, { 5, M }, { 0, M } } },
        { u8"Turnaround I–vi–ii–V", u8"イチ・ロク・ニー・ゴー", u8"I–vi–ii–V", false, 4, { { 0, M }, { 9, m }, { 2, m }, { 7, M } } },
    };

    // Derived from the array itself, so adding a row updates the count.
    constexpr int numTemplates = static_cast<int> (std::size (templates));
} // namespace

int ProgressionTemplates::getNumTemplates() noexcept
{
    return numTemplates;
}

const ProgressionTemplates::Template& ProgressionTemplates::getTemplate (int index) noexcept
{
    // For example, -3 reads the first template and 99 reads the last, so no index reads outside
    // the array.
    return templates[juce::jlimit (0, numTemplates - 1, index)];
}

juce::String ProgressionTemplates::getName (int index, int languageMode)
{
    const auto& t = getTemplate (index);
    // Only 0 selects Japanese; every other language value gives the English name.
    return utf8Text (languageMode == 0 ? t.japaneseName : t.englishName);
}

juce::String ProgressionTemplates::getNumerals (int index)
{
    return utf8Text (getTemplate (index).numerals);
}

std::vector<ChordChoice> ProgressionTemplates::build (int index, int tonic)
{
    const auto& t = getTemplate (index);
    const auto tonicClass = pitchClassOf (tonic);

    std::vector<ChordChoice> chords;
    chords.reserve (static_cast<size_t> (t.numSteps));

    for (int i = 0; i < t.numSteps; ++i)
    {
        // Fields other than root and chordType keep their default values.
        ChordChoice chord;
        // For example, "Pop" on tonic 2 has steps 0, 7, 9 and 5, giving classes 2, 9, 11 and 7, so
        // the roots are 62, 69, 71 and 67. A degree that passes B wraps: tonic 7 plus 7 gives
        // class 2, so the root is 62 and never above 71.
        chord.root = lowestRoot + pitchClassOf (tonicClass + t.steps[i].degree);
        chord.chordType = t.steps[i].chordType;
        chords.push_back (chord);
    }

    return chords;
}

} // namespace nubo
