/*
 * Queues short MIDI messages from any thread and sends them from the audio thread, one step at a
 * time, into the block's buffer. Other threads push under queueLock. The audio thread only
 * try-locks, and when the lock is busy or the queue lacks room its messages go into an outbox
 * fifo, which moveOutboxIntoQueue later drains into the queue in order. renderMidiBlock walks the
 * block sample by sample. Each step advances the sequencer, then sends either the rest of a reset
 * or one queued message, ends at most one timed note, and starts a requested reset. noteSent
 * counts each note that goes out, so a bypassed block can end whatever still sounds. Timed notes
 * removed on the audio thread are parked in retiredTimedNotes and deleted later under the lock, in
 * addTimedMidiNote or the destructor.
 */
#include "engine/MidiMessageManager.h"

#include <algorithm>
#include <limits>

namespace nubo
{

juce::MidiMessage makeNoteOn (int channel, int noteNumber, int velocityByte)
{
    // Clamping the channel and velocity and masking the note make a valid three-byte note-on from
    // any int. Channel 0, for example, becomes channel 1 with status 0x90.
    return juce::MidiMessage (0x90 + (std::clamp (channel, 1, 16) - 1),
                              noteNumber & 0x7f,
                              std::clamp (velocityByte, 0, 127));
}

juce::MidiMessage makeNoteOff (int channel, int noteNumber, int velocityByte)
{
    return juce::MidiMessage (0x80 + (std::clamp (channel, 1, 16) - 1),
                              noteNumber & 0x7f,
                              std::clamp (velocityByte, 0, 127));
}

//==============================================================================
MidiMessageManager::MessageRing::MessageRing (size_t capacity)
    : slots (juce::jmax (static_cast<size_t> (1), capacity))
{
}

void MidiMessageManager::MessageRing::push (const ShortMessage& m)
{
    // When the ring is full it doubles, copying its items oldest first to the front of the new
    // storage; this allocates.
    if (count == slots.size())
    {
        std::vector<ShortMessage> bigger (slots.size() * 2);

        // For example, 4 slots with head 2: the items in slots 2, 3, 0, 1 land in slots 0…3 of 8.
        for (size_t i = 0; i < count; ++i)
            bigger[i] = slots[(head + i) % slots.size()];

        slots.swap (bigger);
        head = 0;
    }

    pushWithoutGrowing (m);
}

void MidiMessageManager::MessageRing::pushWithoutGrowing (const ShortMessage& m) noexcept
{
    jassert (count < slots.size());
    slots[(head + count) % slots.size()] = m;
    ++count;
}

void MidiMessageManager::MessageRing::popFront() noexcept
{
    if (count == 0)
        return;

    head = (head + 1) % slots.size();

    // An emptied ring restarts at slot 0, so the next items lie contiguous from the start.
    if (--count == 0)
        head = 0;
}

//==============================================================================
bool MidiMessageManager::toShortMessage (const juce::MidiMessage& m, ShortMessage& out) noexcept
{
    const auto size = m.getRawDataSize();

    // Only messages of 1…3 bytes fit a ShortMessage; longer ones, such as sysex, are refused and
    // out is left as it was.
    if (size <= 0 || size > 3)
        return false;

    const auto* data = m.getRawData();

    for (int i = 0; i < size; ++i)
        out.bytes[i] = data[i];

    out.size = static_cast<juce::uint8> (size);
    return true;
}

MidiMessageManager::MidiMessageManager()
    : sequencer (*this)
    , outboxSlots (static_cast<size_t> (outboxCapacity + 1))
{
    timedNotes.reserve (64);
    // The audio thread pushes onto retiredTimedNotes without allocating only if it has room.
    // addTimedMidiNote keeps its capacity at least that of timedNotes.
    retiredTimedNotes.reserve (64);
}

MidiMessageManager::~MidiMessageManager()
{
    const juce::ScopedLock sl (timedNoteLock);

    // Both the live and the retired timed notes are owned here and deleted.
    for (auto it = timedNotes.rbegin(); it != timedNotes.rend(); ++it)
        delete *it;

    for (auto* n : retiredTimedNotes)
        delete n;

    timedNotes.clear();
    retiredTimedNotes.clear();

    const juce::ScopedLock ql (queueLock);
    discardQueueAndOutbox();
}

//==============================================================================
void MidiMessageManager::updateQueuedCount() noexcept
{
    // A copy of the queue's size for readers that do not take the lock; each change to the queue
    // is followed by this call.
    queuedCount.store (static_cast<int> (queue.size()), std::memory_order_release);
}

int MidiMessageManager::getNumQueuedMessages() const noexcept
{
    // Messages still waiting in the outbox count as queued too.
    return queuedCount.load (std::memory_order_acquire) + outboxFifo.getNumReady();
}

void MidiMessageManager::moveOutboxIntoQueue (bool mayGrow)
{
    auto n = outboxFifo.getNumReady();

    if (n == 0)
        return;

    // Without growth, only as many messages move as the queue has free space; the rest stay in the
    // outbox, in order, for a later call.
    if (! mayGrow)
        n = juce::jmin (n, static_cast<int> (queue.freeSpace()));

    int start1, size1, start2, size2;
    outboxFifo.prepareToRead (n, start1, size1, start2, size2);

    const auto take = [this] (int start, int size) {
        for (int i = 0; i < size; ++i)
            if (const auto& m = outboxSlots[static_cast<size_t> (start + i)]; m.size > 0)
                queue.push (m);
    };

    take (start1, size1);
    take (start2, size2);

    // size1 + size2 is the n asked for, so the fifo frees only the slots whose messages were just
    // handled.
    outboxFifo.finishedRead (size1 + size2);
    updateQueuedCount();
}

void MidiMessageManager::discardQueueAndOutbox() noexcept
{
    queue.clear();
    outboxFifo.finishedRead (outboxFifo.getNumReady());
    updateQueuedCount();
}

void MidiMessageManager::addMidiMessageQue (const juce::MidiMessage& message)
{
    ShortMessage m;

    if (! toShortMessage (message, m))
        return;

    const juce::ScopedLock sl (queueLock);
    // Draining the outbox first keeps the order in which messages were added across both paths.
    moveOutboxIntoQueue (true); // what the audio thread added earlier goes first
    queue.push (m);
    updateQueuedCount();
}

bool MidiMessageManager::tryAddMidiMessagesWithoutWaiting (const juce::MidiMessage* messages, int num) noexcept
{
    if (num <= 0)
        return true;

    {
        // The audio-thread path: it never waits for the lock.
        const juce::ScopedTryLock sl (queueLock);

        if (sl.isLocked())
        {
            moveOutboxIntoQueue (false);

            // The queue is used only when the outbox is empty and all num messages fit without
            // growing; otherwise they would overtake messages still in the outbox.
            if (outboxFifo.getNumReady() == 0 && queue.freeSpace() >= static_cast<size_t> (num))
            {
                ShortMessage m;

                for (int i = 0; i < num; ++i)
                    if (toShortMessage (messages[i], m))
                        queue.pushWithoutGrowing (m);

                updateQueuedCount();
                return true;
            }
        }
    }

    // All or nothing: either every message gets an outbox slot or none is written.
    if (outboxFifo.getFreeSpace() < num)
        return false;

    int start1, size1, start2, size2;
    outboxFifo.prepareToWrite (num, start1, size1, start2, size2);
    jassert (size1 + size2 == num);
    int written = 0;

    const auto write = [&] (int start, int size) {
        for (int i = 0; i < size; ++i)
        {
            ShortMessage m; // stays empty (and is skipped) for a message longer than 3 bytes
            // written runs across both regions, so the second region continues with the message
            // after the first region's last.
            toShortMessage (messages[written++], m);
            outboxSlots[static_cast<size_t> (start + i)] = m;
        }
    };

    write (start1, size1);
    write (start2, size2);
    outboxFifo.finishedWrite (size1 + size2);
    return true;
}

void MidiMessageManager::clearMidiMessageQue()
{
    const juce::ScopedLock sl (queueLock);
    discardQueueAndOutbox();
}

bool MidiMessageManager::tryClearMidiMessageQue() noexcept
{
    const juce::ScopedTryLock sl (queueLock);

    if (! sl.isLocked())
        return false;

    discardQueueAndOutbox();
    return true;
}

void MidiMessageManager::clearMidiMessageQueWithNoteOff()
{
    const juce::ScopedLock sl (queueLock);
    moveOutboxIntoQueue (true);

    std::vector<juce::MidiMessage> offs;
    offs.reserve (queue.size());

    // Each queued note-on or note-off becomes a velocity-0 note-off on the same channel and pitch;
    // every other message is dropped with the queue.
    queue.forEach ([&offs] (const ShortMessage& s) {
        const juce::MidiMessage m (s.bytes, s.size);

        if (m.isNoteOn() || m.isNoteOff())
            offs.push_back (makeNoteOff (m.getChannel(), m.getNoteNumber(), 0));
    });

    queue.clear();

    for (const auto& m : offs)
    {
        ShortMessage s;

        if (toShortMessage (m, s))
            queue.push (s);
    }

    updateQueuedCount();
}

void MidiMessageManager::addTimedMidiNote (TimedMidiNote* note)
{
    if (note == nullptr)
        return;

    const juce::ScopedLock sl (timedNoteLock);

    // These notes were retired by the audio thread; deleting them here, under the same lock, keeps
    // deletion off the audio thread.
    for (auto* n : retiredTimedNotes)
        delete n;

    retiredTimedNotes.clear();
    timedNotes.push_back (note);
    // Every note the audio thread may retire must fit without the storage growing there.
    retiredTimedNotes.reserve (timedNotes.capacity());
    // The count lets the audio thread skip timed-note work without taking the lock.
    timedNoteCount.store (static_cast<int> (timedNotes.size()), std::memory_order_release);
    // The note's note-on is queued now; stepTimedNotes queues the note-off once its length has
    // passed.
    addMidiMessageQue (makeNoteOn (note->getChannel(), note->getPitchNumber(), roundedVelocityByte (note->getVelocity())));
}

//==============================================================================
bool MidiMessageManager::hasPendingMidiWork() const noexcept
{
    // Any pending source keeps the per-sample loop running; once all are empty the block can stop
    // early.
    return queuedCount.load (std::memory_order_acquire) > 0
        || outboxFifo.getNumReady() > 0
        || timedNoteCount.load (std::memory_order_acquire) > 0
        || resetRequested.load (std::memory_order_acquire)
        || resetRemaining.load (std::memory_order_relaxed) > 0
        || ! sequencer.isIdle();
}

void MidiMessageManager::renderMidiBlock (juce::MidiBuffer& buffer, int numSamples, double sampleRate, double bpm)
{
    if (numSamples <= 0 || ! hasPendingMidiWork())
        return;

    beginMidiBlock();

    for (int i = 0; i < numSamples; ++i)
    {
        // The sequencer advances once per sample, before that sample's output step.
        updateMidiSequence (sampleRate, bpm);
        sendMidiMessageFromQue (buffer, i);

        // With an empty queue, no timed notes, no reset and the sequencer stopped, every further
        // call would do nothing.
        if (! hasPendingMidiWork())
            break;
    }
}

void MidiMessageManager::renderBypassedMidiBlock (juce::MidiBuffer& buffer) noexcept
{
    // Even with nothing pending, notes counted as sounding still need their note-offs while
    // bypassed.
    if (! hasPendingMidiWork() && soundingNoteCount == 0)
        return;

    beginMidiBlock();

    // Their note-offs join the queue first, then leave with it.
    if (timedNoteCount.load (std::memory_order_acquire) > 0)
        endAllTimedNotesNow();

    sequencer.silenceFromAudio();

    if (resetRemaining.load (std::memory_order_relaxed) > 0)
        continueReset (buffer, appender.getLastEventTime (buffer));

    if (resetRequested.load (std::memory_order_acquire) && resetRemaining.load (std::memory_order_relaxed) == 0)
        if (startReset())
            continueReset (buffer, appender.getLastEventTime (buffer));

    // Queued messages go out, with note-ons dropped, only once a reset has gone out in full.
    if (resetRemaining.load (std::memory_order_relaxed) == 0
        && (queuedCount.load (std::memory_order_acquire) > 0 || outboxFifo.getNumReady() > 0))
        sendQueuedWithoutNoteOns (buffer);

    // What still sounds once everything queued has gone (a chord button still held): its
    // note-offs now; the ones queued when it is released later find nothing sounding.
    if (resetRemaining.load (std::memory_order_relaxed) == 0 && getNumQueuedMessages() == 0)
        endSoundingNotes (buffer);
}

void MidiMessageManager::noteSent (const juce::uint8* bytes, int size) noexcept
{
    // Only three-byte messages change the counts.
    if (size < 3)
        return;

    const auto status = bytes[0] & 0xf0;
    const auto channel = bytes[0] & 0x0f;
    auto& count = soundingNotes[(size_t) (channel * 128 + (bytes[1] & 127))];

    if (status == 0x90 && bytes[2] > 0)
    {
        // Each per-pitch count stops at 255 and the total rises only with it, so soundingNoteCount
        // stays the sum of the per-pitch counts.
        if (count < 255)
        {
            ++count;
            ++soundingNoteCount;
        }
    }
    else if (status == 0x80 || status == 0x90)
    {
        // A note-on of velocity 0 counts as a note-off, and an off for a silent pitch changes
        // nothing.
        if (count > 0)
        {
            --count;
            --soundingNoteCount;
        }
    }
    else if (status == 0xb0 && (bytes[1] == 123 || bytes[1] == 120))
    {
        // All-notes-off or all-sound-off zeroes the channel's 128 counts and takes them off the
        // total.
        for (int key = 0; key < 128; ++key)
        {
            soundingNoteCount -= soundingNotes[(size_t) (channel * 128 + key)];
            soundingNotes[(size_t) (channel * 128 + key)] = 0;
        }
    }
}

void MidiMessageManager::endSoundingNotes (juce::MidiBuffer& buffer) noexcept
{
    if (soundingNoteCount == 0)
        return;

    const auto position = appender.getLastEventTime (buffer);

    for (size_t slot = 0; slot < soundingNotes.size() && soundingNoteCount > 0; ++slot)
    {
        if (soundingNotes[slot] == 0)
            continue;

        // The slot is channel * 128 + note, so slot 188 gives status 0x81 and note 60.
        const juce::uint8 off[] = { (juce::uint8) (0x80 | (slot / 128)), (juce::uint8) (slot % 128), 0 };

        if (! appender.append (buffer, off, 3, position))
            return; // the host's buffer is full: the rest in the next block

        // One note-off ends the pitch however many note-ons it counted.
        soundingNoteCount -= soundingNotes[slot];
        soundingNotes[slot] = 0;
    }
}

void MidiMessageManager::endAllTimedNotesNow() noexcept
{
    const juce::ScopedTryLock tl (timedNoteLock);

    if (! tl.isLocked())
        return; // a later block

    while (! timedNotes.empty())
    {
        // Notes end newest first. Each note-off is queued before its note is retired, so when
        // nothing fits the note stays alive for a later block.
        auto* note = timedNotes.back();
        const auto off = makeNoteOff (note->getChannel(), note->getPitchNumber(), roundedVelocityByte (note->getVelocity()));

        if (! tryAddMidiMessagesWithoutWaiting (&off, 1))
            break; // no room anywhere: a later block

        note->isAlive = false;
        timedNotes.pop_back(); // frees nothing
        jassert (retiredTimedNotes.size() < retiredTimedNotes.capacity());
        retiredTimedNotes.push_back (note);
    }

    timedNoteCount.store (static_cast<int> (timedNotes.size()), std::memory_order_release);
}

void MidiMessageManager::sendQueuedWithoutNoteOns (juce::MidiBuffer& buffer) noexcept
{
    const juce::ScopedTryLock sl (queueLock);

    if (! sl.isLocked())
        return; // another thread is queueing: a later block

    moveOutboxIntoQueue (false);
    const auto position = appender.getLastEventTime (buffer);

    while (! queue.empty())
    {
        const auto& m = queue.front();
        // A note-on of velocity 0 is a release and still goes out.
        const bool startsANote = m.size == 3 && (m.bytes[0] & 0xf0) == 0x90 && m.bytes[2] > 0;

        if (! startsANote)
        {
            if (! appender.append (buffer, m.bytes, m.size, position))
                break; // the host's buffer is full: the rest goes out in the next block

            noteSent (m.bytes, m.size);
        }

        // Note-ons are dropped here. Other messages are popped only once appended, since the break
        // leaves a failed one at the front.
        queue.popFront();
    }

    updateQueuedCount();
}

void MidiMessageManager::sendMidiMessageFromQue (juce::MidiBuffer& buffer, int sampleOffset)
{
    // Stamped at this step's sample, or at the last event already in the buffer if later.
    const auto position = [&] { return juce::jmax (appender.getLastEventTime (buffer), sampleOffset); };

    // 1. The rest of a reset goes before anything queued after it; otherwise one queued message.
    if (resetRemaining.load (std::memory_order_relaxed) > 0)
        continueReset (buffer, position());
    else if (queuedCount.load (std::memory_order_acquire) > 0 || outboxFifo.getNumReady() > 0)
        sendOneQueuedMessage (buffer, position());

    // 2. Timed notes: at most one ends per step.
    if (timedNoteCount.load (std::memory_order_acquire) > 0)
        stepTimedNotes();

    // 3. A requested reset.
    if (resetRequested.load (std::memory_order_acquire) && resetRemaining.load (std::memory_order_relaxed) == 0)
        if (startReset())
            continueReset (buffer, position());
}

void MidiMessageManager::sendOneQueuedMessage (juce::MidiBuffer& buffer, int position) noexcept
{
    const juce::ScopedTryLock sl (queueLock);

    if (! sl.isLocked())
        return; // another thread is queueing: the message goes out in a later step

    moveOutboxIntoQueue (false);

    if (queue.empty())
        return;

    const auto& m = queue.front();

    // When the buffer is full the message stays at the front and is tried again in the next step.
    if (appender.append (buffer, m.bytes, m.size, position))
    {
        noteSent (m.bytes, m.size);
        queue.popFront();
        updateQueuedCount();
    }
}

void MidiMessageManager::stepTimedNotes() noexcept
{
    const juce::ScopedTryLock tl (timedNoteLock);

    if (! tl.isLocked())
        return; // this step does not count for the timed notes

    for (auto it = timedNotes.begin(); it != timedNotes.end(); ++it)
    {
        auto* note = *it;

        if (note->isAlive)
        {
            const auto before = note->elapsedSteps;

            // elapsedSteps stops at the int maximum instead of overflowing.
            if (before < std::numeric_limits<int>::max())
                ++note->elapsedSteps;

            // The note ends on the step after elapsedSteps reached length: with length 3, steps
            // with before = 0, 1, 2 pass and the fourth step, before = 3, ends it.
            if (before >= note->length)
                note->isAlive = false;
        }

        if (! note->isAlive)
        {
            const auto off = makeNoteOff (note->getChannel(), note->getPitchNumber(), roundedVelocityByte (note->getVelocity()));

            if (! tryAddMidiMessagesWithoutWaiting (&off, 1))
                break; // no room anywhere: the note ends in a later step

            // erase invalidates it; the break right after keeps the loop from touching it again,
            // so at most one note ends per step.
            timedNotes.erase (it); // moves pointers down; frees nothing
            timedNoteCount.store (static_cast<int> (timedNotes.size()), std::memory_order_release);
            jassert (retiredTimedNotes.size() < retiredTimedNotes.capacity());
            retiredTimedNotes.push_back (note);
            break;
        }
    }
}

void MidiMessageManager::retireAllTimedNotes() noexcept
{
    // Called with timedNoteLock held. The notes are retired without any note-offs being queued for
    // them.
    for (auto* note : timedNotes)
    {
        jassert (retiredTimedNotes.size() < retiredTimedNotes.capacity());
        retiredTimedNotes.push_back (note);
    }

    timedNotes.clear();
    timedNoteCount.store (0, std::memory_order_release);
}

bool MidiMessageManager::startReset() noexcept
{
    // The queue and the timed notes are emptied together, or the reset waits for a later step.
    const juce::ScopedTryLock sl (queueLock);

    if (! sl.isLocked())
        return false;

    const juce::ScopedTryLock tl (timedNoteLock);

    if (! tl.isLocked())
        return false;

    discardQueueAndOutbox();
    retireAllTimedNotes();
    resetRequested.store (false, std::memory_order_release);
    // Every reset message is owed from here on; continueReset sends them over one or more steps.
    resetRemaining.store (resetMessageCount, std::memory_order_relaxed);
    return true;
}

void MidiMessageManager::continueReset (juce::MidiBuffer& buffer, int position) noexcept
{
    auto remaining = resetRemaining.load (std::memory_order_relaxed);

    while (remaining > 0)
    {
        // index runs from 0 to resetMessageCount - 1 and splits as channel *
        // resetMessagesPerChannel + k. For each channel, k 0 and 1 are controllers 123 and 120,
        // and k ≥ 2 is a note-off for note k - 2.
        const auto index = resetMessageCount - remaining;
        const auto channel = index / resetMessagesPerChannel;
        const auto k = index % resetMessagesPerChannel;

        juce::uint8 bytes[3];

        if (k < 2)
        {
            bytes[0] = static_cast<juce::uint8> (0xb0 + channel);
            bytes[1] = k == 0 ? 123 : 120; // all notes off, all sound off
        }
        else
        {
            bytes[0] = static_cast<juce::uint8> (0x80 + channel);
            bytes[1] = static_cast<juce::uint8> (k - 2);
        }

        bytes[2] = 0;

        if (! appender.append (buffer, bytes, 3, position))
            break; // the host's buffer is full: the rest goes out in the next block

        noteSent (bytes, 3);
        --remaining;
    }

    // Stored after a partial pass too, so the next call resumes at the first message not sent.
    resetRemaining.store (remaining, std::memory_order_relaxed);
}

void MidiMessageManager::discardPendingMidi() noexcept
{
    // The lock is only tried; when it is busy, the queued messages stay.
    if (getNumQueuedMessages() > 0)
    {
        const juce::ScopedTryLock sl (queueLock);

        if (sl.isLocked())
            discardQueueAndOutbox();
    }

    if (timedNoteCount.load (std::memory_order_acquire) > 0)
    {
        const juce::ScopedTryLock tl (timedNoteLock);

        if (tl.isLocked())
            retireAllTimedNotes();
    }

    // The reset is cancelled even when a busy lock left the queue or the timed notes in place.
    resetRequested.store (false, std::memory_order_release);
    resetRemaining.store (0, std::memory_order_relaxed);
}

void MidiMessageManager::updateMidiSequence (double sampleRate, double bpm)
{
    sequencer.updateOneSample (sampleRate, bpm);
}

void MidiMessageManager::requestAllMidiReset()
{
    // Only sets the flag: the audio thread starts the reset in a later step, once it holds both
    // locks.
    resetRequested.store (true, std::memory_order_release);
}

} // namespace nubo
