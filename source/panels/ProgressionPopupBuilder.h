#pragma once

#include "panels/ProgressionLanes.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nubo
{

/**
    The progression pop-up: the menu a right-click on a cell (or the lane's letter) opens, in the
    language on show, and the meaning of each item it returns.
*/
namespace ProgressionPopupBuilder
{
    enum ItemId : int
    {
        insertCurrent = 1,
        replaceCurrent,
        removeCell,
        duplicateCell,
        toggleLock,
        toggleRest,
        moveLeft,
        moveRight,
        clearLane,
        undo,
        redo,
        reKeyToMainKey,
        smoothVoicing,
        /** Makes the chord played at the MIDI input the chord buttons' chord. */
        takePlayedChord,
        lengthBase = 100,    ///< + index into getLengths()
        copyToBase = 200,    ///< + letter 0 … 3
        transposeBase = 300, ///< + semitones + 12
        templateBase = 400   ///< + template index
    };

    /** The lengths offered, in quarter notes: a sixteenth, an eighth, a quarter, a half, a bar,
        two bars, four bars. */
    const juce::Array<double>& getLengths();
    /** The name of a length in the language on show ("1/16", "1 bar", "2小節"). */
    juce::String lengthName (double quarterNotes, int languageMode);

    /** The menu for cell index of lane (index == the lane's size: the empty cell after the last;
        -1: the lane as a whole). languageMode as Define_ChordName::m_laguageMode. hasPlayedChord
        enables the item that takes the chord played at the MIDI input. */
    juce::PopupMenu build (const ProgressionLanes& lanes, int lane, int index, int languageMode, bool hasPlayedChord = false);

    /** The text of a plain item in a language (for tests and the posted line). */
    juce::String itemText (int itemId, int languageMode);
} // namespace ProgressionPopupBuilder

} // namespace nubo
