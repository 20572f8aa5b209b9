/*
 * Implements the settings roulettes of the chord panel: vertical RouletteButton columns, each
 * showing one setting's entries and writing the chosen entry to the owning panel. SettingRoulette
 * supplies the shared parts: a popup menu of every entry with the current one ticked, painting of
 * a cell, and installPatternClosures, which wires a record's paint, wheel, press and enter
 * closures from a small Pattern of options. Each subclass calls initialise from its own
 * constructor, which creates the records through installClosures and then the button components.
 * After each change of the current entry, writeCurrentEntry passes that entry, converted as the
 * setting needs, to the panel.
 */
#include "panels/SettingRoulettes.h"

#include "common/MidiValues.h"
#include "common/ValueLimits.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"
#include "widgets/FontManager.h"

#include <cmath>

namespace nubo
{

using Base = NuboChordComponent_Base;

juce::String currentEntryName (const RouletteButton& roulette)
{
    // With no current record the result is an empty string.
    const auto* record = roulette.getCurrentButtonInfo();
    return record != nullptr ? record->m_name : juce::String();
}

namespace
{
    // Menu ids are the record index plus 256, so entry 0 gets id 256 rather than 0, the value
    // JUCE's popup menus return when dismissed.
    constexpr int popupIdOffset = 256;

    bool isWheelUp (const juce::MouseWheelDetails& wheel) noexcept
    {
        // A positive deltaY counts as wheel up.
        return wheel.deltaY > 0.0f;
    }
} // namespace

//==============================================================================
SettingRoulette::SettingRoulette (Base* panel, juce::StringArray names, int childType, std::unique_ptr<juce::LookAndFeel> popupLook)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::move (popupLook))
{
    // The panel becomes the owner through which writeCurrentEntry and the closures reach the
    // settings.
    m_owner = panel;
    m_childType = childType;
}

SettingRoulette::~SettingRoulette() = default;

void SettingRoulette::initialise()
{
    // The records and their closures are created before the button components.
    _createRouletButonInfo();
    _createButtonComponent();
}

void SettingRoulette::_createRouletButonInfo()
{
    // Each record is handed to installClosures as it is created, so the subclass sets the
    // behaviour of every record.
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String SettingRoulette::getShownText (const juce::String& entry) const
{
    return entry;
}

// The base writes nothing; a subclass that changes a setting supplies its own write.
void SettingRoulette::writeCurrentEntry()
{
}

juce::String SettingRoulette::getPopupItemText (const juce::String& entry) const
{
    // The inversion names are the only ones the translation changes; the other plain entries
    // (numbers, spelling rules) pass through it unchanged.
    return Define_ChordName::convertInvertChordTypeByLanguage (entry);
}

juce::PopupMenu SettingRoulette::createPopupMenu() const
{
    juce::PopupMenu menu;
    const auto current = currentEntryName (*this);

    for (auto* record : getButtonInfos())
        menu.addItem (record->m_index + popupIdOffset, getPopupItemText (record->m_name), true, record->m_name == current);

    return menu;
}

void SettingRoulette::applyPopupResult (int result)
{
    // A result of 0 means the menu was dismissed, and the current entry is kept.
    if (result <= 0)
        return;

    // Example: choosing the third entry returns 258, which selects index 2.
    setCurrentStartIndex (result - popupIdOffset, true, true);
    writeCurrentEntry();
}

void SettingRoulette::showPopupMenu()
{
    auto menu = createPopupMenu();
    // A roulette built with a null look leaves the menu with JUCE's default look.
    menu.setLookAndFeel (m_popupLook.get());
    // The menu is asynchronous. If the roulette is deleted before a choice is made, the
    // SafePointer makes the callback do nothing.
    juce::Component::SafePointer<SettingRoulette> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [safe] (int result) {
        if (auto* r = safe.getComponent())
        {
            r->applyPopupResult (result);
            r->repaint();
        }
    });
}

void SettingRoulette::paintCell (juce::Graphics& g, const One_RouletButton_Info& record, bool useTextFactor)
{
    auto* cell = record.m_component;

    if (cell == nullptr)
        return;

    const int w = cell->getWidth(), h = cell->getHeight();
    // isMouseOver(true) also counts the cell's child components.
    const bool over = cell->isMouseOver (true);

    // Every cell starts from the same face image; the frame and the red text mark the pointed one.
    getNormalFaceImage().drawTextureTo (g, 0, 0, false);

    if (over)
    {
        g.setColour (juce::Colours::black);
        g.drawRect (0, 0, w, h, 2);
    }

    const int half = juce::jmin (w, h) / 2;
    // The text size comes from half the smaller side: a 60 by 40 cell gives 20, or 18 with
    // useTextFactor.
    const int size = useTextFactor ? (int) ((float) half * 0.9f) : half;
    g.setFont (FontManager::getFont (FontManager::MIG1BT, size, juce::Font::bold, 0.0f));
    g.setColour (over ? juce::Colours::red : juce::Colours::black);
    // Up to three lines are allowed, so long names wrap instead of being squeezed onto one.
    g.drawFittedText (m_labelPrefix + getShownText (record.m_name), 0, 0, w, h, juce::Justification::centred, 3);
}

void SettingRoulette::installPatternClosures (One_RouletButton_Info& record, Pattern pattern)
{
    // The closures keep the record's address, so the record must stay in place for as long as they
    // can run.
    auto* rec = &record;

    // The spelling rule's cells paint and post under the message-manager lock, as the layout
    // functions do: its value decides how every other child spells pitch names, so a caller off
    // the message thread (the layout runner may be run from one) waits for the message thread
    // rather than reading it mid-change. On the message thread the lock costs nothing.
    record.m_paintFunc = [this, rec, pattern] (juce::Graphics& g) {
        if (pattern.lockMessageManager)
        {
            const juce::MessageManagerLock mml;
            paintCell (g, *rec, true);
        }
        else
        {
            paintCell (g, *rec, true);
        }
    };
    record.m_mouseWheelFunc = [this, pattern] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        // Wheel up moves by wheelUpStep and wheel down by its negative, so a step of -1 makes
        // wheel up go back one entry.
        addCurrentStartIndex (isWheelUp (wheel) ? pattern.wheelUpStep : -pattern.wheelUpStep);
        writeCurrentEntry();

        // Only patterns with postOnWheel post the new entry on each wheel step; the others post it
        // on mouse enter.
        if (pattern.postOnWheel)
            post (pattern.postPrefix + currentEntryName (*this));

        repaint();
    };
    record.m_mouseDownFunc = [this, pattern] (const juce::MouseEvent& e) {
        // Remembered on every press, before any change, as the starting point a later drag
        // measures from.
        m_rememberedIndex = getCurrentStartIndex();

        // With popupWithAnyButton false, a right click does nothing; any other press opens the
        // menu.
        if (e.mods.isRightButtonDown() && ! pattern.popupWithAnyButton)
            return;

        showPopupMenu();
        repaint();
    };
    record.m_mouseEnterFunc = [this, pattern] (const juce::MouseEvent&) {
        if (pattern.lockMessageManager)
        {
            const juce::MessageManagerLock mml;
            post (pattern.postPrefix + currentEntryName (*this));
        }
        else
        {
            post (pattern.postPrefix + currentEntryName (*this));
        }
    };
}

//==============================================================================
Base::_nuboChord_ChordInvertTypeButton::_nuboChord_ChordInvertTypeButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_INVERSION, std::make_unique<_PopUpMenu_LookAndFeel_f51a22fdcb27>())
{
    initialise();
}

void Base::_nuboChord_ChordInvertTypeButton::writeCurrentEntry()
{
    // The raw entry name goes to the panel, with true as the second argument.
    m_owner->setChordInvertType (currentEntryName (*this), true);
}

void Base::_nuboChord_ChordInvertTypeButton::installClosures (One_RouletButton_Info& record)
{
    // Wheel up goes back one entry, the wheel posts nothing, and a right click also opens the
    // menu.
    installPatternClosures (record, { -1, " Chord Inversion : ", false, true, false });
}

//==============================================================================
Base::_nuboChord_CurrentChordNameButton::_nuboChord_CurrentChordNameButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_CHORD_NAME, nullptr)
{
    initialise();
}

void Base::_nuboChord_CurrentChordNameButton::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintCell (g, *r, true); };
    // There is no wheel closure. A right click sends MIDI all notes off; a left click only
    // remembers the index.
    record.m_mouseDownFunc = [this] (const juce::MouseEvent& e) {
        m_rememberedIndex = getCurrentStartIndex();

        if (! e.mods.isRightButtonDown())
            return;

        m_owner->sendMidiNoteAllReset();
        post (" Send MIDI All Note Off Message. ");
    };
    record.m_mouseEnterFunc = [this] (const juce::MouseEvent&) { post (" * Right Click * "); };
}

//==============================================================================
Base::_nuboChord_CurrentChordRootButton::_nuboChord_CurrentChordRootButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_CHORD_ROOT, nullptr)
{
    initialise();
}

juce::String Base::_nuboChord_CurrentChordRootButton::getShownText (const juce::String& entry) const
{
    // Roots are shown spelled by the panel's current pitch-name rule, while the entry keeps its
    // own name.
    return m_owner->getPitchNameStringByPitchNameRoule (entry);
}

void Base::_nuboChord_CurrentChordRootButton::writeCurrentEntry()
{
    // The entry's name is turned into a pitch number before it reaches the panel.
    m_owner->setChordRootPitchNum (PitchNameInfo::getPitchNumberFromString (currentEntryName (*this)));
}

void Base::_nuboChord_CurrentChordRootButton::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintCell (g, *r, false); };
    record.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        // Wheel up goes back one entry and wheel down goes forward; a left click steps forward and
        // a right click steps back.
        addCurrentStartIndex (isWheelUp (wheel) ? -1 : 1);
        writeCurrentEntry();
        repaint();
    };
    record.m_mouseDownFunc = [this] (const juce::MouseEvent& e) {
        m_rememberedIndex = getCurrentStartIndex();
        addCurrentStartIndex (e.mods.isRightButtonDown() ? -1 : 1);
        writeCurrentEntry();
        repaint();
    };
    record.m_mouseEnterFunc = [this] (const juce::MouseEvent&) { post (" Chord Root : " + currentEntryName (*this)); };
}

//==============================================================================
Base::_nuboChord_CurrentMainKeyComp::_nuboChord_CurrentMainKeyComp (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_MAIN_ROOT_KEY, std::make_unique<_PopUpMenu_LookAndFeel_15e388911991>())
{
    initialise();
}

juce::String Base::_nuboChord_CurrentMainKeyComp::getShownText (const juce::String& entry) const
{
    // Main keys are shown, and listed in the menu, through the circle-of-fifths conversion.
    return PitchNameInfo::convertPitchStringToCircleofFifth (entry);
}

juce::String Base::_nuboChord_CurrentMainKeyComp::getPopupItemText (const juce::String& entry) const
{
    return getShownText (entry);
}

void Base::_nuboChord_CurrentMainKeyComp::writeCurrentEntry()
{
    const int pitch = PitchNameInfo::getPitchNumberFromString (currentEntryName (*this));
    // Only the pitch class of the entry reaches the panel.
    m_owner->setMainKey (pitchClassOf (pitch));
}

void Base::_nuboChord_CurrentMainKeyComp::installClosures (One_RouletButton_Info& record)
{
    installPatternClosures (record, { -1, " Main Root Key : ", false, true, false });
}

//==============================================================================
Base::_nuboChord_CurrentOctaveButton::_nuboChord_CurrentOctaveButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_OCTAVE, std::make_unique<_PopUpMenu_LookAndFeel_f026f748bb37>())
{
    initialise();
}

void Base::_nuboChord_CurrentOctaveButton::writeCurrentEntry()
{
    // The entry text is read as an integer, so "-1" gives -1 and a non-numeric entry gives 0.
    m_owner->setOctaveOffset (currentEntryName (*this).getIntValue());
}

void Base::_nuboChord_CurrentOctaveButton::installClosures (One_RouletButton_Info& record)
{
    // Wheel up goes forward without posting; only a press that is not a right click opens the
    // menu.
    installPatternClosures (record, { 1, "Octave Offset : ", false, false, false });
}

//==============================================================================
Base::_nuboChord_MidiChannelButton::_nuboChord_MidiChannelButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_MIDI_CHANNEL, std::make_unique<_PopUpMenu_LookAndFeel_a4d099a822f6>())
{
    initialise();
}

void Base::_nuboChord_MidiChannelButton::writeCurrentEntry()
{
    // Clamped to 1…16, so a non-numeric entry, read as 0, becomes channel 1.
    m_owner->setMidiChannel (juce::jlimit (1, 16, currentEntryName (*this).getIntValue()));
}

void Base::_nuboChord_MidiChannelButton::installClosures (One_RouletButton_Info& record)
{
    // Wheel up goes forward and posts the new channel; a right click does not open the menu.
    installPatternClosures (record, { 1, "Midi Note Channel : ", true, false, false });
}

//==============================================================================
Base::_nuboChord_NoteOrderReplaceButton::_nuboChord_NoteOrderReplaceButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_NOTE_ORDER, std::make_unique<_PopUpMenu_LookAndFeel_b0ed1c481e7b>())
{
    initialise();
}

juce::String Base::_nuboChord_NoteOrderReplaceButton::getShownText (const juce::String& entry) const
{
    // Shown and listed translated, while the panel receives the entry's own name.
    return Define_ChordName::convertNoteOrderReplaceName_JA_EN (entry);
}

juce::String Base::_nuboChord_NoteOrderReplaceButton::getPopupItemText (const juce::String& entry) const
{
    return getShownText (entry);
}

void Base::_nuboChord_NoteOrderReplaceButton::writeCurrentEntry()
{
    m_owner->setNoteOrderReplace (currentEntryName (*this));
}

void Base::_nuboChord_NoteOrderReplaceButton::installClosures (One_RouletButton_Info& record)
{
    installPatternClosures (record, { 1, "Note Order : ", true, false, false });
}

//==============================================================================
Base::_nuboChord_PitchNameRouleButton::_nuboChord_PitchNameRouleButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_SPELLING_RULE, std::make_unique<_PopUpMenu_LookAndFeel_f7d_79bbbbcafa36>())
{
    initialise();
}

void Base::_nuboChord_PitchNameRouleButton::writeCurrentEntry()
{
    m_owner->setPitchNameRouleFromString (currentEntryName (*this), true);
}

void Base::_nuboChord_PitchNameRouleButton::installClosures (One_RouletButton_Info& record)
{
    // The only pattern with lockMessageManager set, for the reason given in
    // installPatternClosures.
    installPatternClosures (record, { 1, "Pitch Name : ", true, false, true });
}

//==============================================================================
Base::_nuboChord_VelocityButton::_nuboChord_VelocityButton (Base* panel, juce::StringArray names)
    : SettingRoulette (panel, std::move (names), CHILD_TYPE_VELOCITY, nullptr)
{
    initialise();
}

int Base::_nuboChord_VelocityButton::indexOfVelocity (const RouletteButton& roulette, float velocity)
{
    // As the note messages compute it: entry n stands for n / 127.
    const auto text = juce::String (velocityToMidiByte (velocity));
    int found = 0;

    // The last record with a matching name wins, and 0 is returned when none matches.
    for (auto* record : roulette.getButtonInfos())
        if (record->m_name == text)
            found = record->m_index;

    return found;
}

void Base::_nuboChord_VelocityButton::writeCurrentEntry()
{
    // Entry "64" gives 64 / 127, about 0.504; the clamp keeps out-of-range entries within 0…1.
    m_owner->setVelocity (juce::jlimit (0.0f, 1.0f, (float) currentEntryName (*this).getIntValue() / 127.0f));
}

int Base::_nuboChord_VelocityButton::indexForDrag (int dx, int dy) const
{
    const int v = dy / 10;
    // Each 10 pixels of drag is one step. Integer division truncates toward zero, so moves under
    // 10 pixels change nothing.
    const int u = dx / 10;
    // Up and right raise the velocity; the axis that moved further wins.
    const int change = std::abs (v) >= std::abs (u) ? -v : u;
    // jmax keeps the upper bound at 0 when the roulette has no entries.
    return juce::jlimit (0, juce::jmax (0, getButtonInfos().size() - 1), m_rememberedIndex + change);
}

void Base::_nuboChord_VelocityButton::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintCell (g, *r, true); };
    record.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        addCurrentStartIndex (isWheelUp (wheel) ? 1 : -1);
        writeCurrentEntry();
        post ("Midi Velocity : " + currentEntryName (*this));
        repaint();
    };
    // A press opens no menu; it only remembers the starting index for the drag.
    record.m_mouseDownFunc = [this] (const juce::MouseEvent&) { m_rememberedIndex = getCurrentStartIndex(); };
    record.m_mouseDragFunc = [this] (const juce::MouseEvent& e) {
        const auto offset = e.position - e.mouseDownPosition;
        const int index = indexForDrag (juce::roundToInt (offset.x), juce::roundToInt (offset.y));

        // Nothing is written or posted while the drag stays on the same entry.
        if (index == getCurrentStartIndex())
            return;

        setCurrentStartIndex (index, true, true);
        repaint();
        writeCurrentEntry();
        post ("Midi Velocity : " + currentEntryName (*this));
    };
    record.m_mouseEnterFunc = [this] (const juce::MouseEvent&) { post ("Midi Velocity : " + currentEntryName (*this)); };
}

} // namespace nubo
