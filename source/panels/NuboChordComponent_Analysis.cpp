/*
 * Analysis Modes 1 and 2, built on the shared chord-panel base, which is constructed with its own
 * keyboard so that no piano roll is made. The first panel puts an analysis keyboard where the
 * piano roll would be, and adds triad chord buttons and a step-sequencer editor. It pushes the
 * chord state's tones to that keyboard after every shared chord reaction. Notes played at the MIDI
 * input are shown through showPlayedChord, and their reading is kept beside the keyboard's
 * display; adoptPlayedChord turns that reading into the panel's chord. The double panel adds a
 * second keyboard for the saved chord. Two functional listeners couple scrolling and zoom between
 * the keyboards, and its destructor clears them.
 */
#include "panels/NuboChordComponent_Analysis.h"

#include "panels/AnalysisKeyboard.h"
#include "panels/ChordBlock.h"
#include "panels/ChordButton.h"
#include "panels/PianoRollButton.h"
#include "panels/PlayedChordChoice.h"
#include "panels/StepSequencerEditor.h"
#include "theory/ChordToneTable.h"
#include "theory/Define_ChordName.h"
#include "theory/Define_PitchName.h"

namespace nubo
{

using Keyboard = NuboChordComponent_Base::_nuboChord_PitchNameAnalysisButton;

//==============================================================================
NuboChordComponent_Analysis::NuboChordComponent_Analysis (MidiMessageManager* scheduler, int visibleEntries)
    : NuboChordComponent_Base (scheduler, visibleEntries, BaseKeyboard::ownKeyboard)
    , ChordStateReactions (static_cast<NuboChordComponent_Base&> (*this))
{
    // Unlike the base's default buttons, all four buttons here list triads.
    const auto triads = Define_ChordName::get3rdChordNameList();
    const int n = visibleEntries;

    // Button A shows three fewer entries than the other three.
    m_chordButtonA = std::make_unique<_nuboChord_ChordButton> (this, triads, n - 3);
    m_chordButtonB = std::make_unique<_nuboChord_ChordButton> (this, triads, n);
    m_chordButtonC = std::make_unique<_nuboChord_ChordButton> (this, triads, n);
    m_chordButtonD = std::make_unique<_nuboChord_ChordButton> (this, triads, n);

    for (auto* button : { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get(), m_chordButtonD.get() })
        addAndMakeVisible (*button);

    // The analysis keyboard takes the piano roll's place.
    m_analysisKeyboard = std::make_unique<Keyboard> (this);
    addAndMakeVisible (*m_analysisKeyboard);

    // _setStepSequencerComp adds the editor hidden and hands it the strip and modifier selector
    // the panel already holds.
    _setStepSequencerComp (std::make_unique<StepSequencerEditor> (this));
    // Registered here and removed first in the destructor.
    addListner (this);
    // The base's resized() only runs m_layoutRunner, so this callback decides where the analysis
    // keyboard and the other children go.
    m_layoutRunner.primaryCallback = [this] { ChordBlock::layout (*this, m_analysisKeyboard.get()); };
}

NuboChordComponent_Analysis::~NuboChordComponent_Analysis()
{
    removeListener (this);
    // The lambda captures this; clearing it leaves the runner nothing that points into a dying
    // panel.
    m_layoutRunner.primaryCallback = nullptr;
}

juce::Array<int> NuboChordComponent_Analysis::analysisTonesOf (PitchChordManager& state)
{
    // The lowest tone is the octave offset times 12 plus the root pitch number; for example,
    // offset 1 and root 4 give 16.
    return state.getChordToneChoose (state.getOctaveOffset() * 12 + state.getChordRootPitchNum(), state.getChordName(),
                                     state.getChordInvertType(), nullptr, false);
}

void NuboChordComponent_Analysis::setCurrntPitchNameIndexFromLeft (int pitch, bool notify)
{
    // The start index is counted from Keyboard::firstKey, so a pitch equal to firstKey scrolls to
    // index 0.
    if (m_analysisKeyboard != nullptr)
        m_analysisKeyboard->setCurrentStartIndex (pitch - Keyboard::firstKey, true, notify);
}

void NuboChordComponent_Analysis::UpdateAndStoreChordTone()
{
    if (m_analysisKeyboard != nullptr)
        m_analysisKeyboard->updateTargetChordTone (this, analysisTonesOf (*this));
}

juce::StringArray NuboChordComponent_Analysis::spelledPitchNames() const
{
    juce::StringArray names;

    // The index equals the pitch class, so a reading's rootClass or a tone modulo 12 can look its
    // name up directly.
    for (int pc = 0; pc < 12; ++pc)
        names.add (getPitchNameStringByPitchNameRoule (Define_PitchName::getPitchClassName (pc, false)));

    return names;
}

void NuboChordComponent_Analysis::showPlayedChord (const juce::Array<int>& pitches, const ChordRecognizer::Result& result)
{
    if (m_analysisKeyboard == nullptr || pitches.isEmpty())
        return;

    // The sorted copy puts the lowest note first and the highest last, which the scroll below
    // relies on.
    auto sorted = pitches;
    sorted.sort();
    // The old reading is dropped before the new one is taken, so a result without a reading leaves
    // none behind.
    m_playedReading.reset();

    if (result.hasReading())
        m_playedReading = result.best();

    // Scroll so that the lowest key sits near the left edge, or the whole chord fits.
    const int visible = m_analysisKeyboard->getVisibleNum();
    const int span = sorted.getLast() - sorted.getFirst();
    // Example: with 24 keys visible and 60, 64, 67 played, the span is 7, which is under 22, so
    // the first key is 60 - max(1, 17 / 2) = 52 and the chord sits mid-view. A span of 22 or more
    // starts one key below the lowest note instead.
    const int first = span < visible - 2 ? sorted.getFirst() - juce::jmax (1, (visible - span) / 2) : sorted.getFirst() - 1;
    // Clamped so that the view never starts before firstKey or runs past lastKey. The inner jmax
    // keeps the range valid when more keys are visible than exist.
    setCurrntPitchNameIndexFromLeft (juce::jlimit (Keyboard::firstKey, juce::jmax (Keyboard::firstKey, Keyboard::lastKey - visible + 1), first), false);

    // -1 tells the keyboard there is no root to mark.
    m_analysisKeyboard->showPlayedChord (sorted, m_playedReading ? m_playedReading->rootClass : -1,
                                         ChordRecognizer::describe (result, spelledPitchNames()));
}

void NuboChordComponent_Analysis::clearPlayedChord()
{
    m_playedReading.reset();

    if (m_analysisKeyboard != nullptr)
        m_analysisKeyboard->clearPlayedChord();
}

std::optional<ChordReading> NuboChordComponent_Analysis::getPlayedReading() const
{
    // The reading counts only while the keyboard still shows the played chord. Once the keyboard
    // has cleared it, a stored reading is not returned.
    if (m_analysisKeyboard == nullptr || ! m_analysisKeyboard->isShowingPlayedChord())
        return std::nullopt;

    return m_playedReading;
}

bool NuboChordComponent_Analysis::adoptPlayedChord()
{
    const auto reading = getPlayedReading();

    if (! reading || m_analysisKeyboard->getPlayedTones().isEmpty())
        return false;

    // The lowest played tone is handed over so the chosen voicing can be placed near the played
    // bass.
    const auto chord = PlayedChordChoice::fromReading (*this, *reading, m_analysisKeyboard->getPlayedTones().getFirst());

    if (! chord)
        return false;

    // The type name comes from the tone table entry, read as UTF-8 text. The inversion name is the
    // chord-type list's entry at the chosen inversion index.
    const auto typeName = juce::String (juce::CharPointer_UTF8 (ChordToneTable::getEntry (chord->chordType).name));
    const auto inversionName = Define_ChordName::getChordTypeList()[chord->inversion];
    const int bestRoot = chord->root;

    // The played chord is cleared first, so the keyboard stops showing it before the panel's chord
    // changes.
    clearPlayedChord();
    // The octave offset is reset before the root is set, so the result rests on the chosen root
    // alone.
    setOctaveOffset (0);
    setChordInvertType (inversionName, true);
    setChordName (typeName);
    setChordRootPitchNum (bestRoot);
    // syncInitializeInformationArea moves the roulettes to the new state. The virtual
    // UpdateAndStoreChordTone then refreshes every analysis keyboard, including the second one in
    // Mode 2.
    syncInitializeInformationArea();
    UpdateAndStoreChordTone();
    return true;
}

void NuboChordComponent_Analysis::updateLanguage()
{
    NuboChordComponent_Base::updateLanguage();

    // The base repaints the pitch-name button; this repaint covers the keyboard kept here.
    if (m_analysisKeyboard != nullptr)
        m_analysisKeyboard->repaint();
}

void NuboChordComponent_Analysis::setModifierKeySelector (ModifierKeySelector* selector)
{
    NuboChordComponent_Base::setModifierKeySelector (selector);

    if (m_analysisKeyboard != nullptr)
        m_analysisKeyboard->setModifierKeySelector (selector);
}

RouletteButton* NuboChordComponent_Analysis::_getPitchNameButton() const noexcept
{
    // This makes the analysis keyboard the keyboard that base code reaches, for repaints, language
    // updates, main-key sync, step-mode toggling and the list of children.
    return m_analysisKeyboard.get();
}

void NuboChordComponent_Analysis::afterChordReaction (Change)
{
    // Every kind of change is handled alike: the keyboards re-read the whole chord.
    UpdateAndStoreChordTone();
}

//==============================================================================
NuboChordComponent_AnalysisDouble::NuboChordComponent_AnalysisDouble (MidiMessageManager* scheduler, int visibleEntries)
    : NuboChordComponent_Analysis (scheduler, visibleEntries)
{
    // This keyboard is separate from the pitch-name button, so the base never reaches it. Each
    // method below that touches keyboards forwards to it by hand.
    m_secondKeyboard = std::make_unique<Keyboard> (this);
    addAndMakeVisible (*m_secondKeyboard);

    // Scrolling or zooming either keyboard scrolls or zooms the other alike. Start indexes are
    // passed on without notifying; a visible count comes back once and stops (equal counts are
    // ignored).
    auto* first = m_analysisKeyboard.get();
    auto* second = m_secondKeyboard.get();

    // Each lambda captures the other keyboard's raw pointer, not this panel. The pointers stay
    // valid while the unique_ptrs own the keyboards.
    m_firstListener.setFuncChangeCurrentIndex ([second] (RouletteButton& from) {
        second->setCurrentStartIndex (from.getCurrentStartIndex(), true, false);
        second->repaint();
    });
    m_firstListener.setFuncChangeVisibleNum ([second] (RouletteButton& from) {
        second->setVisibleNum (from.getVisibleNum(), true, true);
        second->repaint();
    });
    first->addRouletteButtonListner (&m_firstListener);

    m_secondListener.setFuncChangeCurrentIndex ([first] (RouletteButton& from) {
        first->setCurrentStartIndex (from.getCurrentStartIndex(), true, false);
        first->repaint();
    });
    m_secondListener.setFuncChangeVisibleNum ([first] (RouletteButton& from) {
        first->setVisibleNum (from.getVisibleNum(), true, true);
        first->repaint();
    });
    second->addRouletteButtonListner (&m_secondListener);

    // This replaces the one-keyboard layout that the Analysis constructor installed.
    m_layoutRunner.primaryCallback = [this] { ChordBlock::layoutTwoKeyboards (*this, m_analysisKeyboard.get(), m_secondKeyboard.get()); };
}

NuboChordComponent_AnalysisDouble::~NuboChordComponent_AnalysisDouble()
{
    // The layout callback is cleared first, as in the base class, since it captures this.
    m_layoutRunner.primaryCallback = nullptr;
    // The keyboards outlive the listeners they call: drop the couplings first.
    m_firstListener.setFuncChangeCurrentIndex (nullptr);
    m_firstListener.setFuncChangeVisibleNum (nullptr);
    m_secondListener.setFuncChangeCurrentIndex (nullptr);
    m_secondListener.setFuncChangeVisibleNum (nullptr);
}

void NuboChordComponent_AnalysisDouble::setCurrntPitchNameIndexFromLeft (int pitch, bool notify)
{
    NuboChordComponent_Analysis::setCurrntPitchNameIndexFromLeft (pitch, notify);

    // Both keyboards take the same start, so a played chord or a chord change scrolls them as one.
    if (m_secondKeyboard != nullptr)
        m_secondKeyboard->setCurrentStartIndex (pitch - Keyboard::firstKey, true, notify);
}

void NuboChordComponent_AnalysisDouble::UpdateAndStoreChordTone()
{
    // The upper keyboard gets the current chord from the Mode 1 version; only the saved chord is
    // handled below.
    NuboChordComponent_Analysis::UpdateAndStoreChordTone();

    if (m_secondKeyboard == nullptr)
        return;

    // Without a saved chord the keyboard keeps no pointer to one that may be gone.
    if (auto* saved = getSavedPitchChordManager())
        m_secondKeyboard->updateTargetChordTone (saved, analysisTonesOf (*saved));
    else
        m_secondKeyboard->updateTargetChordTone (nullptr, {});
}

void NuboChordComponent_AnalysisDouble::repaintKeyboards()
{
    if (m_analysisKeyboard != nullptr)
        m_analysisKeyboard->repaint();

    if (m_secondKeyboard != nullptr)
        m_secondKeyboard->repaint();
}

void NuboChordComponent_AnalysisDouble::updateLanguage()
{
    NuboChordComponent_Analysis::updateLanguage();

    if (m_secondKeyboard != nullptr)
        m_secondKeyboard->repaint();
}

void NuboChordComponent_AnalysisDouble::toggleStepSequencerMode()
{
    auto* editor = _getStepSequencerComp();

    // Either all three components exist or nothing switches, so the keyboards and the editor never
    // end up both shown or both hidden.
    if (editor == nullptr || m_analysisKeyboard == nullptr || m_secondKeyboard == nullptr)
        return;

    // Both keyboards follow the upper one's visibility, and the editor takes the opposite.
    // resized() re-runs the layout for the new set of visible children.
    const bool keyboardsWereVisible = m_analysisKeyboard->isVisible();
    m_analysisKeyboard->setVisible (! keyboardsWereVisible);
    m_secondKeyboard->setVisible (! keyboardsWereVisible);
    editor->setVisible (keyboardsWereVisible);
    resized();
    repaint();
}

void NuboChordComponent_AnalysisDouble::setStepSequencerMode (bool on)
{
    auto* editor = _getStepSequencerComp();

    if (editor == nullptr || m_analysisKeyboard == nullptr || m_secondKeyboard == nullptr)
        return;

    // No resize or repaint here; callers such as setStepSequencerStateText do both afterwards.
    editor->setVisible (on);
    m_analysisKeyboard->setVisible (! on);
    m_secondKeyboard->setVisible (! on);
}

void NuboChordComponent_AnalysisDouble::setModifierKeySelector (ModifierKeySelector* selector)
{
    NuboChordComponent_Analysis::setModifierKeySelector (selector);

    if (m_secondKeyboard != nullptr)
        m_secondKeyboard->setModifierKeySelector (selector);
}

void NuboChordComponent_AnalysisDouble::onChangedNoteOrderReplace (PitchChordManager* sender, juce::String order)
{
    // After the shared reaction, the new note order also changes the tones that both keyboards
    // show.
    NuboChordComponent_Analysis::onChangedNoteOrderReplace (sender, std::move (order));
    UpdateAndStoreChordTone();
    repaintKeyboards();
}

void NuboChordComponent_AnalysisDouble::onChangeSavedPitchChordManager (PitchChordManager*, PitchChordManager*)
{
    // The arguments are unused; getSavedPitchChordManager is read afresh inside
    // UpdateAndStoreChordTone.
    UpdateAndStoreChordTone();
    repaintKeyboards();
}

} // namespace nubo
