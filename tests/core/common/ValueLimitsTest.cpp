/*
 * Checks that wrapIndex and pitchClassOf give a remainder in 0 to count − 1 even for negative and
 * extreme inputs. Also checks that truncateToIntSaturating drops fractions and clamps to the int
 * limits.
 */
#include "common/ValueLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST (ValueLimits, WrapIndexIsANonNegativeRemainder)
{
    constexpr auto intMin = std::numeric_limits<int>::min();
    constexpr auto intMax = std::numeric_limits<int>::max();

    const struct
    {
        // A long long index lets cases go past the int range, as intMax + 1 does.
        long long index;
        int count, wrapped;
    } cases[] = {
        { 0, 5, 0 },
        { 4, 5, 4 },
        { 5, 5, 0 },
        { 13, 5, 3 },
        { -1, 5, 4 },
        { -5, 5, 0 },
        { -13, 5, 2 },
        { intMin, 12, 4 },
        { intMax, 12, 7 },
        { (long long) intMax + 1, 92, 2147483648LL % 92 },
        { 7, 0, 0 },
        { -7, -3, 0 },
    };

    // A negative index wraps upward, so -13 with count 5 gives 2 (-13 = -3 × 5 + 2). A count of
    // zero or below is expected to give 0.
    for (const auto& c : cases)
        EXPECT_EQ (nubo::wrapIndex (c.index, c.count), c.wrapped) << c.index << " mod " << c.count;

    EXPECT_EQ (nubo::pitchClassOf (-1), 11);
    EXPECT_EQ (nubo::pitchClassOf (61), 1);
    EXPECT_EQ (nubo::pitchClassOf (intMin), 4); // −2147483648 = −178956971 × 12 + 4
    // static_assert requires wrapIndex to work at compile time.
    static_assert (nubo::wrapIndex (-2, 24) == 22);
}

TEST (ValueLimits, TruncationSaturatesAtTheIntRange)
{
    EXPECT_EQ (nubo::truncateToIntSaturating (2.9), 2);
    EXPECT_EQ (nubo::truncateToIntSaturating (-2.9), -2);
    EXPECT_EQ (nubo::truncateToIntSaturating (1e300), std::numeric_limits<int>::max());
    EXPECT_EQ (nubo::truncateToIntSaturating (-1e300), std::numeric_limits<int>::min());
    // A NaN is expected to give 0.
    EXPECT_EQ (nubo::truncateToIntSaturating (std::nan ("")), 0);
}

} // namespace
