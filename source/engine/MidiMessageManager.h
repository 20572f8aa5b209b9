#pragma once

#include "engine/MidiBufferAppender.h"
#include "engine/MidiNoteInfo.h"
#include "performance/SequenceMidiNoteManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace nubo
{

/**
    The one channel through which the system emits MIDI.

    The message thread queues messages (addMidiMessageQue) and requests resets; the audio thread
    drains the queue one message per sample (sendMidiMessageFromQue) and steps the sequencer
    (updateMidiSequence). The queue and the timed notes each have their own re-entrant lock; the
    timed-note lock may be held while the queue lock is taken, never the other way round.

    The audio thread never waits, allocates or frees:
    - it only try-locks; when another thread holds a lock, that part of the step is left for a
      later step (a reset, a timed note's end, the first block's clearing of the queue);
    - what it produces itself (a timed note's note-off, the sequencer's notes) goes straight into
      the queue when the queue is free and has room, and otherwise into the outbox, a lock-free
      first-in-first-out buffer of fixed size that is the queue's not yet appended tail: whoever
      next holds the queue lock moves it into the queue first, so the order is kept;
    - the queue holds its messages by value in storage that only other threads grow;
    - ended timed notes are handed to the message thread, which deletes them;
    - it writes into the host's MIDI buffer only as far as the buffer's storage reaches (the 2 KB
      JUCE's wrappers reserve): what does not fit (the rest of a 2080-message reset, a queued
      message) goes out at the start of the next blocks, in order.
*/
class MidiMessageManager
{
public:
    MidiMessageManager();
    virtual ~MidiMessageManager();

    /** Appends a copy of message to the queue. Any thread but the audio thread (it waits for the
        queue lock). Only messages of up to 3 bytes (every channel and system common message) are
        carried; longer ones (system exclusive) are ignored. */
    virtual void addMidiMessageQue (const juce::MidiMessage& message);
    virtual void clearMidiMessageQue();
    virtual void clearMidiMessageQueWithNoteOff();
    /** Takes ownership of note and queues its note-on. */
    virtual void addTimedMidiNote (TimedMidiNote* note);
    /** One send step, at sample sampleOffset of the block: moves at most one queued message into
        buffer, stamped at sampleOffset or, when the buffer already holds a later event, at that
        event's time; ends at most one timed note; and emits a pending all-notes reset. */
    virtual void sendMidiMessageFromQue (juce::MidiBuffer& buffer, int sampleOffset);
    /** One sample of the step sequencer. */
    virtual void updateMidiSequence (double sampleRate, double bpm);
    virtual void requestAllMidiReset();

    //==============================================================================
    // Audio thread.

    /** One audio block of MIDI: for every sample, a sequencer step and a send step stamped at
        that sample. Returns at once when there is nothing to do. Messages are written into the
        host's buffer only as far as MidiBufferAppender::knownStorageBytes reaches (see there). */
    void renderMidiBlock (juce::MidiBuffer& buffer, int numSamples, double sampleRate, double bpm);

    /** One audio block while the processor is bypassed: starts nothing and ends everything. Timed
        notes end at once, the sequencer's sounding notes get their note-offs (it does not step),
        and from the queue only what ends notes goes out (note-offs, controllers, a reset):
        queued note-ons are dropped. Then every note the scheduler sent that still sounds gets
        its note-off. Never waits; what does not fit goes out in the next block. */
    void renderBypassedMidiBlock (juce::MidiBuffer& buffer) noexcept;

    /** Empties the queue (and its outbox) if the queue lock is free; false when it is not. */
    bool tryClearMidiMessageQue() noexcept;

    /** Appends all num messages behind everything queued, or none of them: returns false without
        waiting when neither the queue (free and with room) nor the outbox can take them all.
        The audio thread's way in (the outbox has a single writer): one thread only. */
    bool tryAddMidiMessagesWithoutWaiting (const juce::MidiMessage* messages, int num) noexcept;

    /** How many messages the audio thread can add right now whatever the locks do. */
    int getAudioOutboxFreeSpace() const noexcept { return outboxFifo.getFreeSpace(); }

    /** True when a send step or sequencer step could do anything at all. When false, skipping
        both per-sample calls changes nothing. */
    bool hasPendingMidiWork() const noexcept;

    /** Drops every queued message, timed note and pending reset without emitting anything (for a
        processor that does not send MIDI). Never waits: what is locked is dropped next time. */
    void discardPendingMidi() noexcept;

    /** Marks the start of an audio block: forgets the previous block's buffer. */
    void beginMidiBlock() noexcept { appender.reset(); }

    //==============================================================================
    /** Messages waiting: the queue and its outbox. */
    int getNumQueuedMessages() const noexcept;
    int getNumTimedNotes() const noexcept { return timedNoteCount.load (std::memory_order_acquire); }
    bool isResetPending() const noexcept { return resetRequested.load (std::memory_order_acquire); }
    /** Messages of a reset that did not fit into the host's buffer yet. */
    int getRemainingResetMessages() const noexcept { return resetRemaining.load (std::memory_order_acquire); }

    SequenceMidiNoteManager& getSequencer() noexcept { return sequencer; }

    /** The locks, for code that must hold the scheduler still (tests among them). */
    juce::CriticalSection& getQueueLock() noexcept { return queueLock; }
    juce::CriticalSection& getTimedNoteLock() noexcept { return timedNoteLock; }

    /** Messages per channel in a reset: all notes off, all sound off, 128 note-offs. */
    static constexpr int resetMessagesPerChannel = 130;
    static constexpr int resetMessageCount = 16 * resetMessagesPerChannel;
    static constexpr int initialQueueCapacity = 4096;
    static constexpr int outboxCapacity = 1024;

private:
    /** A channel or system common message, by value: copying it never allocates or frees. */
    struct ShortMessage
    {
        juce::uint8 bytes[3] {};
        juce::uint8 size = 0;
    };

    static bool toShortMessage (const juce::MidiMessage& m, ShortMessage& out) noexcept;

    /** A first-in-first-out ring of short messages. Only push() grows it (not on the audio
        thread); everything else is constant time and allocates nothing. */
    class MessageRing
    {
    public:
        explicit MessageRing (size_t capacity);
        void push (const ShortMessage& m);
        void pushWithoutGrowing (const ShortMessage& m) noexcept;
        size_t size() const noexcept { return count; }
        size_t freeSpace() const noexcept { return slots.size() - count; }
        bool empty() const noexcept { return count == 0; }
        const ShortMessage& front() const noexcept { return slots[head]; }
        void popFront() noexcept;
        void clear() noexcept { head = count = 0; }

        template <typename Fn>
        void forEach (Fn&& fn) const
        {
            for (size_t i = 0; i < count; ++i)
                fn (slots[(head + i) % slots.size()]);
        }

    private:
        std::vector<ShortMessage> slots;
        size_t head = 0, count = 0;
    };

    // Queue lock held.
    void moveOutboxIntoQueue (bool mayGrow);
    void discardQueueAndOutbox() noexcept;
    void updateQueuedCount() noexcept;

    // Audio thread.
    void sendOneQueuedMessage (juce::MidiBuffer& buffer, int position) noexcept;
    void stepTimedNotes() noexcept;
    bool startReset() noexcept;
    void continueReset (juce::MidiBuffer& buffer, int position) noexcept;
    void retireAllTimedNotes() noexcept;
    void endAllTimedNotesNow() noexcept;
    /** Counts the notes the scheduler has sent and not yet ended (note-ons, note-offs, all notes
        off and all sound off). */
    void noteSent (const juce::uint8* bytes, int size) noexcept;
    void endSoundingNotes (juce::MidiBuffer& buffer) noexcept;
    void sendQueuedWithoutNoteOns (juce::MidiBuffer& buffer) noexcept;

    juce::CriticalSection queueLock;
    juce::CriticalSection timedNoteLock;
    std::atomic<bool> resetRequested { false };
    SequenceMidiNoteManager sequencer;
    MessageRing queue { static_cast<size_t> (initialQueueCapacity) };

    // The outbox: written only by the audio thread, read only by whoever holds the queue lock.
    juce::AbstractFifo outboxFifo { outboxCapacity + 1 };
    std::vector<ShortMessage> outboxSlots;

    std::vector<TimedMidiNote*> timedNotes;
    // Notes that ended on the audio thread, deleted later by the message thread. Its storage
    // always has room for every note in timedNotes.
    std::vector<TimedMidiNote*> retiredTimedNotes;

    std::atomic<int> queuedCount { 0 };
    std::atomic<int> timedNoteCount { 0 };
    std::atomic<int> resetRemaining { 0 }; // written by the audio thread only
    MidiBufferAppender appender;

    // Audio thread: how often each channel and pitch was sent on and not yet off.
    std::array<juce::uint8, 16 * 128> soundingNotes {};
    int soundingNoteCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMessageManager)
};

/** Note-on and note-off encoding used for every queued note: channel limited to 1 … 16, note
    number masked to 0 … 127. */
juce::MidiMessage makeNoteOn (int channel, int noteNumber, int velocityByte);
juce::MidiMessage makeNoteOff (int channel, int noteNumber, int velocityByte);

} // namespace nubo
