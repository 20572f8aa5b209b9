/*
 * Builds chord tones from a table entry and a root, places them for one inversion type, passes
 * them through an optional re-voicing to an optional note sink, and stores them sorted.
 * ChordGeneratorType_1 does all of the building and storing, and the derived types override only
 * placeTones. addChordTones calls placeTones after it adds the root-position tones and before
 * _procesing_ChordTones. The stored tones are shared state behind a critical section: getChordTone
 * returns a copy taken under the lock, and the other readers work on that copy.
 */
#include "theory/ChordGenerator_Base.h"

#include "export/FileCreator_Base.h"
#include "theory/Define_PitchName.h"
#include "theory/NotesOrderReplace.h"
#include "theory/PitchNameInfo.h"

#include <algorithm>

namespace nubo
{

//==============================================================================
juce::Array<int> ChordGeneratorType_1::getChordTone() const
{
    // The copy is made while the lock is held, so a store running at the same time in
    // _procesing_ChordTones cannot be seen half written.
    const juce::ScopedLock sl (storedTonesLock);
    return storedTones;
}

juce::StringArray ChordGeneratorType_1::getChordToneAsName (bool withOctave) const
{
    juce::StringArray names;

    // Iterates a locked copy, so all names come from one stored chord even if another call
    // replaces it meanwhile.
    for (auto tone : getChordTone())
        names.add (withOctave ? PitchNameInfo::pitchNumberToNameWithOctave (tone, false)
                              : Define_PitchName::getPitchClassName (tone, false));

    return names;
}

void ChordGeneratorType_1::clearStoredChordTone()
{
    const juce::ScopedLock sl (storedTonesLock);
    storedTones.clearQuick();
}

int ChordGeneratorType_1::_procesing_ChordTones (juce::Array<int> tones, FileCreator_Base* sink, NotesOrderReplace_Base* reorder,
                                                 float start, float length, float velocity, int channel)
{
    // Re-voicing comes first, so both the sink and the stored copy see the reordered tones; the
    // sink receives them in that list order, unsorted.
    if (reorder != nullptr)
        tones = reorder->executeOrderReplace (std::move (tones));

    if (sink != nullptr)
        for (auto tone : tones)
            sink->addOneNote (tone, start, length, velocity, channel);

    // The store happens even with no sink, so a call with both pointers null still updates the
    // stored chord and the returned bass.
    const juce::ScopedLock sl (storedTonesLock);
    storedTones.clearQuick();
    storedTones.addArray (tones);
    std::sort (storedTones.begin(), storedTones.end());

    // Example: a C major triad in type 2 on root 60 becomes 60, 52, 55; sorted that is 52, 55, 60,
    // so 52 is returned.
    return storedTones.isEmpty() ? 0 : storedTones.getFirst();
}

int ChordGeneratorType_1::addChordTones (const ChordToneTable::Entry& chord, FileCreator_Base* sink, NotesOrderReplace_Base* reorder,
                                         int root, float start, float length, float velocity, int channel)
{
    // The clamp keeps root plus any table interval within int, and placeTones receives the clamped
    // root.
    root = limitRoot (root);

    juce::Array<int> tones;
    // One spare slot because type 4 may append the root an octave below.
    tones.ensureStorageAllocated (chord.numTones + 1);

    for (int i = 0; i < chord.numTones; ++i)
        tones.add (root + chord.semitones[i]);

    placeTones (tones, chord, root);
    return _procesing_ChordTones (std::move (tones), sink, reorder, start, length, velocity, channel);
}

// Type 1 leaves the root-position order and octaves unchanged.
void ChordGeneratorType_1::placeTones (juce::Array<int>&, const ChordToneTable::Entry&, int) const {}

// The triads are entries of the chord table like every other chord; each type places their tones.
int ChordGeneratorType_1::addMaj (FileCreator_Base* s, NotesOrderReplace_Base* o, int r, float st, float l, float v, int c)
{
    return addChordTones (ChordToneTable::getEntry (ChordToneTable::majIndex), s, o, r, st, l, v, c);
}
int ChordGeneratorType_1::addMin (FileCreator_Base* s, NotesOrderReplace_Base* o, int r, float st, float l, float v, int c)
{
    return addChordTones (ChordToneTable::getEntry (ChordToneTable::minIndex), s, o, r, st, l, v, c);
}
int ChordGeneratorType_1::addArg (FileCreator_Base* s, NotesOrderReplace_Base* o, int r, float st, float l, float v, int c)
{
    return addChordTones (ChordToneTable::getEntry (ChordToneTable::augIndex), s, o, r, st, l, v, c);
}
int ChordGeneratorType_1::addDim (FileCreator_Base* s, NotesOrderReplace_Base* o, int r, float st, float l, float v, int c)
{
    return addChordTones (ChordToneTable::getEntry (ChordToneTable::dimIndex), s, o, r, st, l, v, c);
}
int ChordGeneratorType_1::addSus4 (FileCreator_Base* s, NotesOrderReplace_Base* o, int r, float st, float l, float v, int c)
{
    return addChordTones (ChordToneTable::getEntry (ChordToneTable::sus4Index), s, o, r, st, l, v, c);
}

//==============================================================================
void ChordGeneratorType_2::placeTones (juce::Array<int>& tones, const ChordToneTable::Entry&, int) const
{
    // Index 0 is the root put there by addChordTones, so it stays while every later tone drops an
    // octave; a single-tone chord is unchanged.
    for (int i = 1; i < tones.size(); ++i)
        tones.getReference (i) -= 12;
}

//==============================================================================
void ChordGeneratorType_3::placeTones (juce::Array<int>& tones, const ChordToneTable::Entry&, int) const
{
    // Index 2 is the fifth in table order; chords of two or fewer tones are left as they are.
    if (tones.size() > 2)
        tones.getReference (2) -= 12;
}

//==============================================================================
void ChordGeneratorType_4::placeTones (juce::Array<int>& tones, const ChordToneTable::Entry& chord, int root) const
{
    // A seventh chord on 60 with its seventh at 70 gets that tone moved to 58; a triad on 60 keeps
    // its three tones and gains 48 at the end.
    if (chord.hasSeventh() && tones.size() > 3)
        tones.getReference (3) -= 12;
    else
        tones.add (root - 12);
}

} // namespace nubo
