#pragma once

namespace nubo
{

/** The index brought into 0 … count − 1 as a non-negative remainder (−1 gives count − 1);
    0 when count is 0 or less. */
constexpr int wrapIndex (long long index, int count) noexcept
{
    if (count <= 0)
        return 0;

    const auto r = index % count;
    return static_cast<int> (r < 0 ? r + count : r);
}

} // namespace nubo
