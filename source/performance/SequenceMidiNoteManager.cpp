#include "performance/SequenceMidiNoteManager.h"

#include "engine/MidiMessageManager.h"

#include <cmath>
#include <limits>

namespace nubo
{

SequenceMidiNoteManager::SequenceMidiNoteManager (MidiMessageManager& owner)
    : target (&owner)
{
}

SequenceMidiNoteManager::~SequenceMidiNoteManager() = default;

//==============================================================================
std::unique_ptr<SequenceMidiNoteManager::EventList>
SequenceMidiNoteManager::buildEventList (const juce::Array<One_SequenceMidiNote>& events)
{
    auto list = std::make_unique<EventList>();
    list->events.reserve (static_cast<size_t> (events.size()));

    for (const auto& e : events)
    {
        list->events.push_back (e);
        auto& copy = list->events.back();
        copy.isPlaying = false;

        // Build the messages here, so that the audio thread never allocates them.
        copy.prepareNoteOns();
        copy.prepareNoteOffs();
        list->maxNotesPerEvent = juce::jmax (list->maxNotesPerEvent, copy.preparedNoteOns.size(), copy.preparedNoteOffs.size());
    }

    for (size_t i = 0; i < list->events.size(); ++i)
    {
        list->events[i].previousEvent = i > 0 ? &list->events[i - 1] : nullptr;
        list->events[i].nextEvent = i + 1 < list->events.size() ? &list->events[i + 1] : nullptr;
    }

    // Every event carries the values of the pattern it came from.
    if (! list->events.empty())
    {
        const auto& timing = list->events.front().timing;
        list->loopLength = static_cast<double> (timing.stepCount) * timing.stepLength;
    }

    return list;
}

void SequenceMidiNoteManager::_sendMidiNoteOff (One_SequenceMidiNote* event)
{
    if (event == nullptr)
        return;

    event->prepareNoteOffs();

    for (const auto& m : event->preparedNoteOffs)
        target->addMidiMessageQue (m);

    event->isPlaying = false;
}

void SequenceMidiNoteManager::silenceSoundingEvents()
{
    // The current event gets its note-offs whether or not it still sounds; any other event that
    // still sounds (events of a hand-made list may overlap) gets them too, so nothing is left on.
    _sendMidiNoteOff (currentEvent);

    if (eventList != nullptr)
        for (auto& e : eventList->events)
            if (e.isPlaying)
                _sendMidiNoteOff (&e);

    currentEvent = nullptr;
}

void SequenceMidiNoteManager::publishState() noexcept
{
    const auto hasEvents = eventList != nullptr && ! eventList->events.empty();
    numEvents.store (eventList != nullptr ? static_cast<int> (eventList->events.size()) : 0, std::memory_order_release);
    loopLengthQn.store (eventList != nullptr ? eventList->loopLength : -1.0, std::memory_order_release);
    running.store (runningState, std::memory_order_release);
    stepping.store (runningState && hasEvents, std::memory_order_release);
    generation.fetch_add (1, std::memory_order_acq_rel);
}

std::unique_ptr<SequenceMidiNoteManager::EventList>
SequenceMidiNoteManager::swapEvents (std::unique_ptr<EventList> fresh, bool start)
{
    const juce::ScopedLock cl (controlLock);
    const juce::SpinLock::ScopedLockType sl (stateLock);

    silenceSoundingEvents();
    std::swap (eventList, fresh);

    if (start)
        runningState = true;

    publishState();
    return fresh; // the old list, freed by the caller after the lock is released
}

void SequenceMidiNoteManager::setMidiNoteSeqence (const juce::Array<One_SequenceMidiNote>& events)
{
    auto old = swapEvents (buildEventList (events), false);
}

void SequenceMidiNoteManager::loadAndStartSequence (const juce::Array<One_SequenceMidiNote>& events)
{
    auto old = swapEvents (buildEventList (events), true);
}

void SequenceMidiNoteManager::startSequence()
{
    const juce::ScopedLock cl (controlLock);
    const juce::SpinLock::ScopedLockType sl (stateLock);
    runningState = true;
    publishState();
}

void SequenceMidiNoteManager::stopSequence()
{
    const juce::ScopedLock cl (controlLock);
    const juce::SpinLock::ScopedLockType sl (stateLock);

    silenceSoundingEvents();
    runningState = false;
    publishState();
}

juce::Array<One_SequenceMidiNote> SequenceMidiNoteManager::getEventsCopy() const
{
    juce::Array<One_SequenceMidiNote> result;
    const juce::ScopedLock cl (controlLock);
    const juce::SpinLock::ScopedLockType sl (stateLock);

    if (eventList != nullptr)
        for (const auto& e : eventList->events)
            result.add (e);

    return result;
}

//==============================================================================
double SequenceMidiNoteManager::getCurrentPositionQn() const noexcept
{
    // Every step plays the count before it over the samples per quarter note and then counts
    // itself (after a wrap the count starts again at 0), so the position of the last step is
    // derived here rather than divided out on every sample.
    if (positionSamplesPerQn <= 0 || counter.getSampleCount() <= 0)
        return 0.0;

    return static_cast<double> (counter.getSampleCount() - 1) / static_cast<double> (positionSamplesPerQn);
}

int SequenceMidiNoteManager::samplesPerQuarterNote (double sampleRate, double bpm) noexcept
{
    // 0 is what the processor reads when the host gives no tempo (no play head, or a failed
    // position query). Rather than divide by it, the steps keep running at a fixed 136 bpm, the
    // tempo the step sequencer has always fallen back to, so a sequence sounds alike in any host.
    const auto beats = bpm == 0.0 ? 136.0 : bpm;
    const auto secondsPerQn = beats < 40.0 ? 1.5 : 60.0 / beats;
    const auto samples = std::trunc (secondsPerQn * sampleRate);

    if (! (samples >= 1.0)) // also false for NaN
        return 0;

    if (samples >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();

    return static_cast<int> (samples);
}

void SequenceMidiNoteManager::stepLocked (int samplesPerQn) noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (stateLock);

    if (! sl.isLocked())
        return; // the message thread is stopping or loading: this sample does not count

    quietSamplesPerQn = 0;
    const auto gen = generation.load (std::memory_order_acquire);

    if (gen != seenGeneration)
    {
        // Loaded, started or stopped since the last step: playback starts from the loop start.
        seenGeneration = gen;
        counter.reset();
        counter.setActive (runningState);
        positionSamplesPerQn = 0;
    }

    if (! runningState || eventList == nullptr || eventList->events.empty())
        return;

    if (samplesPerQn <= 0)
    {
        counter.stepOne();
        return;
    }

    auto& list = *eventList;

    // What this step may send: the note-offs of everything sounding and one event's note-ons.
    // When the scheduler cannot take that much without waiting, the step waits for a later
    // sample (a list whose sounding notes alone outgrow the outbox steps whenever it is empty).
    auto mayNeed = list.maxNotesPerEvent;

    for (const auto& e : list.events)
        if (e.isPlaying)
            mayNeed += e.preparedNoteOffs.size();

    if (target->getAudioOutboxFreeSpace() < juce::jmin (mayNeed, MidiMessageManager::outboxCapacity))
        return;

    auto position = static_cast<double> (counter.getSampleCount()) / static_cast<double> (samplesPerQn);

    if (position >= list.loopLength)
    {
        counter.reset();
        position = 0.0;
    }

    One_SequenceMidiNote* candidate = nullptr;
    auto changed = false;

    for (auto& e : list.events)
    {
        const auto start = e.timing.start;
        const auto end = e.timing.end;

        if (position >= start && position < end)
        {
            currentEvent = &e;

            if (! e.isPlaying)
                candidate = &e;
        }

        if (e.isPlaying && (position >= end || position < start))
        {
            e.prepareNoteOffs();
            emitFromAudio (e.preparedNoteOffs);
            e.isPlaying = false;
            changed = true;
        }
    }

    if (candidate != nullptr)
    {
        candidate->prepareNoteOns();
        emitFromAudio (candidate->preparedNoteOns);
        candidate->isPlaying = true;
        changed = true;
    }

    counter.stepOne();
    positionSamplesPerQn = samplesPerQn;

    // A step that changed nothing repeats itself until the position reaches the next start or
    // end: the samples up to there take the quick path.
    if (! changed)
        computeQuietRange (list, position, samplesPerQn);
}

void SequenceMidiNoteManager::silenceFromAudio() noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (stateLock);

    if (! sl.isLocked() || eventList == nullptr)
        return;

    for (auto& e : eventList->events)
    {
        if (! e.isPlaying)
            continue;

        e.prepareNoteOffs(); // prepared when the list was built: allocates nothing here

        if (target->getAudioOutboxFreeSpace() < e.preparedNoteOffs.size())
            return;

        emitFromAudio (e.preparedNoteOffs);
        e.isPlaying = false;
    }

    // The next step takes the locked path and starts the current event again.
    quietSamplesPerQn = 0;
}

void SequenceMidiNoteManager::computeQuietRange (const EventList& list, double position, int samplesPerQn) noexcept
{
    if (! (position < list.loopLength))
        return;

    auto next = list.loopLength;

    for (const auto& e : list.events)
    {
        if (e.timing.start > position && e.timing.start < next)
            next = e.timing.start;

        if (e.timing.end > position && e.timing.end < next)
            next = e.timing.end;
    }

    const auto s = static_cast<double> (samplesPerQn);
    const auto estimate = std::ceil (next * s);

    if (! (estimate < static_cast<double> (std::numeric_limits<int>::max())))
    {
        quietUntilCount = std::numeric_limits<std::int64_t>::max();
    }
    else
    {
        // The first count whose position reaches next, computed exactly as the step computes it.
        auto count = static_cast<std::int64_t> (juce::jmax (0.0, estimate));

        while (count > 0 && static_cast<double> (count - 1) / s >= next)
            --count;

        while (static_cast<double> (count) / s < next)
            ++count;

        quietUntilCount = count;
    }

    quietSamplesPerQn = samplesPerQn;
}

void SequenceMidiNoteManager::emitFromAudio (const juce::Array<juce::MidiMessage>& messages) noexcept
{
    // The step made sure there is room, so this never fails for a chord-sized event.
    const auto added = target->tryAddMidiMessagesWithoutWaiting (messages.begin(), messages.size());
    jassert (added);
    juce::ignoreUnused (added);
}

} // namespace nubo
