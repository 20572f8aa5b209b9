/*
 * Keeps every stored note value in range: the constructors route through the clamping setters, and
 * the timed velocity byte is rounded rather than truncated.
 */
#include "engine/MidiNoteInfo.h"

#include "common/MidiValues.h"

#include <algorithm>
#include <cmath>

namespace nubo
{

MidiNoteInfo::MidiNoteInfo (int pitch, float newVelocity, int newChannel) noexcept
{
    // Going through the setters means a record never holds a value out of range: (200, 1.5f, 0)
    // stores pitch 127, velocity 1.0, channel 1.
    setPitchNumber (pitch);
    setVelocity (newVelocity);
    setChannel (newChannel);
}

int MidiNoteInfo::getPitchNumber() const noexcept
{
    return pitchNumber;
}
float MidiNoteInfo::getVelocity() const noexcept
{
    return velocity;
}
int MidiNoteInfo::getVelocityInt() const noexcept
{
    return velocityToMidiByte (velocity);
}
int MidiNoteInfo::getChannel() const noexcept
{
    return channel;
}

void MidiNoteInfo::setVelocity (float newVelocity) noexcept
{
    // NaN is tested first because std::clamp would pass a NaN through unchanged.
    velocity = std::isnan (newVelocity) ? 0.0f : std::clamp (newVelocity, 0.0f, 1.0f);
}

void MidiNoteInfo::setPitchNumber (int newPitch) noexcept
{
    pitchNumber = std::clamp (newPitch, 1, 127);
}
void MidiNoteInfo::setChannel (int newChannel) noexcept
{
    channel = std::clamp (newChannel, 1, 16);
}

TimedMidiNote::TimedMidiNote (int pitch, float newVelocity, int newChannel, int lengthInSteps) noexcept
    : MidiNoteInfo (pitch, newVelocity, newChannel)
    , length (lengthInSteps)
{
}

int roundedVelocityByte (float v) noexcept
{
    if (std::isnan (v))
        return 0;
    // Rounded in double: 0.5 gives 63.5, which rounds to 64 where truncation gives 63; the clamp
    // keeps inputs outside 0 … 1 within the byte.
    const auto scaled = std::round (static_cast<double> (v) * 127.0);
    return static_cast<int> (std::clamp (scaled, 0.0, 127.0));
}

} // namespace nubo
