/*
 * Builds the Advanced Mode edit menu for one cell or a whole lane, with item texts in English or
 * Japanese. Plain items use the ItemId values as their menu ids. The length, copy, transpose and
 * template submenus encode each choice as a base id plus an offset, so the caller decodes a result
 * by its range. build only reads the lanes, to enable, disable and tick items; it changes nothing.
 */
#include "panels/ProgressionPopupBuilder.h"

#include "common/Utf8Text.h"
#include "theory/ProgressionTemplates.h"

#include <cmath>
#include <numeric>

namespace nubo::ProgressionPopupBuilder
{

namespace
{
    juce::String pick (int languageMode, const char* english, const char* japanese)
    {
        // Language mode 0 selects the Japanese text; every other value falls back to English.
        return languageMode == 0 ? utf8Text (japanese) : juce::String (english);
    }

    const juce::Array<int>& transposeSteps()
    {
        // Pairs of up and down steps in semitones, listed in the Transpose submenu in this order.
        static const juce::Array<int> steps { 1, -1, 2, -2, 5, -5, 7, -7, 12, -12 };
        return steps;
    }
} // namespace

const juce::Array<double>& getLengths()
{
    static const juce::Array<double> lengths { 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };
    return lengths;
}

juce::String lengthName (double q, int languageMode)
{
    // Whole bars are multiples of four quarter notes: 8.0 gives "2 bars" and 4.0 gives "1 bar".
    if (q >= 4.0 && std::fmod (q, 4.0) == 0.0)
    {
        const int bars = (int) (q / 4.0);
        return languageMode == 0 ? juce::String (bars) + utf8Text (u8"小節") : juce::String (bars) + (bars == 1 ? " bar" : " bars");
    }

    // Fractions of a bar of 4/4 in sixteenths.
    const int sixteenths = juce::roundToInt (q * 4.0);
    // Reducing by the greatest common divisor turns 0.5 (2 sixteenths) into "1/8" and 2.0 (8
    // sixteenths) into "1/2"; 0.25 stays "1/16".
    const int divisor = std::gcd (sixteenths, 16);
    return juce::String (sixteenths / divisor) + "/" + juce::String (16 / divisor);
}

juce::String itemText (int itemId, int lm)
{
    switch (itemId)
    {
        case insertCurrent:
            return pick (lm, "Insert current chord", u8"今のコードを挿入");
        case replaceCurrent:
            return pick (lm, "Replace with current chord", u8"今のコードに置き換え");
        case removeCell:
            return pick (lm, "Delete", u8"削除");
        case duplicateCell:
            return pick (lm, "Duplicate", u8"複製");
        case toggleLock:
            return pick (lm, "Lock", u8"ロック");
        case toggleRest:
            return pick (lm, "Rest", u8"休符");
        case moveLeft:
            return pick (lm, "Move left", u8"左へ移動");
        case moveRight:
            return pick (lm, "Move right", u8"右へ移動");
        case clearLane:
            return pick (lm, "Clear", u8"クリア");
        case undo:
            return pick (lm, "Undo", u8"元に戻す");
        case redo:
            return pick (lm, "Redo", u8"やり直し");
        case reKeyToMainKey:
            return pick (lm, "Re-key to main key", u8"メインキーへ移調");
        case smoothVoicing:
            return pick (lm, "Smooth voicing", u8"滑らかなボイシング");
        case takePlayedChord:
            return pick (lm, "Take the played chord", u8"弾いたコードを取り込む");
        default:
            break;
    }

    // Ids with no fixed text, such as the submenu ids from lengthBase upwards, give an empty
    // string.
    return {};
}

juce::PopupMenu build (const ProgressionLanes& lanes, int lane, int index, int lm, bool hasPlayedChord)
{
    juce::PopupMenu menu;
    menu.addItem (takePlayedChord, itemText (takePlayedChord, lm), hasPlayedChord);
    menu.addSeparator();

    const int size = lanes.size (lane);
    // Items that need an existing cell are enabled only when cell is not null; full disables the
    // items that would add a cell.
    const auto* cell = lanes.getCell (lane, index);
    const bool full = size >= ProgressionLanes::maxCells;

    // Cell edits appear only for a cell position; index -1, the lane as a whole, goes straight to
    // the lane-wide items.
    if (index >= 0)
    {
        menu.addItem (insertCurrent, itemText (insertCurrent, lm), ! full);
        menu.addItem (replaceCurrent, itemText (replaceCurrent, lm), cell != nullptr);
        menu.addItem (removeCell, itemText (removeCell, lm), cell != nullptr);
        menu.addItem (duplicateCell, itemText (duplicateCell, lm), cell != nullptr && ! full);

        juce::PopupMenu lengths;
        for (int i = 0; i < getLengths().size(); ++i)
            lengths.addItem (lengthBase + i, lengthName (getLengths()[i], lm), cell != nullptr, cell != nullptr && cell->length == getLengths()[i]);
        menu.addSubMenu (pick (lm, "Length", u8"長さ"), lengths, cell != nullptr);

        menu.addItem (toggleLock, itemText (toggleLock, lm), cell != nullptr, cell != nullptr && cell->locked);
        menu.addItem (toggleRest, itemText (toggleRest, lm), cell != nullptr, cell != nullptr && cell->rest);
        menu.addItem (moveLeft, itemText (moveLeft, lm), cell != nullptr && index > 0);
        // Move left needs a cell before this one and Move right needs a cell after it.
        menu.addItem (moveRight, itemText (moveRight, lm), cell != nullptr && index + 1 < size);
        menu.addSeparator();
    }

    juce::PopupMenu copyTo;
    for (int letter = 0; letter < ProgressionLanes::numLanes; ++letter)
        if (letter != lane)
            copyTo.addItem (copyToBase + letter, juce::String::charToString ((juce::juce_wchar) ('A' + letter)), size > 0);
    menu.addSubMenu (pick (lm, "Copy to", u8"コピー先"), copyTo, size > 0);

    juce::PopupMenu transpose;
    for (int step : transposeSteps())
        transpose.addItem (transposeBase + step + 12, (step > 0 ? "+" : "") + juce::String (step), size > 0);
    menu.addSubMenu (pick (lm, "Transpose", u8"移調"), transpose, size > 0);

    menu.addItem (reKeyToMainKey, itemText (reKeyToMainKey, lm), size > 0);
    // Smooth voicing needs at least two cells in the lane.
    menu.addItem (smoothVoicing, itemText (smoothVoicing, lm), size > 1);

    juce::PopupMenu templates;
    for (int i = 0; i < ProgressionTemplates::getNumTemplates(); ++i)
        templates.addItem (templateBase + i, ProgressionTemplates::getName (i, lm) + "  " + ProgressionTemplates::getNumerals (i));
    // Templates are always enabled, even for an empty lane.
    menu.addSubMenu (pick (lm, "Templates", u8"テンプレート"), templates);

    menu.addSeparator();
    menu.addItem (undo, itemText (undo, lm), lanes.canUndo());
    menu.addItem (redo, itemText (redo, lm), lanes.canRedo());
    menu.addItem (clearLane, itemText (clearLane, lm), size > 0);
    return menu;
}

} // namespace nubo::ProgressionPopupBuilder
