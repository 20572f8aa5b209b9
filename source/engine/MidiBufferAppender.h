#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace nubo
{

/**
    Appends events at the end of a juce::MidiBuffer in constant time, without ever growing it.

    juce::MidiBuffer::addEvent and getLastEventTime both walk the buffer from its start, so adding
    k events one by one costs O(k²). The scheduler always stamps its events at the time of the
    buffer's last event or later, so they can be written straight behind it. The appender
    remembers the buffer's tail between calls and notices when someone else has changed the
    buffer (its byte size differs from what it left), in which case it scans once more.

    It writes only into storage the buffer is known to have, so the host's buffer is never
    reallocated: juce::MidiBuffer cannot tell its storage size, so the appender makes sure of
    knownStorageBytes (ensureSize, which does nothing when the buffer has that much, as it does in
    JUCE's plug-in wrappers) and fills the buffer up to that size, or up to its current size when
    that is larger. A host that reserves nothing gets its buffer grown to that size once.
*/
class MidiBufferAppender final
{
public:
    /** Forgets everything known about the buffer: call at the start of every audio block. */
    void reset() noexcept { buffer = nullptr; }

    /** The time of the last event in the buffer, or 0 when it is empty. */
    int getLastEventTime (juce::MidiBuffer& target) noexcept;

    /** Appends a message of 1 … 3 bytes at sampleTime (moved up to the last event's time if it
        is earlier). Returns false, changing nothing, when the buffer's storage has no room. */
    bool append (juce::MidiBuffer& target, const juce::uint8* bytes, int numBytes, int sampleTime) noexcept;

    /** The MIDI buffer storage JUCE's VST3 and AAX wrappers reserve (the LV2 wrapper: 8192). */
    static constexpr int knownStorageBytes = 2048;

    /** Bytes one event of n message bytes takes in a MidiBuffer (time stamp, size, data). */
    static constexpr int bytesPerEvent (int messageBytes) noexcept
    {
        return static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16)) + messageBytes;
    }

private:
    void sync (juce::MidiBuffer& target) noexcept;

    juce::MidiBuffer* buffer = nullptr;
    int knownByteSize = 0;
    int knownCapacity = 0;
    int lastTime = 0;
};

} // namespace nubo
