/*
 * Checks MidiNoteInfo's value limits: the setters clamp pitch to 1–127, channel to 1–16 and
 * velocity to 0–1, getVelocityInt truncates velocity × 127, and roundedVelocityByte rounds to the
 * nearest byte, limits it to 0–127 and turns NaN into 0.
 */
#include "engine/MidiNoteInfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TEST (MidiNoteInfo, SettersClampToTheirRanges)
{
    nubo::MidiNoteInfo note;

    note.setPitchNumber (0);
    EXPECT_EQ (note.getPitchNumber(), 1);
    note.setPitchNumber (200);
    EXPECT_EQ (note.getPitchNumber(), 127);
    note.setChannel (0);
    EXPECT_EQ (note.getChannel(), 1);
    note.setChannel (20);
    EXPECT_EQ (note.getChannel(), 16);
    note.setVelocity (1.5f);
    EXPECT_FLOAT_EQ (note.getVelocity(), 1.0f);
    note.setVelocity (-0.5f);
    EXPECT_FLOAT_EQ (note.getVelocity(), 0.0f);
}

TEST (MidiNoteInfo, VelocityIntTruncatesTowardZero)
{
    // The three constructor arguments are pitch, velocity and channel, so this note starts at
    // velocity 0.79.
    nubo::MidiNoteInfo note (60, 0.79f, 1);
    EXPECT_EQ (note.getVelocityInt(), 100); // 0.79 × 127 = 100.33
    note.setVelocity (1.0f);
    EXPECT_EQ (note.getVelocityInt(), 127);
    note.setVelocity (100.0f / 127.0f);
    EXPECT_EQ (note.getVelocityInt(), 100);
}

// Timed notes round; every entry n / 127 still gives back byte n.
TEST (MidiNoteInfo, TimedNoteVelocityByteRoundsAndLimits)
{
    EXPECT_EQ (nubo::roundedVelocityByte (0.5f), 64); // 63.5 rounds up
    EXPECT_EQ (nubo::roundedVelocityByte (-3.0f), 0);
    EXPECT_EQ (nubo::roundedVelocityByte (2.0f), 127);
    EXPECT_EQ (nubo::roundedVelocityByte (std::nanf ("")), 0);

    // Checking all 128 values shows the rounding absorbs any float error in n / 127 × 127, where
    // truncation could land one below n.
    for (int n = 0; n <= 127; ++n)
        EXPECT_EQ (nubo::roundedVelocityByte ((float) n / 127.0f), n) << n;
}

} // namespace
