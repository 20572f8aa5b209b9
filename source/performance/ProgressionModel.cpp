/*
 * Holds the progression set and makes every change to it undoable: each edit runs a small change
 * on the chosen progression through edit, which keeps a copy of the whole set from before and
 * drops the change if it failed or altered nothing. Accepted edits go through commit, which pushes
 * that copy onto the bounded undo stack, empties the redo stack and notifies listeners. undo and
 * redo swap whole sets between the two stacks through step, keeping the armed, shown and chained
 * settings as they are. Settings and setSet change the set directly and notify without making an
 * undo step.
 */
#include "performance/ProgressionModel.h"

#include "common/ValueLimits.h"

namespace nubo
{

namespace
{
    bool validLetter (int letter) noexcept
    {
        return letter >= 0 && letter < ProgressionSet::numProgressions;
    }

    bool validIndex (const Progression& p, int index) noexcept
    {
        return index >= 0 && index < static_cast<int> (p.chords.size());
    }

    /** Moves every chord root by semitones; false when one would leave 0 … 127. */
    bool shiftRoots (Progression& p, int semitones)
    {
        if (semitones == 0)
            return false;

        // Every root is checked before any is moved, so a refused shift leaves the progression
        // untouched; rests are skipped because their root is not played.
        for (const auto& c : p.chords)
            if (! c.rest && (c.chord.root + semitones < 0 || c.chord.root + semitones > 127))
                return false;

        bool changed = false;

        for (auto& c : p.chords)
        {
            if (c.rest)
                continue;

            c.chord.root += semitones;
            changed = true;
        }

        // False for an empty progression or one of rests only, so such a transpose makes no undo
        // step.
        return changed;
    }
} // namespace

const Progression& ProgressionModel::getProgression (int letter) const noexcept
{
    // A shared empty progression lets the reference stay valid for a letter out of range.
    static const Progression empty;
    return validLetter (letter) ? set.progressions[(size_t) letter] : empty;
}

const ProgressionChord* ProgressionModel::getChord (int letter, int index) const noexcept
{
    const auto& p = getProgression (letter);
    return validIndex (p, index) ? &p.chords[(size_t) index] : nullptr;
}

//==============================================================================
template <typename Change>
bool ProgressionModel::edit (int letter, Change&& change)
{
    if (! validLetter (letter))
        return false;

    // The whole set is copied, because commit stores complete sets as undo steps.
    auto before = set;

    // An edit that succeeds but changes nothing, such as setLocked with the value already set, is
    // rolled back and makes no undo step.
    if (! change (set.progressions[(size_t) letter]) || set == before)
    {
        set = std::move (before);
        return false;
    }

    return commit (before);
}

bool ProgressionModel::commit (const ProgressionSet& before)
{
    undoStack.push_back (before);

    // With more than maxUndoSteps (128) entries the oldest steps are dropped from the front.
    while (static_cast<int> (undoStack.size()) > maxUndoSteps)
        undoStack.pop_front();

    // A new edit starts a new branch of history, so the redo steps no longer apply.
    redoStack.clear();
    notify();
    return true;
}

bool ProgressionModel::insert (int letter, int index, const ProgressionChord& chord)
{
    return edit (letter, [&] (Progression& p) {
        // index may equal the size to append; a progression already holding maxChords slots
        // refuses any insert.
        if (index < 0 || index > static_cast<int> (p.chords.size()) || static_cast<int> (p.chords.size()) >= Progression::maxChords)
            return false;

        p.chords.insert (p.chords.begin() + index, chord.limited());
        return true;
    });
}

bool ProgressionModel::replace (int letter, int index, const ProgressionChord& chord)
{
    return edit (letter, [&] (Progression& p) {
        if (! validIndex (p, index))
            return false;

        p.chords[(size_t) index] = chord.limited();
        return true;
    });
}

bool ProgressionModel::remove (int letter, int index)
{
    return edit (letter, [&] (Progression& p) {
        if (! validIndex (p, index))
            return false;

        p.chords.erase (p.chords.begin() + index);
        return true;
    });
}

bool ProgressionModel::move (int letter, int from, int to)
{
    return edit (letter, [&] (Progression& p) {
        if (! validIndex (p, from) || ! validIndex (p, to) || from == to)
            return false;

        // Copied before erasing, since erase shifts the slots; for chords a, b, c, moving from 0
        // to 2 erases a to give b, c and inserts it at 2 to give b, c, a.
        const auto slot = p.chords[(size_t) from];
        p.chords.erase (p.chords.begin() + from);
        p.chords.insert (p.chords.begin() + to, slot);
        return true;
    });
}

bool ProgressionModel::duplicate (int letter, int index)
{
    return edit (letter, [&] (Progression& p) {
        if (! validIndex (p, index) || static_cast<int> (p.chords.size()) >= Progression::maxChords)
            return false;

        const auto slot = p.chords[(size_t) index];
        p.chords.insert (p.chords.begin() + index + 1, slot);
        return true;
    });
}

bool ProgressionModel::setLength (int letter, int index, double quarterNotes)
{
    return edit (letter, [&] (Progression& p) {
        // NaN is refused before limiting, since no length could be derived from it.
        if (! validIndex (p, index) || std::isnan (quarterNotes))
            return false;

        p.chords[(size_t) index].length = ProgressionChord::limitLength (quarterNotes);
        return true;
    });
}

bool ProgressionModel::setLocked (int letter, int index, bool locked)
{
    return edit (letter, [&] (Progression& p) {
        if (! validIndex (p, index))
            return false;

        p.chords[(size_t) index].locked = locked;
        return true;
    });
}

bool ProgressionModel::setRest (int letter, int index, bool rest)
{
    return edit (letter, [&] (Progression& p) {
        if (! validIndex (p, index))
            return false;

        p.chords[(size_t) index].rest = rest;
        return true;
    });
}

bool ProgressionModel::copyProgression (int from, int to)
{
    if (! validLetter (from))
        return false;

    // Copied before the edit, since from and to may be the same letter; copying a progression onto
    // itself leaves the set equal and returns false.
    const auto source = set.progressions[(size_t) from];
    return edit (to, [&] (Progression& p) {
        p = source;
        return true;
    });
}

bool ProgressionModel::transpose (int letter, int semitones)
{
    return edit (letter, [&] (Progression& p) { return shiftRoots (p, semitones); });
}

bool ProgressionModel::reKey (int letter, int fromKey, int toKey)
{
    if (fromKey < 0 || fromKey > 11 || toKey < 0 || toKey > 11)
        return false;

    // The nearer interval keeps the register: from key 0 to key 7 the class is 7, above 6, so the
    // roots move down 5; a tritone of 6 moves up.
    auto interval = pitchClassOf (toKey - fromKey);

    if (interval > 6)
        interval -= 12;

    return edit (letter, [&] (Progression& p) { return shiftRoots (p, interval); });
}

bool ProgressionModel::clear (int letter)
{
    return edit (letter, [&] (Progression& p) {
        // Clearing an empty progression leaves the set equal, so edit returns false.
        p.chords.clear();
        return true;
    });
}

//==============================================================================
bool ProgressionModel::undo()
{
    return step (undoStack, redoStack);
}

bool ProgressionModel::redo()
{
    return step (redoStack, undoStack);
}

bool ProgressionModel::step (std::deque<ProgressionSet>& from, std::deque<ProgressionSet>& to)
{
    if (from.empty())
        return false;

    // The current set goes onto the opposite stack first, so the step can be reversed.
    to.push_back (set);
    // Settings (armed, letter on show, lanes in a row) are not edits: they stay as they are.
    const auto armed = set.armed;
    const auto shown = set.shown;
    const auto chained = set.chained;
    set = from.back();
    set.armed = armed;
    set.shown = shown;
    set.chained = chained;
    from.pop_back();
    notify();
    return true;
}

//==============================================================================
void ProgressionModel::setArmed (bool shouldBeArmed)
{
    // Unchanged values return early, so listeners hear only real changes.
    if (set.armed == shouldBeArmed)
        return;

    set.armed = shouldBeArmed;
    notify();
}

void ProgressionModel::setChained (bool shouldChain)
{
    if (set.chained == shouldChain)
        return;

    set.chained = shouldChain;
    notify();
}

void ProgressionModel::setShown (int letter)
{
    if (! validLetter (letter) || set.shown == letter)
        return;

    set.shown = letter;
    notify();
}

void ProgressionModel::setSet (const ProgressionSet& newSet)
{
    // Through the stored form, so that every value is limited as when it is read.
    set = ProgressionSet::fromXml (newSet.toXml().get());
    undoStack.clear();
    redoStack.clear();
    notify();
}

void ProgressionModel::addListener (Listener* l)
{
    // Adding a listener twice would call it twice per change.
    listeners.addIfNotAlreadyThere (l);
}

void ProgressionModel::removeListener (Listener* l)
{
    listeners.removeAllInstancesOf (l);
}

void ProgressionModel::notify()
{
    // A copy: a listener may remove itself.
    const auto current = listeners;

    // The contains check skips listeners removed by an earlier callback in the same pass.
    for (auto* l : current)
        if (listeners.contains (l))
            l->progressionChanged (*this);
}

} // namespace nubo
