#pragma once

namespace nubo
{

/**
    The MIDI velocity byte of a velocity 0.0 … 1.0: velocity × 127 truncated toward zero, limited
    to 0 … 127; NaN gives 0.

    The product is taken in single precision, like the velocity itself, so that a velocity chosen
    as n / 127 (the velocity roulette's entry n) gives back byte n, and the default 0.79 gives 100.
    Widening the float to double first would keep its rounding error: 100 / 127 would become
    99.99999… and play 99.
*/
inline int velocityToMidiByte (float velocity) noexcept
{
    const float product = velocity * 127.0f;

    if (! (product > 0.0f)) // also NaN
        return 0;

    if (product >= 127.0f)
        return 127;

    return static_cast<int> (product);
}

} // namespace nubo
