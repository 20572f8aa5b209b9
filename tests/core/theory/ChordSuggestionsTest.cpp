#include "theory/ChordSuggestions.h"

#include "HarmonyTestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using nubo::ChordSuggestions;
using nubo::HarmonyKey;
using nubo::test::chordOf;
using nubo::test::u8;

namespace
{

struct Expected
{
    const char* root;
    const char* type;
    const char* numeral;
    const char* reason;
    int score;
};

void expectSuggestions (const std::vector<nubo::ChordChoice>& soFar, const HarmonyKey& key, int language,
                        const std::vector<Expected>& expected)
{
    const auto list = ChordSuggestions::suggest (soFar, key, language);
    ASSERT_EQ (list.size(), expected.size());

    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& e = expected[i];
        SCOPED_TRACE (testing::Message() << "rank " << i << ": " << e.numeral);
        auto chord = chordOf (e.root, e.type);
        chord.octave = soFar.empty() ? 0 : soFar.back().octave;
        EXPECT_EQ (list[i].chord, chord);
        EXPECT_EQ (list[i].numeral, u8 (e.numeral));
        EXPECT_EQ (list[i].reason, u8 (e.reason));
        EXPECT_EQ (list[i].score, e.score);
    }
}

// After I in C major (tonic function; tones C E G). Score = F + 2 × shared − distance + bonus,
// from tonic F is T 2, S 6, D 4. Worked out by hand:
//   C7  V7/IV  secondary, D: 4 + 2×3 (C E G) − 2 (B♭ to C)                       + 2 = 10
//   F   IV     circle (a fifth below C), S: 6 + 2×1 (C) − (F 1 + A 2)            + 3 = 8
//              (as a diatonic chord it would score 7, so the circle entry stays)
//   Em  iii    diatonic T: 2 + 2×2 − 1 (B)                                        + 2 = 7
//   A7  V7/ii  D: 4 + 2×2 (E G) − (A 2 + C♯ 1)                                    + 2 = 7
//   Fm  iv     borrowed S: 6 + 2×1 − (F 1 + A♭ 1)                                 + 1 = 7
//   A♭  ♭VI    borrowed S: 6 + 2×1 − (A♭ 1 + E♭ 1)                                + 1 = 7
//              (equal 7s: diatonic before secondary before borrowed, then degree)
//   Am  vi     T: 2 + 2×2 − 2 (A)                                                 + 2 = 6
//   G   V      D: 4 + 2×1 − (B 1 + D 2)                                           + 2 = 5
//   E7  V7/vi  D: 4 + 2×1 − (G♯ 1 + B 1 + D 2)                                    + 2 = 4
//   Dm  ii     S: 6 + 0 − (D 2 + F 1 + A 2)                                       + 2 = 3
//   D7  V7/V   D: 4 + 2×1 − (D 2 + F♯ 1 + A 2)                                    + 2 = 3
//   B°  vii°   D: 4 + 0 − (B 1 + D 2 + F 1)                                       + 2 = 2
//   E♭  ♭III   borrowed T: 2 + 2×1 − (E♭ 1 + B♭ 2)                                + 1 = 2
//   B7  V7/iii D: 4 + 0 − (B 1 + D♯ 1 + F♯ 1 + A 2)                               + 2 = 1
//   D♭7 ♭II7   tritone, D: 4 + 0 − 4 × 1                                          + 1 = 1
//   B♭  ♭VII   borrowed D: 4 + 0 − (B♭ 2 + D 2 + F 1)                             + 1 = 0
// C itself is not offered again.
TEST (ChordSuggestions, AfterTheTonicInCMajor)
{
    expectSuggestions ({ chordOf ("C", "Maj") }, HarmonyKey::major (0), 1,
                       {
                           { "C", "7", "V7/IV", "dominant of IV", 10 },
                           { "F", "Maj", "IV", "next on the circle of fifths", 8 },
                           { "E", "min", "iii", "diatonic tonic", 7 },
                           { "A", "7", "V7/ii", "dominant of ii", 7 },
                           { "F", "min", "iv", "borrowed from the parallel minor", 7 },
                           { u8"A♭", "Maj", u8"♭VI", "borrowed from the parallel minor", 7 },
                           { "A", "min", "vi", "diatonic tonic", 6 },
                           { "G", "Maj", "V", "diatonic dominant", 5 },
                           { "E", "7", "V7/vi", "dominant of vi", 4 },
                           { "D", "min", "ii", "diatonic subdominant", 3 },
                           { "D", "7", "V7/V", "dominant of V", 3 },
                           { "B", "dim", u8"vii°", "diatonic dominant", 2 },
                           { u8"E♭", "Maj", u8"♭III", "borrowed from the parallel minor", 2 },
                           { "B", "7", "V7/iii", "dominant of iii", 1 },
                           { u8"D♭", "7", u8"♭II7", "tritone substitute of V7", 1 },
                           { u8"B♭", "Maj", u8"♭VII", "borrowed from the parallel minor", 0 },
                       });
}

// After I–IV–V in C major: the last chord G (dominant; tones G B D); from dominant F is T 6,
// S 1, D 1.
//   Em  iii    T: 6 + 2×2 (G B) − 2 (E)                                           + 2 = 10
//   C   I      circle, T: 6 + 2×1 (G) − (C 1 + E 2)                               + 3 = 8
//   E♭  ♭III   borrowed T: 6 + 2×1 − (E♭ 1 + B♭ 1)                                + 1 = 7
//   Am  vi     deceptive, T: 6 + 0 − (A 2 + C 1 + E 2)                            + 4 = 5
//   B°  vii°   D: 1 + 2×2 (B D) − 2 (F)                                           + 2 = 5
//   E7  V7/vi  D: 1 + 2×2 (B D) − (E 2 + G♯ 1)                                    + 2 = 4
//   Dm  ii     S: 1 + 2×1 − (F 2 + A 2)                                           + 2 = 1
//   C7  V7/IV  D: 1 + 2×1 − (C 1 + E 2 + B♭ 1)                                    + 2 = 1
//   D7  V7/V   D: 1 + 2×1 − (F♯ 1 + A 2 + C 1)                                    + 2 = 1
//   B7  V7/iii D: 1 + 2×1 − (D♯ 1 + F♯ 1 + A 2)                                   + 2 = 1
//   B♭  ♭VII   borrowed D: 1 + 2×1 − (B♭ 1 + F 2)                                 + 1 = 1
//   A7  V7/ii  D: 1 + 2×1 − (A 2 + C♯ 1 + E 2)                                    + 2 = 0
//   D♭7 ♭II7   D: 1 + 2×1 (B) − (D♭ 1 + F 2 + A♭ 1)                               + 1 = 0
//   A♭  ♭VI    borrowed S: 1 + 0 − (A♭ 1 + C 1 + E♭ 1)                            + 1 = −1
//   F   IV     S: 1 + 0 − (F 2 + A 2 + C 1)                                       + 2 = −2
//   Fm  iv     borrowed S: 1 + 0 − (F 2 + A♭ 1 + C 1)                             + 1 = −2
TEST (ChordSuggestions, AfterTheDominantInCMajor)
{
    expectSuggestions ({ chordOf ("C", "Maj"), chordOf ("F", "Maj"), chordOf ("G", "Maj") }, HarmonyKey::major (0), 1,
                       {
                           { "E", "min", "iii", "diatonic tonic", 10 },
                           { "C", "Maj", "I", "next on the circle of fifths", 8 },
                           { u8"E♭", "Maj", u8"♭III", "borrowed from the parallel minor", 7 },
                           { "A", "min", "vi", "deceptive resolution", 5 },
                           { "B", "dim", u8"vii°", "diatonic dominant", 5 },
                           { "E", "7", "V7/vi", "dominant of vi", 4 },
                           { "D", "min", "ii", "diatonic subdominant", 1 },
                           { "C", "7", "V7/IV", "dominant of IV", 1 },
                           { "D", "7", "V7/V", "dominant of V", 1 },
                           { "B", "7", "V7/iii", "dominant of iii", 1 },
                           { u8"B♭", "Maj", u8"♭VII", "borrowed from the parallel minor", 1 },
                           { "A", "7", "V7/ii", "dominant of ii", 0 },
                           { u8"D♭", "7", u8"♭II7", "tritone substitute of V7", 0 },
                           { u8"A♭", "Maj", u8"♭VI", "borrowed from the parallel minor", -1 },
                           { "F", "Maj", "IV", "diatonic subdominant", -2 },
                           { "F", "min", "iv", "borrowed from the parallel minor", -2 },
                       });
}

// After i–iv–V7 in A minor, in Japanese: the last chord E7 (dominant; tones E G♯ B D). The key
// has eight diatonic triads (Am B° C Dm E F G G♯°); G7 is diatonic, so there is no V7/♭III.
//   Am  i      circle, T: 6 + 2×1 (E) − (A 1 + C 1)                               + 3 = 9
//   E   V      D: 1 + 2×3 − 0                                                     + 2 = 9
//   G♯° vii°   D: 1 + 2×3 (G♯ B D) − 0                                            + 2 = 9
//   C   ♭III   T: 6 + 2×1 − (C 1 + G 1)                                           + 2 = 8
//   F   ♭VI    deceptive, T: 6 + 0 − (F 1 + A 1 + C 1)                            + 4 = 7
//   B°  ii°    S: 1 + 2×2 − 1 (F)                                                 + 2 = 6
//   G   ♭VII   D: 1 + 2×2 − 1 (G)                                                 + 2 = 6
//   B♭7 ♭II7   tritone, D: 1 + 2×2 (D A♭) − (B♭ 1 + F 1)                          + 1 = 4
//   Bm  ii     borrowed from A major, S: 1 + 2×2 − 2 (F♯)                         + 1 = 4
//   Dm  iv     S: 1 + 2×1 − (F 1 + A 1)                                           + 2 = 3
//   A7  V7/iv  D: 1 + 2×1 − (A 1 + C♯ 1 + G 1)                                    + 2 = 2
//   C7  V7/♭VI D: 1 + 2×1 − (C 1 + G 1 + B♭ 1)                                    + 2 = 2
//   B7  V7/V   D: 1 + 2×1 − (D♯ 1 + F♯ 2 + A 1)                                   + 2 = 1
//   D7  V7/♭VII D: 1 + 2×1 − (F♯ 2 + A 1 + C 1)                                   + 2 = 1
TEST (ChordSuggestions, AfterTheDominantSeventhInAMinorInJapanese)
{
    expectSuggestions ({ chordOf ("A", "min"), chordOf ("D", "min"), chordOf ("E", "7") }, HarmonyKey::minorKey (9), 0,
                       {
                           { "A", "min", "i", u8"五度圏の次", 9 },
                           { "E", "Maj", "V", u8"ダイアトニックのドミナント", 9 },
                           { u8"G＃", "dim", u8"vii°", u8"ダイアトニックのドミナント", 9 },
                           { "C", "Maj", u8"♭III", u8"ダイアトニックのトニック", 8 },
                           { "F", "Maj", u8"♭VI", u8"偽終止", 7 },
                           { "B", "dim", u8"ii°", u8"ダイアトニックのサブドミナント", 6 },
                           { "G", "Maj", u8"♭VII", u8"ダイアトニックのドミナント", 6 },
                           { u8"B♭", "7", u8"♭II7", u8"V7の裏コード", 4 },
                           { "B", "min", "ii", u8"同主長調からの借用", 4 },
                           { "D", "min", "iv", u8"ダイアトニックのサブドミナント", 3 },
                           { "A", "7", "V7/iv", u8"ivのドミナント", 2 },
                           { "C", "7", u8"V7/♭VI", u8"♭VIのドミナント", 2 },
                           { "B", "7", "V7/V", u8"Vのドミナント", 1 },
                           { "D", "7", u8"V7/♭VII", u8"♭VIIのドミナント", 1 },
                       });
}

TEST (ChordSuggestions, StartsOnTheTonicAndFollowsTheLastChordsOctave)
{
    const auto first = ChordSuggestions::suggest ({}, HarmonyKey::major (3), 1);
    ASSERT_GE (first.size(), 8u);
    // No chord yet: tonic 6 + diatonic 2 for I, iii and vi, in degree order.
    EXPECT_EQ (first[0].chord, chordOf (u8"E♭", "Maj"));
    EXPECT_EQ (first[1].chord, chordOf ("G", "min"));
    EXPECT_EQ (first[2].chord, chordOf ("C", "min"));
    EXPECT_EQ (first[0].score, 8);

    auto last = chordOf ("G", "Maj", 2, -1);
    last.root = 43; // G1
    const auto after = ChordSuggestions::suggest ({ last }, HarmonyKey::major (0), 1);
    ASSERT_GE (after.size(), 8u);
    for (const auto& s : after)
    {
        EXPECT_GE (s.chord.root, 36);
        EXPECT_LE (s.chord.root, 47);
        EXPECT_EQ (s.chord.octave, -1);
        EXPECT_EQ (s.chord.inversion, 0);
    }
}

TEST (ChordSuggestions, SameInputSameListAndHostileValuesAreSafe)
{
    const std::vector<nubo::ChordChoice> soFar { chordOf ("D", "m7"), chordOf ("G", "7") };
    const auto a = ChordSuggestions::suggest (soFar, HarmonyKey::major (0), 1);
    const auto b = ChordSuggestions::suggest (soFar, HarmonyKey::major (12), 1);
    ASSERT_EQ (a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].chord, b[i].chord);
        EXPECT_EQ (a[i].numeral, b[i].numeral);
        EXPECT_EQ (a[i].reason, b[i].reason);
        EXPECT_EQ (a[i].score, b[i].score);
    }

    nubo::ChordChoice hostile;
    hostile.root = -2147483647;
    hostile.chordType = -40;
    hostile.octave = 1 << 30;
    EXPECT_GE (ChordSuggestions::suggest ({ hostile }, HarmonyKey { -7, true }, 0).size(), 8u);
}

} // namespace
