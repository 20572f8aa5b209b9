/*
 * Appends short MIDI events at the tail of a MidiBuffer by writing their bytes straight into its
 * storage. Between calls it keeps the byte size and last time stamp it left, and sync rescans only
 * when the buffer or its size differs from that.
 */
#include "engine/MidiBufferAppender.h"

#include <cstring>

namespace nubo
{

void MidiBufferAppender::sync (juce::MidiBuffer& target) noexcept
{
    // Same buffer, same size: nobody else changed it since the last append, so the cached last
    // time still holds.
    if (buffer == &target && knownByteSize == target.data.size())
        return;

    buffer = &target;
    target.ensureSize (static_cast<size_t> (knownStorageBytes));
    knownByteSize = target.data.size();
    // Writes may fill up to the larger of the reserved storage and the current size. With 2048
    // bytes and an empty buffer, 227 three-byte events of 9 bytes fit.
    knownCapacity = juce::jmax (knownStorageBytes, knownByteSize);
    lastTime = target.getLastEventTime();
}

int MidiBufferAppender::getLastEventTime (juce::MidiBuffer& target) noexcept
{
    sync (target);
    return lastTime;
}

bool MidiBufferAppender::append (juce::MidiBuffer& target, const juce::uint8* bytes, int numBytes, int sampleTime) noexcept
{
    sync (target);

    if (numBytes <= 0 || numBytes > 3)
        return false;

    auto& raw = target.data;
    const int start = raw.size();
    const int needed = start + bytesPerEvent (numBytes);

    if (needed > knownCapacity)
        return false;

    // A stamp is never earlier than the last event's, which keeps the buffer in time order while
    // writing straight at its end.
    const auto time = juce::jmax (sampleTime, lastTime);
    raw.resize (needed); // within the allocated storage: no allocation

    auto* d = raw.begin() + start;
    juce::writeUnaligned<juce::int32> (d, time);
    d += sizeof (juce::int32);
    juce::writeUnaligned<juce::uint16> (d, static_cast<juce::uint16> (numBytes));
    d += sizeof (juce::uint16);
    std::memcpy (d, bytes, static_cast<size_t> (numBytes));

    knownByteSize = raw.size();
    lastTime = time;
    return true;
}

} // namespace nubo
