/*
 * One_SequenceMidiNote holds the notes of one sequencer event with its timing record, and caches
 * the note-on and note-off messages built from those notes. setMidiNotes marks both caches stale,
 * and prepareNoteOns and prepareNoteOffs rebuild a cache only while it is stale, so preparing
 * again costs nothing until the notes change. Copying carries notes, timing, caches and flags.
 */
#include "performance/One_SequenceMidiNote.h"

#include "common/MidiValues.h"
#include "engine/MidiMessageManager.h"

namespace nubo
{

One_SequenceMidiNote::One_SequenceMidiNote (const One_SequenceMidiNote& other)
    : notes (other.notes)
    , timing (other.timing)
    , noteOffsStale (other.noteOffsStale)
    , noteOnsStale (other.noteOnsStale)
    , preparedNoteOns (other.preparedNoteOns)
    , preparedNoteOffs (other.preparedNoteOffs)
    , isPlaying (other.isPlaying)
{
}

One_SequenceMidiNote& One_SequenceMidiNote::operator= (const One_SequenceMidiNote& other)
{
    if (&other != this)
    {
        notes = other.notes;
        timing = other.timing;
        noteOffsStale = other.noteOffsStale;
        noteOnsStale = other.noteOnsStale;
        preparedNoteOns = other.preparedNoteOns;
        preparedNoteOffs = other.preparedNoteOffs;
        isPlaying = other.isPlaying;
        // Assignment leaves this event unlinked instead of taking over the other event's
        // neighbours, which belong to the other's chain.
        nextEvent = nullptr;
        previousEvent = nullptr;
    }

    return *this;
}

void One_SequenceMidiNote::setMidiNotes (const juce::Array<MidiNoteInfo>& newNotes)
{
    notes = newNotes;
    noteOffsStale = true;
    noteOnsStale = true;
    // New notes have not sounded yet.
    isPlaying = false;
}

void One_SequenceMidiNote::prepareNoteOns()
{
    if (! noteOnsStale)
        return;

    // clearQuick keeps the allocated storage, and the reserve below sizes it once for one message
    // per note.
    preparedNoteOns.clearQuick();
    preparedNoteOns.ensureStorageAllocated (notes.size());

    for (const auto& n : notes)
        preparedNoteOns.add (makeNoteOn (n.getChannel(), n.getPitchNumber(), velocityToMidiByte (n.getVelocity())));

    noteOnsStale = false;
}

void One_SequenceMidiNote::prepareNoteOffs()
{
    if (! noteOffsStale)
        return;

    preparedNoteOffs.clearQuick();
    preparedNoteOffs.ensureStorageAllocated (notes.size());

    for (const auto& n : notes)
        preparedNoteOffs.add (makeNoteOff (n.getChannel(), n.getPitchNumber(), velocityToMidiByte (n.getVelocity())));

    noteOffsStale = false;
}

} // namespace nubo
