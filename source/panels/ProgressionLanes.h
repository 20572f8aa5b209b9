#pragma once

#include "theory/ChordSpec.h"

#include <juce_core/juce_core.h>

#include <array>
#include <deque>
#include <functional>
#include <vector>

namespace nubo
{

/**
    One cell of a progression lane: a chord as the chord state keeps it, with its note order, its
    length in quarter notes and its lock and rest flags (the same fields a progression slot of the
    processor's progression model carries, so the two convert field by field).
*/
struct ProgressionCell
{
    static constexpr double minLength = 0.25;
    static constexpr double maxLength = 16.0;

    ChordSpec chord { 60, 0, 0, 0 };
    juce::String noteOrder { "Normal" };
    double length = 4.0;
    bool locked = false;
    bool rest = false;

    bool operator== (const ProgressionCell& o) const
    {
        return chord == o.chord && noteOrder == o.noteOrder && length == o.length && locked == o.locked && rest == o.rest;
    }
    bool operator!= (const ProgressionCell& o) const { return ! operator== (o); }
};

/**
    The four progressions A … D the Advanced Mode panel edits, with undo and redo.

    Every edit returns false and changes nothing for an argument out of range (a lane outside
    0 … 3, an index outside the lane, a full lane); otherwise it makes one undo step and calls
    onChange with the lane that changed (-1: more than one). Message thread only.
*/
class ProgressionLanes
{
public:
    static constexpr int numLanes = 4;
    static constexpr int maxCells = 32;
    static constexpr int maxUndoSteps = 128;

    using Lane = std::vector<ProgressionCell>;

    const Lane& getLane (int lane) const noexcept;
    /** The cell, or nullptr outside the lane. */
    const ProgressionCell* getCell (int lane, int index) const noexcept;
    int size (int lane) const noexcept { return (int) getLane (lane).size(); }

    /** Inserts before index (index == size appends). */
    bool insert (int lane, int index, const ProgressionCell& cell);
    bool replace (int lane, int index, const ProgressionCell& cell);
    bool remove (int lane, int index);
    bool move (int lane, int from, int to);
    bool duplicate (int lane, int index);
    /** Limited to a sixteenth … four bars on the sixteenth grid. */
    bool setLength (int lane, int index, double quarterNotes);
    bool setLocked (int lane, int index, bool locked);
    bool setRest (int lane, int index, bool rest);
    bool copyLane (int from, int to);
    /** False (nothing changes) when a root would leave 0 … 127. */
    bool transpose (int lane, int semitones);
    /** Moves every root from key fromKey to key toKey (0 … 11) by the nearer interval. */
    bool reKey (int lane, int fromKey, int toKey);
    bool clear (int lane);
    /** Replaces the lane's cells (at most maxCells are kept). */
    bool setCells (int lane, Lane cells);

    bool undo();
    bool redo();
    bool canUndo() const noexcept { return ! m_undo.empty(); }
    bool canRedo() const noexcept { return ! m_redo.empty(); }

    /** Replaces everything and forgets the undo history. */
    void setAll (const std::array<Lane, numLanes>& lanes);
    const std::array<Lane, numLanes>& getAll() const noexcept { return m_lanes; }

    /** A length brought onto the sixteenth grid inside minLength … maxLength. */
    static double limitLength (double quarterNotes) noexcept;

    std::function<void (int lane)> onChange;

private:
    template <typename Change>
    bool edit (int lane, Change&& change);
    void changed (int lane);

    std::array<Lane, numLanes> m_lanes;
    std::deque<std::array<Lane, numLanes>> m_undo, m_redo;
};

} // namespace nubo
