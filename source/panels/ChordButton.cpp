/*
 * Implements the chord button, a vertical roulette of chord-name cells whose per-cell closures
 * route pointer events to the owning panel. The list changer holds one function per chord list.
 * List 0 rebuilds the diatonic list from the panel's key and root and sets m_refreshFlag, so
 * updateChordNameList re-runs it after chord-state changes. The other lists load fixed tables and
 * clear the flag. Each cell paints itself by asking the panel for the chord's tones at the current
 * root, inversion and note order, then picks the light or dark face by diatonic membership.
 * Hovering sets the panel chord, pressing plays it and releasing stops it; modifier keys switch
 * lists, step the root or inversion, or export the chord as a dragged file.
 */
#include "panels/ChordButton.h"

#include "common/Utf8Text.h"
#include "common/ValueLimits.h"
#include "panels/SettingRoulettes.h"
#include "theory/ChordGenerator.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"
#include "widgets/FontManager.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

#include <cmath>

namespace nubo
{

using Base = NuboChordComponent_Base;

namespace
{
    /** Posted when a dragged chord could not be written (folder not writable, disk full). */
    juce::String exportFailedText()
    {
        // Language mode 1 selects the English text; any other value selects the Japanese one.
        return PitchNameInfo::m_laguageMode == 1 ? juce::String ("Export failed : file not written")
                                                 : utf8Text (u8"ファイルを書き出せませんでした");
    }

    bool anyMouseButtonHeldNow()
    {
        // Reads the live modifier state, not the event's, so hover and release handlers can ignore
        // events that arrive while some button is still down.
        return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    }

    juce::StringArray joined (std::initializer_list<juce::StringArray> lists)
    {
        // Appends the lists in argument order; addArray keeps duplicates.
        juce::StringArray all;

        for (const auto& list : lists)
            all.addArray (list);

        return all;
    }

    /** The fixed lists, built once and kept for the process. */
    const juce::StringArray& fixedList (int i)
    {
        // Slot 0 stays empty because list 0 is rebuilt from the panel state on each call and never
        // read from this table; the function-local static is built on first use.
        static const juce::StringArray lists[] = {
            {},
            joined ({ Define_ChordName::get3rdChordNameList(), Define_ChordName::get4thChordNameList() }),
            joined ({ Define_ChordName::get9thChordNameList(), Define_ChordName::get11thChordNameList(),
                      Define_ChordName::get13thChordNameList() }),
            Define_ChordName::getAllMajorChordNameList(),
            Define_ChordName::getAllMinorChordNameList(),
            Define_ChordName::getAllSus4ChordnameList(),
            Define_ChordName::getAllChordNameList(),
        };
        // Clamping sends -1 to the empty slot 0 and 9 to "All Chord" (slot 6).
        return lists[juce::jlimit (0, 6, i)];
    }
} // namespace

//==============================================================================
juce::StringArray Base::_nuboChord_ChordButton_ListChanger::getListNames()
{
    // The order must match the slots of fixedList and listCount (7), since the constructor pairs
    // names[i] with list i.
    return { "DiaTonic Chord Only", "3rd and 4th", "Tension Chords", "All Major Chord", "All Minor Chord", "All Sus4 Chord", "All Chord" };
}

Base::_nuboChord_ChordButton_ListChanger::_nuboChord_ChordButton_ListChanger()
{
    const auto names = getListNames();

    // The diatonic list reads the panel's main key and root at call time, so re-running it after a
    // key change yields a new list; setting the refresh flag asks updateChordNameList to do
    // exactly that.
    m_listFunctions.push_back ([this, name = names[0]] (_nuboChord_ChordButton& button) {
        auto* panel = button.getOwnerPanel();
        button.applyChordNameList (ChordGenerator::getDiatonicChordNameList (panel->getMainKey(), panel->getChordRootPitchNum()), name);
        m_refreshFlag = true;
    });

    // Lists 1 to 6 do not depend on chord state, so they clear the refresh flag.
    for (int i = 1; i < listCount; ++i)
        m_listFunctions.push_back ([this, i, name = names[i]] (_nuboChord_ChordButton& button) {
            button.applyChordNameList (fixedList (i), name);
            m_refreshFlag = false;
        });
}

void Base::_nuboChord_ChordButton_ListChanger::applyList (int i, _nuboChord_ChordButton& button)
{
    // Out-of-range indices are ignored, including the initial m_activeList of -1.
    if (i < 0 || i >= (int) m_listFunctions.size())
        return;

    // The function may be the one running: call a copy.
    auto function = m_listFunctions[(size_t) i];
    function (button);
}

//==============================================================================
Base::_nuboChord_ChordButton::_nuboChord_ChordButton (Base* panel, juce::StringArray names, int visibleCount)
    : RouletteButton (std::move (names), visibleCount, ROULETTE_TYPE_VERTICAL)
    , m_listChanger (std::make_unique<_nuboChord_ChordButton_ListChanger>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_CHORD_BUTTON;

    // The default drag hands the single exported path to the platform file drag, with the chord
    // cell as source and moving allowed.
    m_externalDrag = [] (const juce::File& file, juce::Component& cell) {
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, true, &cell);
    };

    // The light face is used for diatonic cells and the dark face for the rest; both draw only
    // when a texture is requested.
    m_normalFace.setImagePaintFunk ([this] (juce::Graphics& g, DrawableImage_FunctionalImage* image) { paintFace (g, image, false); });
    m_darkFace.setImagePaintFunk ([this] (juce::Graphics& g, DrawableImage_FunctionalImage* image) { paintFace (g, image, true); });

    // The records are built first, each with its closures, and the cell components are created
    // from them afterwards.
    _createRouletButonInfo();
    _createButtonComponent();
}

Base::_nuboChord_ChordButton::~_nuboChord_ChordButton() = default;

void Base::_nuboChord_ChordButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

void Base::_nuboChord_ChordButton::updateChordNameList()
{
    // Re-runs only a list that depends on chord state (the refresh flag is set only by list 0) and
    // only once a list has been chosen (m_activeList starts at -1).
    if (m_listChanger->m_refreshFlag && m_listChanger->m_activeList >= 0)
        m_listChanger->applyList (m_listChanger->m_activeList, *this);
}

void Base::_nuboChord_ChordButton::applyChordNameList (const juce::StringArray& entries, const juce::String& listName)
{
    setTargetButtonStringArray (entries, true);
    // Start index 0 shows the first entry; the post reads, e.g., "Chord Name List : All Chord".
    setCurrentStartIndex (0, true, true);
    post (m_listChanger->m_title + listName);
}

bool Base::_nuboChord_ChordButton::isDiatonicEntry (const juce::String& chordName) const
{
    auto* panel = m_owner;
    const int root = panel->getChordRootPitchNum();
    // The note-order replacement is looked up from the panel's current replace-order string;
    // paintCell uses the same steps, so both agree on what counts as diatonic.
    auto* reorder = panel->getNoteOrderReplaceSelector().getNoteReplaceByTypeString (panel->getNoteReplaceOrder());
    const auto tones = panel->getChordToneChoose (root, chordName, panel->getChordInvertType(), reorder, false);
    return PitchNameInfo::isDiatonicChord (panel->getMainKey(), root, chordName, tones);
}

void Base::_nuboChord_ChordButton::paintFace (juce::Graphics& g, DrawableImage_FunctionalImage* image, bool dark)
{
    const int w = image->getImageWidth(), h = image->getImageHeight();
    juce::Path face;
    face.addRectangle (0.0f, 0.0f, (float) w, (float) h);
    const auto white = RYBColorHelper::m_white_A_Col.colour;
    // The dark face is the same white with each channel scaled by 0.8.
    GRAPHICS_DRAW::DrawGradiRect (g, face, dark ? GRAPHICS_DRAW::scaledChannels (white, 0.8f) : white);
    GRAPHICS_DRAW::DrawRectStroke_WithShadow (g, face);

    auto& mark = m_owner->getPanelMark();
    // Keep a redraw the layout asked for: setColor replaces the flag.
    mark.setColor (juce::Colours::black, mark.isRedrawNeeded() || mark.getColor() != juce::Colours::black);
    mark.prepareIfNeeded();
    // The panel mark sits 5 px from the left, centred vertically.
    mark.drawTextureTo (g, 5, (h - mark.getImageHeight()) / 2, false);
}

void Base::_nuboChord_ChordButton::paintCell (juce::Graphics& g, const One_RouletButton_Info& record)
{
    auto* cell = record.m_component;

    // Nothing is painted until the cell component exists.
    if (cell == nullptr)
        return;

    const int w = cell->getWidth(), h = cell->getHeight();
    const auto& name = record.m_name;
    auto* panel = m_owner;
    auto* reorder = panel->getNoteOrderReplaceSelector().getNoteReplaceByTypeString (panel->getNoteReplaceOrder());
    const int root = panel->getChordRootPitchNum();
    const auto tones = panel->getChordToneChoose (root, name, panel->getChordInvertType(), reorder, false);
    // Tones are computed at paint time, so a repaint is enough for a cell to follow root, key or
    // inversion changes.
    const bool diatonic = PitchNameInfo::isDiatonicChord (panel->getMainKey(), root, name, tones);

    (diatonic ? m_normalFace : m_darkFace).drawTextureToFit (g, { 0, 0, w, h }, false);

    const bool over = cell->isMouseOver (true);

    if (over)
    {
        // Hovered only gives an opaque 2 px black border; pressed gives a faint one (alpha 0x33).
        g.setColour (cell->isMouseButtonDown (true) ? juce::Colours::black.withAlpha ((juce::uint8) 0x33) : juce::Colours::black);
        g.drawRect (0, 0, w, h, 2);
    }

    // The font size is half the shorter side times 0.93: a 120×40 cell gives 40/2 = 20, then 18.6,
    // which truncates to 18.
    const int size = (int) ((float) (juce::jmin (w, h) / 2) * 0.93f);
    const auto& font = FontManager::getFont (FontManager::MIG1BT, size, juce::Font::bold, 0.1f);
    g.setFont (font);
    g.setColour (over ? juce::Colours::red : juce::Colours::black);

    // Text starts 10 px right of the mark; k is capped at w so the area width never goes negative.
    // With a 30 px mark and w = 120, k = 40 and the area is 80 px wide.
    const int k = juce::jmin (panel->getPanelMark().getImageWidth() + 10, w);
    const juce::Rectangle<int> textArea (k, 0, w - k, h);
    g.drawText (name, textArea, juce::Justification::centred, true);

    // When the panel yields no tones for this chord, a 1.5 px line strikes through the name. Its
    // width is the text width (capped at the area width) plus 10, and it is centred in the area.
    if (tones.isEmpty())
    {
        const float textWidth = std::ceil (font.getStringWidthFloat (name));
        const float lineWidth = juce::jmin ((float) textArea.getWidth(), textWidth) + 10.0f;
        const float x = (float) textArea.getCentreX() - lineWidth / 2.0f;
        const float y = (float) textArea.getCentreY();
        g.drawLine (x, y, x + lineWidth, y, 1.5f);
    }
}

void Base::_nuboChord_ChordButton::installClosures (One_RouletButton_Info& record)
{
    // The closures capture the record's address, so each one reads the record's current name when
    // it runs.
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintCell (g, *r); };

    record.m_mouseEnterFunc = [this, r] (const juce::MouseEvent&) {
        // Hovering with a button down is ignored, so dragging across cells does not change the
        // chord.
        if (anyMouseButtonHeldNow())
            return;

        const auto name = r->m_name;
        m_owner->setChordName (name);

        if (auto* chordName = m_owner->_getCurrentChordNameButton())
            chordName->setCurrentStartIndexFromButtonName (name, true, true);
    };

    record.m_mouseDownFunc = [this] (const juce::MouseEvent& e) { onMouseDown (e); };

    record.m_mouseUpFunc = [this] (const juce::MouseEvent&) {
        // A release while another button is still held leaves the chord sounding.
        if (anyMouseButtonHeldNow())
            return;

        m_owner->releaseCurrentChord();
    };

    record.m_mouseWheelFunc = [this] (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) { onMouseWheel (e, wheel); };
    record.m_mouseDragFunc = [this] (const juce::MouseEvent& e) { onMouseDrag (e); };
}

void Base::_nuboChord_ChordButton::onMouseDown (const juce::MouseEvent& e)
{
    // Reset on every press so that onMouseDrag exports at most once per press.
    m_exportedThisPress = false;

    // The secondary key applies the list under the cursor, marks it active, then moves the cursor:
    // left button +1, any other button -1, wrapped. Cursor 0 with the right button gives (0 − 1) %
    // 7 = −1, then +7 = 6, then % 7 = 6.
    if (isSecondaryKeyHeld (e.mods))
    {
        auto& changer = *m_listChanger;
        const int list = changer.m_cursor;
        changer.applyList (list, *this);
        changer.m_activeList = list;
        const int step = e.mods.isLeftButtonDown() ? 1 : -1;
        changer.m_cursor = ((changer.m_cursor + step) % _nuboChord_ChordButton_ListChanger::listCount
                            + _nuboChord_ChordButton_ListChanger::listCount)
            % _nuboChord_ChordButton_ListChanger::listCount;
        return;
    }

    const bool primaryHeld = isPrimaryKeyHeld (e.mods);

    // A right press, when a primary key is configured but not held, passes a new copy of the
    // panel's PitchChordManager part to setSavedPitchChordManager.
    if (e.mods.isRightButtonDown() && ! primaryHeld && ! isPrimaryKeyNone())
        m_owner->setSavedPitchChordManager (new PitchChordManager (static_cast<const PitchChordManager&> (*m_owner)));

    // With the primary key held, the press only prepares a drag export and plays nothing.
    if (primaryHeld)
        return;

    // In step mode the press starts the step pattern with the chord.
    m_owner->pressCurrentChord();
}

void Base::_nuboChord_ChordButton::onMouseWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel events are ignored while any button is down or while pen pressure lies strictly
    // between 0 and 1.
    if (anyMouseButtonHeldNow() || (e.pressure > 0.0f && e.pressure < 1.0f))
        return;

    m_owner->stopSequenceMidiNote();
    // Wheel up (positive deltaY) moves the start index by -1.
    const bool up = wheel.deltaY > 0.0f;

    if (isPrimaryKeyHeld (e.mods))
    {
        if (auto* root = m_owner->_getCurentChordRootButton())
        {
            // With the primary key, the wheel steps the root roulette instead and sets the panel
            // root from its new entry.
            root->addCurrentStartIndex (up ? -1 : 1);
            m_owner->setChordRootPitchNum (PitchNameInfo::getPitchNumberFromString (currentEntryName (*root)));
            root->repaint();
        }

        repaint();
        return;
    }

    if (isSecondaryKeyHeld (e.mods))
    {
        if (auto* inversion = m_owner->_getChordInvertTypeButton())
        {
            // With the secondary key, the wheel steps the inversion roulette and applies its
            // entry.
            inversion->addCurrentStartIndex (up ? -1 : 1);
            m_owner->setChordInvertType (currentEntryName (*inversion), true);
            inversion->repaint();
        }

        return;
    }

    const int d = up ? -1 : 1;
    addCurrentStartIndex (d);
    repaint();

    const int count = m_infos.size();

    if (count == 0)
        return;

    // If the panel's chord is not among the records, position stays 0; if it appears twice, the
    // last match wins.
    int position = 0;
    const auto current = m_owner->getChordName();

    for (auto* record : m_infos)
        if (record->m_name == current)
            position = record->m_index;

    // The chord is stepped by the same d as the roulette, from its own position, with wrapIndex
    // bounding the index by the record count.
    const auto name = m_infos[wrapIndex (position + d, count)]->m_name;
    m_owner->setChordName (name);

    if (auto* chordName = m_owner->_getCurrentChordNameButton())
        chordName->setCurrentStartIndexFromButtonName (name, true, true);
}

void Base::_nuboChord_ChordButton::onMouseDrag (const juce::MouseEvent& e)
{
    // Dragging exports only when a modifier selector exists and either the primary key is held or
    // no primary key is configured.
    if (m_modifierKeySelector == nullptr || ! (isPrimaryKeyHeld (e.mods) || isPrimaryKeyNone()))
        return;

    const auto offset = e.position - e.mouseDownPosition;

    // A 10 px dead zone on each axis keeps small jitters from starting an export.
    if (std::abs (juce::roundToInt (offset.x)) <= 10 && std::abs (juce::roundToInt (offset.y)) <= 10)
        return;

    auto* cell = dynamic_cast<One_RouletButton_Comp*> (e.eventComponent);

    if (e.mods.isLeftButtonDown() && ! m_exportedThisPress)
    {
        // One export per press: the pointer keeps moving while the file is dragged.
        m_exportedThisPress = true;
        // The sounding chord is stopped even when nothing gets exported.
        m_owner->sendMidiNoteOff_CurrentChord();

        // A chord with no tones writes no file.
        if (! m_owner->getChordTones (false).isEmpty())
        {
            m_owner->sendMidiNoteOff_CurrentChord();
            m_owner->stopSequenceMidiNote();

            auto& exporter = m_owner->getSaveFilePathGetter();
            // A default-constructed m_exportFolder means the exporter's own default folder is
            // used.
            const auto file = m_exportFolder == juce::File() ? exporter.exportCurrentChord() : exporter.exportCurrentChord (m_exportFolder);

            // If no file exists after the export, the failure text is posted; otherwise the
            // external drag starts from the cell.
            if (! file.existsAsFile())
                post (exportFailedText());
            else if (cell != nullptr && m_externalDrag)
                m_externalDrag (file, *cell);
        }
    }

    // The cell repaints on every drag step past the dead zone.
    if (cell != nullptr)
        cell->repaint();
}

} // namespace nubo
