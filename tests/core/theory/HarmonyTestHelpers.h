#pragma once

#include "theory/ChordChoice.h"
#include "theory/ChordToneTable.h"

#include "TheoryTestHelpers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nubo::test
{

/** Pitch class of a note letter with an optional "♭" or "＃" ("E♭" 3, "F＃" 6, "C♭" 11). */
inline int pitchClassOfName (const char* utf8Name)
{
    const auto name = u8 (utf8Name);
    static const juce::String letters ("C D EF G A B");
    auto pc = letters.indexOfChar (name[0]);

    if (name.contains (u8 (u8"♭")))
        --pc;
    if (name.contains (u8 (u8"＃")))
        ++pc;

    return (pc + 12) % 12;
}

/** A chord written as by hand: root name and chord-type name, root in the octave from C3 (60). */
inline ChordChoice chordOf (const char* rootName, const char* typeName, int inversion = 0, int octave = 0)
{
    ChordChoice c;
    c.root = 60 + pitchClassOfName (rootName);
    c.chordType = ChordToneTable::indexOf (u8 (typeName));
    EXPECT_GE (c.chordType, 0) << typeName;
    c.inversion = inversion;
    c.octave = octave;
    return c;
}

} // namespace nubo::test

namespace nubo
{
inline void PrintTo (const ChordChoice& c, std::ostream* os)
{
    *os << "{root " << c.root << ", type " << c.chordType << ", inversion " << c.inversion << ", octave " << c.octave << "}";
}
} // namespace nubo
