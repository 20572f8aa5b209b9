/*
 * Looks up a chord by its chord-table name and hands it to a generator. The five triads the table
 * marks go to their own add methods, and every other known name goes to addChordTones with its
 * table entry. A null generator or an unknown name returns 0 and adds nothing; otherwise the
 * generator's return value is passed on.
 */
#include "theory/ChordGenerator.h"

#include "theory/ChordGenerator_Base.h"
#include "theory/ChordToneTable.h"

namespace nubo
{

int ChordGenerator::checkAndExecute (ChordGenerator_Base* generator, FileCreator_Base* sink, NotesOrderReplace_Base* reorder,
                                     const juce::String& chordName, int root, float start, float length, float velocity, int channel)
{
    if (generator == nullptr)
        return 0;

    // indexOf gives -1 for a name not in the table, and that case returns before getEntry is ever
    // reached with it.
    switch (const auto index = ChordToneTable::indexOf (chordName))
    {
        case -1:
            return 0;
        case ChordToneTable::majIndex:
            return generator->addMaj (sink, reorder, root, start, length, velocity, channel);
        case ChordToneTable::minIndex:
            return generator->addMin (sink, reorder, root, start, length, velocity, channel);
        case ChordToneTable::augIndex:
            return generator->addArg (sink, reorder, root, start, length, velocity, channel);
        case ChordToneTable::dimIndex:
            return generator->addDim (sink, reorder, root, start, length, velocity, channel);
        case ChordToneTable::sus4Index:
            return generator->addSus4 (sink, reorder, root, start, length, velocity, channel);
        default:
            return generator->addChordTones (ChordToneTable::getEntry (index), sink, reorder, root, start, length, velocity, channel);
    }
}

} // namespace nubo
