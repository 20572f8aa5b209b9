#include "common/MidiValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// The velocity n / 127 (as the velocity roulette computes it, in either precision) gives byte n.
TEST (MidiValues, VelocityOfEveryEntryGivesBackItsByte)
{
    for (int n = 0; n <= 127; ++n)
    {
        EXPECT_EQ (nubo::velocityToMidiByte ((float) n / 127.0f), n) << n;
        EXPECT_EQ (nubo::velocityToMidiByte ((float) (n / 127.0)), n) << n;
    }
}

TEST (MidiValues, VelocityByteTruncatesAndLimits)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();

    const struct
    {
        float velocity;
        int byte;
    } cases[] = {
        { 0.79f, 100 }, // 100.33, the default chord velocity
        { 0.5f, 63 },   // 63.5 truncates
        { 1.0f, 127 },
        { 0.0f, 0 },
        { -0.0f, 0 },
        { 0.001f, 0 },
        { -0.5f, 0 },
        { 1.5f, 127 },
        { inf, 127 },
        { -inf, 0 },
        { std::nanf (""), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (nubo::velocityToMidiByte (c.velocity), c.byte) << c.velocity;
}

} // namespace
