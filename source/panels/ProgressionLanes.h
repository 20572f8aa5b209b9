#pragma once

#include "performance/ProgressionModel.h"

#include <functional>
#include <vector>

namespace nubo
{

/** One cell of a progression lane: a slot of the progression model. */
using ProgressionCell = ProgressionChord;

/**
    The four progressions A … D as the Advanced Mode panel edits them: a thin adapter over a
    progression model (its own until attach() hands it the processor's), adding what the panel
    needs besides the model's edits:
    - setCells, which replaces a lane's cells (a template, a voicing) as one undo step;
    - undo and redo by the panel's own steps, so that such a replacement goes back in one.
    Every edit returns false and changes nothing for an argument out of range. onChange is
    called after every change of the model, whoever made it (a restore too). Message thread only.
*/
class ProgressionLanes final : private ProgressionModel::Listener
{
public:
    static constexpr int numLanes = ProgressionSet::numProgressions;
    static constexpr int maxCells = Progression::maxChords;

    using Lane = std::vector<ProgressionCell>;

    ProgressionLanes();
    ~ProgressionLanes() override;

    /** Edits model from now on (nullptr: the adapter's own). */
    void attach (ProgressionModel* model);
    ProgressionModel& getModel() noexcept { return *m_model; }
    const ProgressionModel& getModel() const noexcept { return *m_model; }

    const Lane& getLane (int lane) const noexcept { return m_model->getProgression (lane).chords; }
    /** The cell, or nullptr outside the lane. */
    const ProgressionCell* getCell (int lane, int index) const noexcept { return m_model->getChord (lane, index); }
    int size (int lane) const noexcept { return (int) getLane (lane).size(); }

    bool insert (int lane, int index, const ProgressionCell& cell) { return single (m_model->insert (lane, index, cell)); }
    bool replace (int lane, int index, const ProgressionCell& cell) { return single (m_model->replace (lane, index, cell)); }
    bool remove (int lane, int index) { return single (m_model->remove (lane, index)); }
    bool move (int lane, int from, int to) { return single (m_model->move (lane, from, to)); }
    bool duplicate (int lane, int index) { return single (m_model->duplicate (lane, index)); }
    bool setLength (int lane, int index, double quarterNotes);
    bool setLocked (int lane, int index, bool locked) { return single (m_model->setLocked (lane, index, locked)); }
    bool setRest (int lane, int index, bool rest) { return single (m_model->setRest (lane, index, rest)); }
    bool copyLane (int from, int to) { return from != to && single (m_model->copyProgression (from, to)); }
    bool transpose (int lane, int semitones) { return semitones != 0 && single (m_model->transpose (lane, semitones)); }
    bool reKey (int lane, int fromKey, int toKey) { return single (m_model->reKey (lane, fromKey, toKey)); }
    bool clear (int lane) { return single (m_model->clear (lane)); }
    /** Replaces the lane's cells (at most maxCells are kept) as one undo step. */
    bool setCells (int lane, Lane cells);

    bool undo();
    bool redo();
    bool canUndo() const noexcept { return m_model->canUndo(); }
    bool canRedo() const noexcept { return m_model->canRedo(); }

    std::function<void (int lane)> onChange;

private:
    void progressionChanged (ProgressionModel&) override;
    bool single (bool done);
    void pushGroup (int steps);

    ProgressionModel m_own;
    ProgressionModel* m_model = &m_own;
    // How many model steps each of the panel's steps took (most recent last).
    std::vector<int> m_undoGroups, m_redoGroups;
    bool m_grouping = false;
};

} // namespace nubo
