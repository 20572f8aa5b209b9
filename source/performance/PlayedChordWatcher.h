#pragma once

#include "engine/HeldNoteRecorder.h"
#include "theory/ChordRecognizer.h"

namespace nubo
{

/** The notes held at one moment and what they were recognised as. */
struct PlayedChord
{
    /** The held notes of every channel, each once, from low to high (empty: nothing held). */
    juce::Array<int> pitches;
    ChordRecognizer::Result result;
    /** When these notes became the held set (the poller's clock, milliseconds). */
    double sinceMs = 0.0;
};

/**
    Names what the player holds: reads the audio thread's held-note record on the message thread
    and recognises the held notes as a chord, only when the record changed since the last look.
    Whatever shows or collects played chords listens here: the analysis keyboards, the strip, and
    the capture of played chords into a progression (which takes each released chord with the
    time it was held).
*/
class PlayedChordWatcher final
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The held notes changed; chord is what is held now (its pitches empty when all keys
            were released). */
        virtual void heldChordChanged (const PlayedChord& chord) = 0;
        /** A set of held notes gave way to another set or to silence after heldMs milliseconds. */
        virtual void chordReleased (const PlayedChord& chord, double heldMs) { juce::ignoreUnused (chord, heldMs); }
    };

    explicit PlayedChordWatcher (const HeldNoteRecorder& record);

    /** One look at the record (message thread): when it changed, recognises the held notes in the
        key of mainKeyClass (-1: none) and tells the listeners. Returns whether it changed. */
    bool poll (double nowMs, int mainKeyClass);
    /** Forgets the current chord without telling anyone (the next poll starts afresh). */
    void reset();

    const PlayedChord& getCurrent() const noexcept { return current; }
    /** How many times the held notes were recognised. */
    int getRecognitionCount() const noexcept { return recognitions; }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

private:
    const HeldNoteRecorder& record;
    juce::uint32 seenVersion = 0;
    PlayedChord current;
    int recognitions = 0;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (PlayedChordWatcher)
};

} // namespace nubo
