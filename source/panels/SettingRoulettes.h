#pragma once

#include "panels/NuboChordComponent_Base.h"

namespace nubo
{

/** The name of the entry a roulette shows at its start index (empty without entries). */
juce::String currentEntryName (const RouletteButton& roulette);

/**
    The setting roulettes every chord panel shows: one cell each, showing the current value of
    the panel's chord state. Each changes its value with the wheel, a click or a pop-up menu (the
    velocity also with a drag), writes it into the panel's state and describes itself in the
    notification strip while the pointer is on it.
*/

/** The inversion type: wheel, pop-up with any button. */
class NuboChordComponent_Base::_nuboChord_ChordInvertTypeButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_ChordInvertTypeButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The pop-up of the entries, the current one ticked; item identifiers are index + 256. */
    juce::PopupMenu createPopupMenu() const;
    /** Applies a pop-up result (0 = dismissed: nothing changes). */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette; the choice is applied when the menu closes. */
    void showPopupMenu();

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_ChordInvertTypeButton)
};

/** The chord name: shows the panel's chord type; a right-click sends the all-notes-off reset. */
class NuboChordComponent_Base::_nuboChord_CurrentChordNameButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_CurrentChordNameButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_CurrentChordNameButton)
};

/** The chord root, spelled by the panel's rule: wheel, click steps up, right-click down. */
class NuboChordComponent_Base::_nuboChord_CurrentChordRootButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_CurrentChordRootButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_CurrentChordRootButton)
};

/** The main key, in key-name spelling: wheel, pop-up with any button. */
class NuboChordComponent_Base::_nuboChord_CurrentMainKeyComp final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_CurrentMainKeyComp (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The pop-up of the entries, the current one ticked; item identifiers are index + 256. */
    juce::PopupMenu createPopupMenu() const;
    /** Applies a pop-up result (0 = dismissed: nothing changes). */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette; the choice is applied when the menu closes. */
    void showPopupMenu();

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_CurrentMainKeyComp)
};

/** The octave offset: wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_CurrentOctaveButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_CurrentOctaveButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The pop-up of the entries, the current one ticked; item identifiers are index + 256. */
    juce::PopupMenu createPopupMenu() const;
    /** Applies a pop-up result (0 = dismissed: nothing changes). */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette; the choice is applied when the menu closes. */
    void showPopupMenu();

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_CurrentOctaveButton)
};

/** The MIDI channel: wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_MidiChannelButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_MidiChannelButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The pop-up of the entries, the current one ticked; item identifiers are index + 256. */
    juce::PopupMenu createPopupMenu() const;
    /** Applies a pop-up result (0 = dismissed: nothing changes). */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette; the choice is applied when the menu closes. */
    void showPopupMenu();

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_MidiChannelButton)
};

/** The note order, shown in the current language: wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_NoteOrderReplaceButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_NoteOrderReplaceButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The pop-up of the entries, the current one ticked; item identifiers are index + 256. */
    juce::PopupMenu createPopupMenu() const;
    /** Applies a pop-up result (0 = dismissed: nothing changes). */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette; the choice is applied when the menu closes. */
    void showPopupMenu();

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_NoteOrderReplaceButton)
};

/** The spelling rule: wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_PitchNameRouleButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_PitchNameRouleButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The pop-up of the entries, the current one ticked; item identifiers are index + 256. */
    juce::PopupMenu createPopupMenu() const;
    /** Applies a pop-up result (0 = dismissed: nothing changes). */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette; the choice is applied when the menu closes. */
    void showPopupMenu();

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_PitchNameRouleButton)
};

/** The velocity: wheel, and a drag of 10 pixels per step along the axis that moved further. */
class NuboChordComponent_Base::_nuboChord_VelocityButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_VelocityButton (NuboChordComponent_Base* panel, juce::StringArray names);

    void _createRouletButonInfo() override;
    /** The text the cell shows after the label prefix. */
    juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state. */
    void writeCurrentEntry();
    /** The entry showing velocity × 127 truncated (the last equal one), or the first entry. */
    static int indexOfVelocity (const RouletteButton& roulette, float velocity);
    /** The index a drag by (dx, dy) pixels from the mouse-down leads to. */
    int indexForDrag (int dx, int dy) const;

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);

    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_VelocityButton)
};

} // namespace nubo
