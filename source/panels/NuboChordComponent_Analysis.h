#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "panels/PanelChordReactions.h"
#include "theory/ChordRecognizer.h"

#include <optional>

namespace nubo
{

/**
    Analysis Mode 1: the Default Mode layout with the wide analysis keyboard in the piano roll's
    place, showing the current chord across seven octaves with its interval structure.
*/
class NuboChordComponent_Analysis : public NuboChordComponent_Base
    , public ChordStateReactions
{
public:
    NuboChordComponent_Analysis (MidiMessageManager* scheduler, int visibleEntries);
    ~NuboChordComponent_Analysis() override;

    /** Scrolls every analysis keyboard so that pitch is its first key. */
    virtual void setCurrntPitchNameIndexFromLeft (int pitch, bool notify);

    /** Hands the current chord (without re-voicing) to the analysis keyboard. */
    void UpdateAndStoreChordTone() override;
    void updateLanguage() override;
    void setModifierKeySelector (ModifierKeySelector* selector) override;
    RouletteButton* _getPitchNameButton() const noexcept override;

    _nuboChord_PitchNameAnalysisButton* getAnalysisKeyboard() const noexcept { return m_analysisKeyboard.get(); }

    /** The chord of a state as the analysis keyboards show it: octave × 12 + root, no re-voicing. */
    static juce::Array<int> analysisTonesOf (PitchChordManager& state);

    /** Shows notes played at the MIDI input on the upper analysis keyboard, scrolled to show them,
        named in the name box by this panel's spelling rule ("CMaj/E", "C + G", "no chord"). They
        stay on show until the panel's chord changes. */
    void showPlayedChord (const juce::Array<int>& pitches, const ChordRecognizer::Result& result);
    void clearPlayedChord();
    /** Makes the recognised chord on show the panel's chord: its root, chord type, the inversion
        that puts its bass lowest ("Normal" when none does) and the root pitch and octave that
        put that bass nearest the played one. False when no recognised chord is on show. */
    bool adoptPlayedChord();
    /** The reading on show, when a played chord with a reading is on show. */
    std::optional<ChordReading> getPlayedReading() const;
    /** The twelve pitch names (index = pitch class) by this panel's spelling rule. */
    juce::StringArray spelledPitchNames() const;

protected:
    /** After every shared reaction the analysis keyboards show the new chord. */
    void afterChordReaction (Change change) override;

    std::unique_ptr<_nuboChord_PitchNameAnalysisButton> m_analysisKeyboard;

private:
    std::optional<ChordReading> m_playedReading;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_Analysis)
};

/**
    Analysis Mode 2: the current chord on the upper analysis keyboard, the saved chord on a second
    keyboard below it; the two scroll and zoom together.
*/
class NuboChordComponent_AnalysisDouble : public NuboChordComponent_Analysis
{
public:
    NuboChordComponent_AnalysisDouble (MidiMessageManager* scheduler, int visibleEntries);
    ~NuboChordComponent_AnalysisDouble() override;

    void setCurrntPitchNameIndexFromLeft (int pitch, bool notify) override;

    /** Beyond Analysis Mode 1's reactions: a new note order or saved chord also reaches the
        second keyboard. */
    void onChangedNoteOrderReplace (PitchChordManager* sender, juce::String noteOrder) override;
    void onChangeSavedPitchChordManager (PitchChordManager* sender, PitchChordManager* saved) override;

    /** Also hands the saved chord to the second keyboard, or clears it when there is none. */
    void UpdateAndStoreChordTone() override;
    void updateLanguage() override;
    void toggleStepSequencerMode() override;
    void setStepSequencerMode (bool on) override;
    void setModifierKeySelector (ModifierKeySelector* selector) override;

    _nuboChord_PitchNameAnalysisButton* getSecondAnalysisKeyboard() const noexcept { return m_secondKeyboard.get(); }

private:
    void repaintKeyboards();

    RouletteButton::RouletteButton_ListenerFunctional m_firstListener;
    RouletteButton::RouletteButton_ListenerFunctional m_secondListener;
    std::unique_ptr<_nuboChord_PitchNameAnalysisButton> m_secondKeyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_AnalysisDouble)
};

} // namespace nubo
