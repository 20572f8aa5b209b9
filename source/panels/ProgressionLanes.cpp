#include "panels/ProgressionLanes.h"

#include <cmath>

namespace nubo
{

namespace
{
    bool validLane (int lane) noexcept
    {
        return juce::isPositiveAndBelow (lane, ProgressionLanes::numLanes);
    }
} // namespace

const ProgressionLanes::Lane& ProgressionLanes::getLane (int lane) const noexcept
{
    static const Lane empty;
    return validLane (lane) ? m_lanes[(size_t) lane] : empty;
}

const ProgressionCell* ProgressionLanes::getCell (int lane, int index) const noexcept
{
    const auto& cells = getLane (lane);
    return juce::isPositiveAndBelow (index, (int) cells.size()) ? &cells[(size_t) index] : nullptr;
}

double ProgressionLanes::limitLength (double quarterNotes) noexcept
{
    if (! std::isfinite (quarterNotes))
        return 4.0;

    const double onGrid = std::round (quarterNotes * 4.0) / 4.0;
    return juce::jlimit (ProgressionCell::minLength, ProgressionCell::maxLength, onGrid);
}

template <typename Change>
bool ProgressionLanes::edit (int lane, Change&& change)
{
    if (! validLane (lane))
        return false;

    auto before = m_lanes;
    auto copy = m_lanes[(size_t) lane];

    if (! change (copy) || copy == m_lanes[(size_t) lane])
        return false;

    m_lanes[(size_t) lane] = std::move (copy);
    m_undo.push_back (std::move (before));

    if ((int) m_undo.size() > maxUndoSteps)
        m_undo.pop_front();

    m_redo.clear();
    changed (lane);
    return true;
}

void ProgressionLanes::changed (int lane)
{
    if (onChange)
        onChange (lane);
}

bool ProgressionLanes::insert (int lane, int index, const ProgressionCell& cell)
{
    return edit (lane, [&] (Lane& cells) {
        if (index < 0 || index > (int) cells.size() || (int) cells.size() >= maxCells)
            return false;

        auto limited = cell;
        limited.length = limitLength (cell.length);
        cells.insert (cells.begin() + index, limited);
        return true;
    });
}

bool ProgressionLanes::replace (int lane, int index, const ProgressionCell& cell)
{
    return edit (lane, [&] (Lane& cells) {
        if (! juce::isPositiveAndBelow (index, (int) cells.size()))
            return false;

        cells[(size_t) index] = cell;
        cells[(size_t) index].length = limitLength (cell.length);
        return true;
    });
}

bool ProgressionLanes::remove (int lane, int index)
{
    return edit (lane, [&] (Lane& cells) {
        if (! juce::isPositiveAndBelow (index, (int) cells.size()))
            return false;

        cells.erase (cells.begin() + index);
        return true;
    });
}

bool ProgressionLanes::move (int lane, int from, int to)
{
    return edit (lane, [&] (Lane& cells) {
        const int n = (int) cells.size();

        if (! juce::isPositiveAndBelow (from, n) || ! juce::isPositiveAndBelow (to, n) || from == to)
            return false;

        auto cell = cells[(size_t) from];
        cells.erase (cells.begin() + from);
        cells.insert (cells.begin() + to, cell);
        return true;
    });
}

bool ProgressionLanes::duplicate (int lane, int index)
{
    return edit (lane, [&] (Lane& cells) {
        if (! juce::isPositiveAndBelow (index, (int) cells.size()) || (int) cells.size() >= maxCells)
            return false;

        auto cell = cells[(size_t) index];
        cells.insert (cells.begin() + index + 1, cell);
        return true;
    });
}

bool ProgressionLanes::setLength (int lane, int index, double quarterNotes)
{
    return edit (lane, [&] (Lane& cells) {
        if (! juce::isPositiveAndBelow (index, (int) cells.size()))
            return false;

        cells[(size_t) index].length = limitLength (quarterNotes);
        return true;
    });
}

bool ProgressionLanes::setLocked (int lane, int index, bool locked)
{
    return edit (lane, [&] (Lane& cells) {
        if (! juce::isPositiveAndBelow (index, (int) cells.size()))
            return false;

        cells[(size_t) index].locked = locked;
        return true;
    });
}

bool ProgressionLanes::setRest (int lane, int index, bool rest)
{
    return edit (lane, [&] (Lane& cells) {
        if (! juce::isPositiveAndBelow (index, (int) cells.size()))
            return false;

        cells[(size_t) index].rest = rest;
        return true;
    });
}

bool ProgressionLanes::copyLane (int from, int to)
{
    if (! validLane (from) || from == to)
        return false;

    const auto source = m_lanes[(size_t) from];
    return edit (to, [&] (Lane& cells) {
        cells = source;
        return true;
    });
}

bool ProgressionLanes::transpose (int lane, int semitones)
{
    return edit (lane, [&] (Lane& cells) {
        for (auto& cell : cells)
        {
            const int root = cell.chord.root + semitones;

            if (root < 0 || root > 127)
                return false;

            cell.chord.root = root;
        }

        return semitones != 0;
    });
}

bool ProgressionLanes::reKey (int lane, int fromKey, int toKey)
{
    int shift = ((toKey - fromKey) % 12 + 12) % 12;

    if (shift > 6)
        shift -= 12;

    return transpose (lane, shift);
}

bool ProgressionLanes::clear (int lane)
{
    return edit (lane, [] (Lane& cells) {
        if (cells.empty())
            return false;

        cells.clear();
        return true;
    });
}

bool ProgressionLanes::setCells (int lane, Lane newCells)
{
    return edit (lane, [&] (Lane& cells) {
        if ((int) newCells.size() > maxCells)
            newCells.resize ((size_t) maxCells);

        for (auto& cell : newCells)
            cell.length = limitLength (cell.length);

        cells = std::move (newCells);
        return true;
    });
}

bool ProgressionLanes::undo()
{
    if (m_undo.empty())
        return false;

    m_redo.push_back (m_lanes);
    m_lanes = std::move (m_undo.back());
    m_undo.pop_back();
    changed (-1);
    return true;
}

bool ProgressionLanes::redo()
{
    if (m_redo.empty())
        return false;

    m_undo.push_back (m_lanes);
    m_lanes = std::move (m_redo.back());
    m_redo.pop_back();
    changed (-1);
    return true;
}

void ProgressionLanes::setAll (const std::array<Lane, numLanes>& lanes)
{
    m_lanes = lanes;

    for (auto& cells : m_lanes)
    {
        if ((int) cells.size() > maxCells)
            cells.resize ((size_t) maxCells);

        for (auto& cell : cells)
            cell.length = limitLength (cell.length);
    }

    m_undo.clear();
    m_redo.clear();
    changed (-1);
}

} // namespace nubo
