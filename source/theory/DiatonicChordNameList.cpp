/*
 * Caches, for each pair of key pitch class and root pitch class, the names of the chord types
 * whose generated tones are diatonic to that key. Each list is built on its first request, under a
 * lock, and kept until clear() drops all of them.
 */
#include "theory/DiatonicChordNameList.h"

#include "common/ValueLimits.h"
#include "theory/ChordGenerator.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"

namespace nubo
{

DiatonicChordNameList::DiatonicChordNameList() = default;

DiatonicChordNameList& DiatonicChordNameList::getShared()
{
    static DiatonicChordNameList shared;
    return shared;
}

juce::StringArray DiatonicChordNameList::get (int mainKey, int chordRoot)
{
    const auto keyClass = pitchClassOf (mainKey);
    const auto rootClass = pitchClassOf (chordRoot);

    const juce::ScopedLock sl (lock);
    // The key picks a row and the root a column, so every key and root pair has its own slot.
    auto& slot = lists[(size_t) (keyClass * numPitchClasses + rootClass)];

    if (! slot.has_value())
        slot = build (keyClass, rootClass);

    // The copy is made while the lock is held, so a clear() running at the same time cannot affect
    // it.
    return *slot;
}

void DiatonicChordNameList::clear()
{
    const juce::ScopedLock sl (lock);

    for (auto& slot : lists)
        slot.reset();
}

juce::StringArray DiatonicChordNameList::build (int keyClass, int rootClass)
{
    // The root in the octave of C3: every root-position tone is a valid pitch of that class.
    const auto root = 60 + rootClass;

    juce::StringArray names;

    for (const auto& name : Define_ChordName::getAllChordNameList())
    {
        // Cleared before each chord so that the check sees only that chord's tones.
        generator.clearStoredChordTone();
        ChordGenerator::checkAndExecute (&generator, nullptr, nullptr, name, root, 0.0f, 4.0f, 1.0f, 1);

        if (PitchNameInfo::isDiatonicChord (keyClass, root, name, generator.getChordTone()))
            names.add (name);
    }

    // A root with no diatonic chord type gives the single placeholder "---" instead of an empty
    // list.
    if (names.isEmpty())
        names.add ("---");

    return names;
}

juce::StringArray ChordGenerator::getDiatonicChordNameList (int mainKey, int chordRoot)
{
    return DiatonicChordNameList::getShared().get (mainKey, chordRoot);
}

} // namespace nubo
