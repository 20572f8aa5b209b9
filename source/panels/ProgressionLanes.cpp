/*
 * Forwards the panel's edits to a progression model. It groups the model's single undo steps into
 * panel steps: each successful edit pushes its step count onto m_undoGroups. Undo and redo replay
 * that many model steps and move the count to the other stack. m_grouping holds back onChange
 * during a batch, so listeners hear one change when it ends.
 */
#include "panels/ProgressionLanes.h"

namespace nubo
{

ProgressionLanes::ProgressionLanes()
{
    m_model->addListener (this);
}

ProgressionLanes::~ProgressionLanes()
{
    m_model->removeListener (this);
}

void ProgressionLanes::attach (ProgressionModel* model)
{
    m_model->removeListener (this);
    // A null model falls back to the adapter's own. Both group stacks are cleared because their
    // counts belonged to the previous model, and listeners are told with lane -1.
    m_model = model != nullptr ? model : &m_own;
    m_model->addListener (this);
    m_undoGroups.clear();
    m_redoGroups.clear();
    progressionChanged (*m_model);
}

void ProgressionLanes::progressionChanged (ProgressionModel& model)
{
    // A restore replaces everything and forgets the history.
    if (! model.canUndo() && ! model.canRedo())
    {
        m_undoGroups.clear();
        m_redoGroups.clear();
    }

    if (onChange && ! m_grouping)
        onChange (-1);
}

void ProgressionLanes::pushGroup (int steps)
{
    m_undoGroups.push_back (steps);
    m_redoGroups.clear();

    // The cap counts panel steps, not model steps; the oldest group is dropped first.
    if ((int) m_undoGroups.size() > ProgressionModel::maxUndoSteps)
        m_undoGroups.erase (m_undoGroups.begin());
}

bool ProgressionLanes::single (bool done)
{
    if (done)
        pushGroup (1);

    return done;
}

bool ProgressionLanes::setLength (int lane, int index, double quarterNotes)
{
    const auto* cell = getCell (lane, index);

    // Setting the length it already has (after limiting) is no change, so no undo group is pushed.
    if (cell == nullptr || cell->length == ProgressionChord::limitLength (quarterNotes))
        return false;

    return single (m_model->setLength (lane, index, quarterNotes));
}

bool ProgressionLanes::setCells (int lane, Lane cells)
{
    if (! juce::isPositiveAndBelow (lane, numLanes))
        return false;

    // Extra cells are cut and each cell is limited, so the comparison matches how the model would
    // store them.
    if ((int) cells.size() > maxCells)
        cells.resize ((size_t) maxCells);

    Lane limited;
    for (const auto& cell : cells)
        limited.push_back (cell.limited());

    if (limited == getLane (lane))
        return false;

    int steps = 0;
    m_grouping = true;

    if (m_model->clear (lane))
        ++steps;

    for (size_t i = 0; i < limited.size(); ++i)
        if (m_model->insert (lane, (int) i, limited[i]))
            ++steps;

    m_grouping = false;

    if (steps > 0)
        pushGroup (steps);

    progressionChanged (*m_model);
    return steps > 0;
}

bool ProgressionLanes::undo()
{
    // With no recorded group, as after an edit made straight on the model, one model step is
    // undone.
    int steps = 1;

    if (! m_undoGroups.empty())
    {
        steps = m_undoGroups.back();
        m_undoGroups.pop_back();
    }

    int done = 0;
    m_grouping = true;

    // Stops early when the model runs out. The number actually undone is what goes onto the redo
    // stack, so redo replays exactly that.
    while (done < steps && m_model->undo())
        ++done;

    m_grouping = false;

    if (done > 0)
    {
        m_redoGroups.push_back (done);
        progressionChanged (*m_model);
    }

    return done > 0;
}

bool ProgressionLanes::redo()
{
    int steps = 1;

    if (! m_redoGroups.empty())
    {
        steps = m_redoGroups.back();
        m_redoGroups.pop_back();
    }

    int done = 0;
    m_grouping = true;

    while (done < steps && m_model->redo())
        ++done;

    m_grouping = false;

    if (done > 0)
    {
        m_undoGroups.push_back (done);
        progressionChanged (*m_model);
    }

    return done > 0;
}

} // namespace nubo
