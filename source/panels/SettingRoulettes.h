#pragma once

#include "panels/NuboChordComponent_Base.h"

namespace nubo
{

/** The name of the entry a roulette shows at its start index (empty without entries). */
juce::String currentEntryName (const RouletteButton& roulette);

/**
    What the setting roulettes every chord panel shows have in common: one cell each, showing the
    current value of the panel's chord state after the label prefix. A named roulette changes its
    value with the wheel, a click or a pop-up menu (the velocity also with a drag), writes it into
    the panel's state and describes itself in the notification strip while the pointer is on it.

    A named roulette gives only what is its own: the text an entry shows, what writing an entry
    does, how its cells react (installClosures) and, when it has a pop-up, the look of the pop-up
    and the text of its items. The records are built by the base, which calls installClosures on
    each; a derived constructor therefore builds them (initialise()), once its own part exists.
*/
class SettingRoulette : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    ~SettingRoulette() override;

    void _createRouletButonInfo() final;

    /** The text the cell shows after the label prefix; the entry itself unless overridden. */
    virtual juce::String getShownText (const juce::String& entry) const;
    /** Writes the value of the entry now shown into the panel's state; does nothing unless
        overridden (a roulette that only shows a value). */
    virtual void writeCurrentEntry();

    /** The pop-up: one item per entry, the current one ticked; item identifiers are index + 256
        so that 0 stays "dismissed". */
    juce::PopupMenu createPopupMenu() const;
    /** Moves to the entry a pop-up result names and writes it; 0 (dismissed) changes nothing. */
    void applyPopupResult (int result);
    /** Opens the pop-up at the roulette without blocking; the choice is applied, and the roulette
        repainted, when the menu closes and the roulette still exists. */
    void showPopupMenu();

    /** The start index at the last mouse-down: the origin of a drag. */
    int m_rememberedIndex = 0;

protected:
    /** popupLook may be null for a roulette without a pop-up. */
    SettingRoulette (NuboChordComponent_Base* panel, juce::StringArray names, int childType, std::unique_ptr<juce::LookAndFeel> popupLook);

    /** Builds the records and their cells; called by each derived constructor. */
    void initialise();

    /** The text of a pop-up item for an entry. */
    virtual juce::String getPopupItemText (const juce::String& entry) const;
    /** Sets the paint and event closures of one record. */
    virtual void installClosures (One_RouletButton_Info& record) = 0;

    /** How a roulette that follows the common pattern (face with the prefixed text, wheel steps,
        pop-up on a click, a post on pointing) differs from the others. */
    struct Pattern
    {
        int wheelUpStep;        // the move for a wheel turned up (+1 or -1)
        const char* postPrefix; // posted with the entry on pointing (and on a wheel step when set)
        bool postOnWheel;
        bool popupWithAnyButton; // otherwise a right-click is left to the panel's listeners
        bool lockMessageManager; // see installPatternClosures
    };
    void installPatternClosures (One_RouletButton_Info& record, Pattern pattern);

    /** The common face of a cell: the roulette's face, a hover outline and the text, whose size is
        0.9 of half the cell's shorter side when useTextFactor is set, else half of it. */
    void paintCell (juce::Graphics& g, const One_RouletButton_Info& record, bool useTextFactor);

private:
    std::unique_ptr<juce::LookAndFeel> m_popupLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingRoulette)
};

/** The inversion type: wheel, pop-up with any button. */
class NuboChordComponent_Base::_nuboChord_ChordInvertTypeButton final : public SettingRoulette
{
public:
    _nuboChord_ChordInvertTypeButton (NuboChordComponent_Base* panel, juce::StringArray names);
    void writeCurrentEntry() override;

private:
    void installClosures (One_RouletButton_Info& record) override;
};

/** The chord name: shows the panel's chord type (the chord buttons choose it, so it writes
    nothing); a right-click sends the all-notes-off reset. */
class NuboChordComponent_Base::_nuboChord_CurrentChordNameButton final : public SettingRoulette
{
public:
    _nuboChord_CurrentChordNameButton (NuboChordComponent_Base* panel, juce::StringArray names);

private:
    void installClosures (One_RouletButton_Info& record) override;
};

/** The chord root, spelled by the panel's rule: wheel, click steps up, right-click down. */
class NuboChordComponent_Base::_nuboChord_CurrentChordRootButton final : public SettingRoulette
{
public:
    _nuboChord_CurrentChordRootButton (NuboChordComponent_Base* panel, juce::StringArray names);
    juce::String getShownText (const juce::String& entry) const override;
    void writeCurrentEntry() override;

private:
    void installClosures (One_RouletButton_Info& record) override;
};

/** The main key, in key-name spelling: wheel, pop-up with any button. */
class NuboChordComponent_Base::_nuboChord_CurrentMainKeyComp final : public SettingRoulette
{
public:
    _nuboChord_CurrentMainKeyComp (NuboChordComponent_Base* panel, juce::StringArray names);
    juce::String getShownText (const juce::String& entry) const override;
    void writeCurrentEntry() override;

private:
    juce::String getPopupItemText (const juce::String& entry) const override;
    void installClosures (One_RouletButton_Info& record) override;
};

/** The octave offset: wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_CurrentOctaveButton final : public SettingRoulette
{
public:
    _nuboChord_CurrentOctaveButton (NuboChordComponent_Base* panel, juce::StringArray names);
    void writeCurrentEntry() override;

private:
    void installClosures (One_RouletButton_Info& record) override;
};

/** The MIDI channel (written clamped to 1...16): wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_MidiChannelButton final : public SettingRoulette
{
public:
    _nuboChord_MidiChannelButton (NuboChordComponent_Base* panel, juce::StringArray names);
    void writeCurrentEntry() override;

private:
    void installClosures (One_RouletButton_Info& record) override;
};

/** The note order, shown in the current language: wheel, pop-up. */
class NuboChordComponent_Base::_nuboChord_NoteOrderReplaceButton final : public SettingRoulette
{
public:
    _nuboChord_NoteOrderReplaceButton (NuboChordComponent_Base* panel, juce::StringArray names);
    juce::String getShownText (const juce::String& entry) const override;
    void writeCurrentEntry() override;

private:
    juce::String getPopupItemText (const juce::String& entry) const override;
    void installClosures (One_RouletButton_Info& record) override;
};

/** The spelling rule: wheel, pop-up; writing it respells every shown pitch name. */
class NuboChordComponent_Base::_nuboChord_PitchNameRouleButton final : public SettingRoulette
{
public:
    _nuboChord_PitchNameRouleButton (NuboChordComponent_Base* panel, juce::StringArray names);
    void writeCurrentEntry() override;

private:
    void installClosures (One_RouletButton_Info& record) override;
};

/** The velocity: wheel, and a drag of 10 pixels per step along the axis that moved further. */
class NuboChordComponent_Base::_nuboChord_VelocityButton final : public SettingRoulette
{
public:
    _nuboChord_VelocityButton (NuboChordComponent_Base* panel, juce::StringArray names);
    void writeCurrentEntry() override;

    /** The entry showing velocity × 127 truncated (the last equal one), or the first entry. */
    static int indexOfVelocity (const RouletteButton& roulette, float velocity);
    /** The index a drag by (dx, dy) pixels from the mouse-down leads to, within the entries. */
    int indexForDrag (int dx, int dy) const;

private:
    void installClosures (One_RouletButton_Info& record) override;
};

} // namespace nubo
