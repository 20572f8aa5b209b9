#pragma once

#include <juce_core/juce_core.h>

#include <variant>

namespace nubo::test
{

/**
    What a case of a test table saw, for tables whose cases look at values of different types:
    the case returns it and the table compares it with EXPECT_EQ, so a failure prints the value
    seen next to the one expected.

    Whole numbers (and enums) are ints, fractions doubles (a float widens exactly), text
    juce::String; a case that looks at several things joins them into one text. Sizes are cast to
    int, as they would match int and double alike.
*/
using Observed = std::variant<int, double, juce::String>;

} // namespace nubo::test
