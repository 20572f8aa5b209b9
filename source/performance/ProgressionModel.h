#pragma once

#include "performance/ChordProgression.h"

#include <deque>

namespace nubo
{

/**
    The progression mode's model on the message thread: the four progressions with every edit,
    undo and redo, and listeners.

    Public API (message thread only):
    - getSet(), getProgression (letter), getChord (letter, index): what there is;
    - the edits insert, replace, remove, move, duplicate, setLength, setLocked, setRest,
      copyProgression, transpose, reKey, clear: each returns false and changes nothing for an
      argument out of range (a letter outside 0 … 3, an index outside the progression, a full
      progression), otherwise makes one undo step and tells the listeners;
    - undo(), redo(), canUndo(), canRedo(): at least maxUndoSteps steps, per instance, not saved;
    - setArmed, setChained, setShown: settings, told to the listeners, not undo steps;
    - setSet: replaces everything (a restored project) and forgets the undo history;
    - addListener / removeListener: progressionChanged is called after every change.
    Chords given to the edits are limited as ProgressionChord::limited says.
*/
class ProgressionModel
{
public:
    static constexpr int maxUndoSteps = 128;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void progressionChanged (ProgressionModel& model) = 0;
    };

    ProgressionModel() = default;

    const ProgressionSet& getSet() const noexcept { return set; }
    /** The progression of a letter 0 … 3 (an empty one for any other). */
    const Progression& getProgression (int letter) const noexcept;
    /** A slot, or nullptr outside the progression. */
    const ProgressionChord* getChord (int letter, int index) const noexcept;

    //==============================================================================
    /** Inserts before index (index == size appends). */
    bool insert (int letter, int index, const ProgressionChord& chord);
    bool replace (int letter, int index, const ProgressionChord& chord);
    bool remove (int letter, int index);
    /** Moves slot from to position to (both inside the progression). */
    bool move (int letter, int from, int to);
    /** Inserts a copy of the slot right after it. */
    bool duplicate (int letter, int index);
    /** The length in quarter notes, limited to a sixteenth … four bars on the sixteenth grid. */
    bool setLength (int letter, int index, double quarterNotes);
    bool setLocked (int letter, int index, bool locked);
    bool setRest (int letter, int index, bool rest);
    /** Replaces progression to by a copy of progression from. */
    bool copyProgression (int from, int to);
    /** Moves every chord root by semitones; false (nothing changes) when a root would leave
        0 … 127. */
    bool transpose (int letter, int semitones);
    /** Moves every chord from the main key fromKey into toKey (0 … 11, C = 0): each root keeps
        its scale degree, moving by the nearer of the two intervals between the keys (up to a
        tritone up, else down), so the progression stays in its register. */
    bool reKey (int letter, int fromKey, int toKey);
    /** Empties the progression (false when it is empty already). */
    bool clear (int letter);

    bool undo();
    bool redo();
    bool canUndo() const noexcept { return ! undoStack.empty(); }
    bool canRedo() const noexcept { return ! redoStack.empty(); }

    //==============================================================================
    void setArmed (bool shouldBeArmed);
    /** Plays A to D one after another (true) or the letter on show. */
    void setChained (bool shouldChain);
    /** 0 … 3; others change nothing. */
    void setShown (int letter);
    /** Replaces the whole set (values limited) and forgets the undo history. */
    void setSet (const ProgressionSet& newSet);

    void addListener (Listener* l);
    void removeListener (Listener* l);

private:
    /** Runs change on a copy of progression letter; when it returns true the copy is taken as
        one undo step. */
    template <typename Change>
    bool edit (int letter, Change&& change);
    bool commit (const ProgressionSet& before);
    /** Undo or redo: the newest set of from becomes the current one, which goes onto to. */
    bool step (std::deque<ProgressionSet>& from, std::deque<ProgressionSet>& to);
    void notify();

    ProgressionSet set;
    std::deque<ProgressionSet> undoStack, redoStack;
    juce::Array<Listener*> listeners;
};

} // namespace nubo
