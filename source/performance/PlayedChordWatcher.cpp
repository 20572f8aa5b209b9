/*
 * Turns changes in the held-note record into recognised chords: each poll reads the record only
 * when its version moved, and tells listeners that the previous set was released before giving
 * them the new held chord.
 */
#include "performance/PlayedChordWatcher.h"

namespace nubo
{

PlayedChordWatcher::PlayedChordWatcher (const HeldNoteRecorder& r)
    : record (r)
{
}

void PlayedChordWatcher::reset()
{
    current = PlayedChord {};
    seenVersion = 0;
}

bool PlayedChordWatcher::poll (double nowMs, int mainKeyClass)
{
    if (record.getVersion() == seenVersion)
        return false;

    const auto snapshot = record.read();
    seenVersion = snapshot.version;
    auto pitches = snapshot.heldNotes();

    if (pitches == current.pitches)
        return false; // changed and changed back between two looks

    // Kept before current is overwritten, so the release report carries the old pitches and their
    // start time, giving the held time nowMs minus that start.
    const auto previous = current;
    current.pitches = std::move (pitches);
    current.result = ChordRecognizer::recognise (current.pitches, mainKeyClass);
    current.sinceMs = nowMs;
    ++recognitions;

    if (! previous.pitches.isEmpty())
        listeners.call ([&] (Listener& l) { l.chordReleased (previous, nowMs - previous.sinceMs); });

    listeners.call ([this] (Listener& l) { l.heldChordChanged (current); });
    return true;
}

} // namespace nubo
