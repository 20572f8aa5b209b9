#pragma once

#include <cmath>
#include <limits>

namespace nubo
{

/** Truncates toward zero like a C cast, but saturates at the int range instead of overflowing
    (which would be undefined behaviour) and maps NaN to 0. Note values can come from a saved state. */
inline int truncateToIntSaturating (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    const auto truncated = std::trunc (value);

    if (truncated >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();

    if (truncated <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();

    return static_cast<int> (truncated);
}

/** The index brought into 0 … count − 1 as a non-negative remainder (−1 gives count − 1);
    0 when count is 0 or less. */
constexpr int wrapIndex (long long index, int count) noexcept
{
    if (count <= 0)
        return 0;

    const auto r = index % count;
    return static_cast<int> (r < 0 ? r + count : r);
}

/** The pitch class 0 … 11 of a pitch (C = 0), also for pitches below 0. */
constexpr int pitchClassOf (long long pitch) noexcept
{
    return wrapIndex (pitch, 12);
}

} // namespace nubo
