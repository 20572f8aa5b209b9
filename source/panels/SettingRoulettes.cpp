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
    const auto* record = roulette.getCurrentButtonInfo();
    return record != nullptr ? record->m_name : juce::String();
}

namespace
{
    constexpr int popupIdOffset = 256;

    /** The common face of a setting cell: the roulette's face, a hover outline and the text. */
    void paintSettingCell (juce::Graphics& g, RouletteButton& roulette, const One_RouletButton_Info& record, const juce::String& text,
                           bool useTextFactor)
    {
        auto* cell = record.m_component;

        if (cell == nullptr)
            return;

        const int w = cell->getWidth(), h = cell->getHeight();
        const bool over = cell->isMouseOver (true);

        roulette.getNormalFaceImage().drawTextureTo (g, 0, 0, false);

        if (over)
        {
            g.setColour (juce::Colours::black);
            g.drawRect (0, 0, w, h, 2);
        }

        const int half = juce::jmin (w, h) / 2;
        const int size = useTextFactor ? (int) ((float) half * 0.9f) : half;
        g.setFont (FontManager::getFont (FontManager::MIG1BT, size, juce::Font::bold, 0.0f));
        g.setColour (over ? juce::Colours::red : juce::Colours::black);
        g.drawFittedText (text, 0, 0, w, h, juce::Justification::centred, 3);
    }

    bool isWheelUp (const juce::MouseWheelDetails& wheel) noexcept
    {
        return wheel.deltaY > 0.0f;
    }

    /** The pop-up pattern: one item per record, identifier index + 256, the current one ticked. */
    juce::PopupMenu makeEntryMenu (const RouletteButton& roulette, const std::function<juce::String (const juce::String&)>& itemText)
    {
        juce::PopupMenu menu;
        const auto current = currentEntryName (roulette);

        for (auto* record : roulette.getButtonInfos())
            menu.addItem (record->m_index + popupIdOffset, itemText (record->m_name), true, record->m_name == current);

        return menu;
    }

    template <typename Roulette>
    void showEntryMenu (Roulette& roulette, juce::LookAndFeel* look)
    {
        auto menu = roulette.createPopupMenu();
        menu.setLookAndFeel (look);
        juce::Component::SafePointer<Roulette> safe (&roulette);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&roulette), [safe] (int result) {
            if (auto* r = safe.getComponent())
            {
                r->applyPopupResult (result);
                r->repaint();
            }
        });
    }

    template <typename Roulette>
    bool applyEntryResult (Roulette& roulette, int result)
    {
        if (result <= 0)
            return false;

        roulette.setCurrentStartIndex (result - popupIdOffset, true, true);
        roulette.writeCurrentEntry();
        return true;
    }

    juce::String translateInversion (const juce::String& name)
    {
        return Define_ChordName::convertInvertChordTypeByLanguage (name);
    }

    /** How one of the roulettes that share the pattern behaves. */
    struct SettingBehaviour
    {
        int wheelUpStep;        // the move for a wheel turned up (+1 or −1)
        const char* postPrefix; // posted with the entry on pointing (and on a wheel step when set)
        bool postOnWheel;
        bool popupWithAnyButton; // otherwise a right-click is left to the panel's listeners
        bool lockMessageManager; // the spelling rule paints and posts under the message-manager lock
    };

    /** The shared pattern: the face with the prefixed text, the wheel, the pop-up, the post. */
    template <typename Roulette>
    void installSettingClosures (Roulette& roulette, One_RouletButton_Info& record, SettingBehaviour behaviour)
    {
        auto* r = &roulette;
        auto* rec = &record;

        record.m_paintFunc = [r, rec, behaviour] (juce::Graphics& g) {
            const auto text = r->getLabelPrefix() + r->getShownText (rec->m_name);

            if (behaviour.lockMessageManager)
            {
                const juce::MessageManagerLock mml;
                paintSettingCell (g, *r, *rec, text, true);
            }
            else
            {
                paintSettingCell (g, *r, *rec, text, true);
            }
        };
        record.m_mouseWheelFunc = [r, behaviour] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
            r->addCurrentStartIndex (isWheelUp (wheel) ? behaviour.wheelUpStep : -behaviour.wheelUpStep);
            r->writeCurrentEntry();

            if (behaviour.postOnWheel)
                r->post (behaviour.postPrefix + currentEntryName (*r));

            r->repaint();
        };
        record.m_mouseDownFunc = [r, behaviour] (const juce::MouseEvent& e) {
            r->m_rememberedIndex = r->getCurrentStartIndex();

            if (e.mods.isRightButtonDown() && ! behaviour.popupWithAnyButton)
                return;

            r->showPopupMenu();
            r->repaint();
        };
        record.m_mouseEnterFunc = [r, behaviour] (const juce::MouseEvent&) {
            if (behaviour.lockMessageManager)
            {
                const juce::MessageManagerLock mml;
                r->post (behaviour.postPrefix + currentEntryName (*r));
            }
            else
            {
                r->post (behaviour.postPrefix + currentEntryName (*r));
            }
        };
    }
} // namespace

//==============================================================================
Base::_nuboChord_ChordInvertTypeButton::_nuboChord_ChordInvertTypeButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_f51a22fdcb27>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_INVERSION;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_ChordInvertTypeButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_ChordInvertTypeButton::getShownText (const juce::String& entry) const
{
    return entry;
}

void Base::_nuboChord_ChordInvertTypeButton::writeCurrentEntry()
{
    m_owner->setChordInvertType (currentEntryName (*this), true);
}

juce::PopupMenu Base::_nuboChord_ChordInvertTypeButton::createPopupMenu() const
{
    return makeEntryMenu (*this, translateInversion);
}

void Base::_nuboChord_ChordInvertTypeButton::applyPopupResult (int result)
{
    applyEntryResult (*this, result);
}

void Base::_nuboChord_ChordInvertTypeButton::showPopupMenu()
{
    showEntryMenu (*this, m_popupLook.get());
}

void Base::_nuboChord_ChordInvertTypeButton::installClosures (One_RouletButton_Info& record)
{
    installSettingClosures (*this, record, { -1, " Chord Inversion : ", false, true, false });
}

//==============================================================================
Base::_nuboChord_CurrentChordNameButton::_nuboChord_CurrentChordNameButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
{
    m_owner = panel;
    m_childType = CHILD_TYPE_CHORD_NAME;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_CurrentChordNameButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_CurrentChordNameButton::getShownText (const juce::String& entry) const
{
    return entry;
}

void Base::_nuboChord_CurrentChordNameButton::writeCurrentEntry()
{
    // Shows the chord type only: the chord buttons choose it.
}

void Base::_nuboChord_CurrentChordNameButton::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintSettingCell (g, *this, *r, m_labelPrefix + getShownText (r->m_name), true); };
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
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
{
    m_owner = panel;
    m_childType = CHILD_TYPE_CHORD_ROOT;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_CurrentChordRootButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_CurrentChordRootButton::getShownText (const juce::String& entry) const
{
    return m_owner->getPitchNameStringByPitchNameRoule (entry);
}

void Base::_nuboChord_CurrentChordRootButton::writeCurrentEntry()
{
    m_owner->setChordRootPitchNum (PitchNameInfo::getPitchNumberFromString (currentEntryName (*this)));
}

void Base::_nuboChord_CurrentChordRootButton::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintSettingCell (g, *this, *r, m_labelPrefix + getShownText (r->m_name), false); };
    record.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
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
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_15e388911991>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_MAIN_ROOT_KEY;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_CurrentMainKeyComp::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_CurrentMainKeyComp::getShownText (const juce::String& entry) const
{
    return PitchNameInfo::convertPitchStringToCircleofFifth (entry);
}

void Base::_nuboChord_CurrentMainKeyComp::writeCurrentEntry()
{
    const int pitch = PitchNameInfo::getPitchNumberFromString (currentEntryName (*this));
    m_owner->setMainKey (pitchClassOf (pitch));
}

juce::PopupMenu Base::_nuboChord_CurrentMainKeyComp::createPopupMenu() const
{
    return makeEntryMenu (*this, [] (const juce::String& name) { return PitchNameInfo::convertPitchStringToCircleofFifth (name); });
}

void Base::_nuboChord_CurrentMainKeyComp::applyPopupResult (int result)
{
    applyEntryResult (*this, result);
}

void Base::_nuboChord_CurrentMainKeyComp::showPopupMenu()
{
    showEntryMenu (*this, m_popupLook.get());
}

void Base::_nuboChord_CurrentMainKeyComp::installClosures (One_RouletButton_Info& record)
{
    installSettingClosures (*this, record, { -1, " Main Root Key : ", false, true, false });
}

//==============================================================================
Base::_nuboChord_CurrentOctaveButton::_nuboChord_CurrentOctaveButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_f026f748bb37>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_OCTAVE;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_CurrentOctaveButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_CurrentOctaveButton::getShownText (const juce::String& entry) const
{
    return entry;
}

void Base::_nuboChord_CurrentOctaveButton::writeCurrentEntry()
{
    m_owner->setOctaveOffset (currentEntryName (*this).getIntValue());
}

juce::PopupMenu Base::_nuboChord_CurrentOctaveButton::createPopupMenu() const
{
    return makeEntryMenu (*this, translateInversion);
}

void Base::_nuboChord_CurrentOctaveButton::applyPopupResult (int result)
{
    applyEntryResult (*this, result);
}

void Base::_nuboChord_CurrentOctaveButton::showPopupMenu()
{
    showEntryMenu (*this, m_popupLook.get());
}

void Base::_nuboChord_CurrentOctaveButton::installClosures (One_RouletButton_Info& record)
{
    installSettingClosures (*this, record, { 1, "Octave Offset : ", false, false, false });
}

//==============================================================================
Base::_nuboChord_MidiChannelButton::_nuboChord_MidiChannelButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_a4d099a822f6>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_MIDI_CHANNEL;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_MidiChannelButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_MidiChannelButton::getShownText (const juce::String& entry) const
{
    return entry;
}

void Base::_nuboChord_MidiChannelButton::writeCurrentEntry()
{
    m_owner->setMidiChannel (juce::jlimit (1, 16, currentEntryName (*this).getIntValue()));
}

juce::PopupMenu Base::_nuboChord_MidiChannelButton::createPopupMenu() const
{
    return makeEntryMenu (*this, translateInversion);
}

void Base::_nuboChord_MidiChannelButton::applyPopupResult (int result)
{
    applyEntryResult (*this, result);
}

void Base::_nuboChord_MidiChannelButton::showPopupMenu()
{
    showEntryMenu (*this, m_popupLook.get());
}

void Base::_nuboChord_MidiChannelButton::installClosures (One_RouletButton_Info& record)
{
    installSettingClosures (*this, record, { 1, "Midi Note Channel : ", true, false, false });
}

//==============================================================================
Base::_nuboChord_NoteOrderReplaceButton::_nuboChord_NoteOrderReplaceButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_b0ed1c481e7b>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_NOTE_ORDER;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_NoteOrderReplaceButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_NoteOrderReplaceButton::getShownText (const juce::String& entry) const
{
    return Define_ChordName::convertNoteOrderReplaceName_JA_EN (entry);
}

void Base::_nuboChord_NoteOrderReplaceButton::writeCurrentEntry()
{
    m_owner->setNoteOrderReplace (currentEntryName (*this));
}

juce::PopupMenu Base::_nuboChord_NoteOrderReplaceButton::createPopupMenu() const
{
    return makeEntryMenu (*this, [] (const juce::String& name) { return Define_ChordName::convertNoteOrderReplaceName_JA_EN (name); });
}

void Base::_nuboChord_NoteOrderReplaceButton::applyPopupResult (int result)
{
    applyEntryResult (*this, result);
}

void Base::_nuboChord_NoteOrderReplaceButton::showPopupMenu()
{
    showEntryMenu (*this, m_popupLook.get());
}

void Base::_nuboChord_NoteOrderReplaceButton::installClosures (One_RouletButton_Info& record)
{
    installSettingClosures (*this, record, { 1, "Note Order : ", true, false, false });
}

//==============================================================================
Base::_nuboChord_PitchNameRouleButton::_nuboChord_PitchNameRouleButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
    , m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_f7d_79bbbbcafa36>())
{
    m_owner = panel;
    m_childType = CHILD_TYPE_SPELLING_RULE;
    _createRouletButonInfo();
    _createButtonComponent();
}

void Base::_nuboChord_PitchNameRouleButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_PitchNameRouleButton::getShownText (const juce::String& entry) const
{
    return entry;
}

void Base::_nuboChord_PitchNameRouleButton::writeCurrentEntry()
{
    m_owner->setPitchNameRouleFromString (currentEntryName (*this), true);
}

juce::PopupMenu Base::_nuboChord_PitchNameRouleButton::createPopupMenu() const
{
    return makeEntryMenu (*this, translateInversion);
}

void Base::_nuboChord_PitchNameRouleButton::applyPopupResult (int result)
{
    applyEntryResult (*this, result);
}

void Base::_nuboChord_PitchNameRouleButton::showPopupMenu()
{
    showEntryMenu (*this, m_popupLook.get());
}

void Base::_nuboChord_PitchNameRouleButton::installClosures (One_RouletButton_Info& record)
{
    installSettingClosures (*this, record, { 1, "Pitch Name : ", true, false, true });
}

//==============================================================================
Base::_nuboChord_VelocityButton::_nuboChord_VelocityButton (Base* panel, juce::StringArray names)
    : RouletteButton (std::move (names), 1, ROULETTE_TYPE_VERTICAL)
{
    m_owner = panel;
    m_childType = CHILD_TYPE_VELOCITY;
    _createRouletButonInfo();
    _createButtonComponent();
}

int Base::_nuboChord_VelocityButton::indexOfVelocity (const RouletteButton& roulette, float velocity)
{
    // As the note messages compute it: entry n stands for n / 127.
    const auto text = juce::String (velocityToMidiByte (velocity));
    int found = 0;

    for (auto* record : roulette.getButtonInfos())
        if (record->m_name == text)
            found = record->m_index;

    return found;
}

void Base::_nuboChord_VelocityButton::_createRouletButonInfo()
{
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String Base::_nuboChord_VelocityButton::getShownText (const juce::String& entry) const
{
    return entry;
}

void Base::_nuboChord_VelocityButton::writeCurrentEntry()
{
    m_owner->setVelocity (juce::jlimit (0.0f, 1.0f, (float) currentEntryName (*this).getIntValue() / 127.0f));
}

int Base::_nuboChord_VelocityButton::indexForDrag (int dx, int dy) const
{
    const int v = dy / 10;
    const int u = dx / 10;
    const int change = std::abs (v) >= std::abs (u) ? -v : u;
    return juce::jlimit (0, juce::jmax (0, getButtonInfos().size() - 1), m_rememberedIndex + change);
}

void Base::_nuboChord_VelocityButton::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;
    record.m_paintFunc = [this, r] (juce::Graphics& g) { paintSettingCell (g, *this, *r, m_labelPrefix + getShownText (r->m_name), true); };
    record.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        addCurrentStartIndex (isWheelUp (wheel) ? 1 : -1);
        writeCurrentEntry();
        post ("Midi Velocity : " + currentEntryName (*this));
        repaint();
    };
    record.m_mouseDownFunc = [this] (const juce::MouseEvent&) { m_rememberedIndex = getCurrentStartIndex(); };
    record.m_mouseDragFunc = [this] (const juce::MouseEvent& e) {
        const auto offset = e.position - e.mouseDownPosition;
        const int index = indexForDrag (juce::roundToInt (offset.x), juce::roundToInt (offset.y));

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
