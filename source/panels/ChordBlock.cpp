/*
 * Lays out a chord panel's controls and passes setting changes on to the controls that show them.
 * layout and layoutTwoKeyboards use goldenD6 to split the panel height into two parts. The upper
 * part is the chord area: four chord buttons, with a three-row settings block over the first one.
 * The lower part is a band for a strip, the step sequencer or two keyboards. The reactTo…
 * functions repaint the affected buttons, refresh the chord name lists when the root or main key
 * changes, and post a status line.
 */
#include "panels/ChordBlock.h"

#include "common/ValueLimits.h"
#include "panels/ChordButton.h"
#include "theory/Define_PitchName.h"
#include "theory/PitchNameInfo.h"

#include <cmath>

namespace nubo::ChordBlock
{

using Base = NuboChordComponent_Base;

int goldenD6 (int height) noexcept
{
    // The smaller golden section: height 1000 gives 1000 − 618 = 382.
    return height - (int) ((double) height / 1.618034);
}

int layoutSettings (Base& panel, int columnWidth, int chordHeight, int count)
{
    const int Q = columnWidth;
    // U is one row of the settings block, a count-th of the chord height. The block takes the
    // first column: the left 2/5 (L) and the right 3/5 (R).
    const int U = (int) ((float) chordHeight / (float) juce::jmax (1, count));
    // Q 200 gives R = min (200, 120) = 120 and L = 80.
    const int R = juce::jmin (Q, 3 * (Q / 5));
    const int L = Q - R;

    const auto place = [] (juce::Component* c, int x, int y, int w, int h) {
        if (c != nullptr)
            c->setBounds (x, y, w, h);
    };

    // Some controls share a cell: the octave and note-order buttons get the same bounds, and so do
    // velocity, channel and the pitch-name rule.
    place (panel._getCurrentOctaveButton(), 0, 0, L, U);
    place (panel._getNoteOrderReplaceButton(), 0, 0, L, U);
    place (panel._getVelocityButtonComp(), L, 0, R, U);
    place (panel._getMidiChannelButtonComp(), L, 0, R, U);
    place (panel._getPitchNameRouleButton(), L, 0, R, U);
    place (panel._getCurentChordRootButton(), 0, U, L, U);
    place (panel._getCurrentChordNameButton(), L, U, R, U);
    place (panel._getCurrentMainRootKeyButton(), 0, 2 * U, L, U);
    place (panel._getChordInvertTypeButton(), L, 2 * U, R, U);

    // Three rows down, capped at the chord height; chord button A is placed below this line.
    return juce::jmin (3 * U, chordHeight);
}

namespace
{
    Base::_nuboChord_ChordButton* chordButton (Base& panel, int i)
    {
        switch (i)
        {
            case 0:
                return panel._getChordButton_A();
            case 1:
                return panel._getChordButton_B();
            case 2:
                return panel._getChordButton_C();
            default:
                // Any index of 3 or more gives button D.
                return panel._getChordButton_D();
        }
    }

    /** The mark, the chord buttons and the settings block over a chord area CH high. */
    void layoutChordArea (Base& panel, int CH, int count)
    {
        const int W = panel.getWidth(), H = panel.getHeight();
        const int Q = W / 4;
        // The mark's size always uses the 0.7 split, whatever mode or chord height the caller
        // uses.
        const int CH7 = juce::jmin ((int) std::ceil ((double) H - 0.7 * goldenD6 (H)), H);
        panel.getPanelMark().setImageSize (Q / 8, CH7 / 24, true);

        // The fourth column takes what remains, W − 3Q, so rounding pixels go to D: W 803 gives
        // columns of 200 and D a width of 203.
        const int x = juce::jmin (3 * Q, W);
        const juce::Rectangle<int> chordBounds[] = { { 0, 0, Q, CH }, { Q, 0, Q, CH }, { 2 * Q, 0, Q, CH }, { x, 0, W - x, CH } };

        for (int i = 0; i < 4; ++i)
            if (auto* button = chordButton (panel, i))
                button->setBounds (chordBounds[i]);

        const int A3 = layoutSettings (panel, Q, CH, count);

        if (auto* a = panel._getChordButton_A())
            a->setBounds (0, A3, Q, CH - A3);
    }
} // namespace

void layout (Base& panel, juce::Component* strip)
{
    // The lock guards the setBounds and setVisibleNum calls on components.
    const juce::MessageManagerLock mml;

    const int W = panel.getWidth(), H = panel.getHeight();
    const auto* stepSequencer = panel._getStepSequencerComp();
    const bool stepMode = stepSequencer != nullptr && stepSequencer->isVisible();
    // Step mode shows 6 entries per chord button and 7 otherwise; button A shows 3 or 4 because
    // the settings block covers its top.
    const int count = stepMode ? 6 : 7;
    panel.setVisibleEntryCount (count);

    for (int i = 0; i < 4; ++i)
        if (auto* button = chordButton (panel, i))
            button->setVisibleNum (i == 0 ? (stepMode ? 3 : 4) : count, true, true);

    // S is the lower band, 0.95 or 0.7 of goldenD6. With H 1000 and not in step mode, d6 is 382
    // and S is 267.4, giving a chord area of ceil (732.6) = 733 and a band B of 267.
    const double S = (stepMode ? 0.95 : 0.7) * goldenD6 (H);
    layoutChordArea (panel, juce::jmin ((int) std::ceil ((double) H - S), H), count);

    const int B = juce::jmin ((int) S, H);

    if (strip != nullptr)
        strip->setBounds (0, H - B, W, B);

    // The step sequencer gets the same band as the strip.
    if (auto* editor = panel._getStepSequencerComp())
        editor->setBounds (0, H - B, W, B);
}

void layoutTwoKeyboards (Base& panel, juce::Component* upper, juce::Component* lower)
{
    const juce::MessageManagerLock mml;

    const int W = panel.getWidth(), H = panel.getHeight();
    const int d6 = goldenD6 (H);
    // The entry count is kept from the last layout instead of being chosen here.
    layoutChordArea (panel, juce::jmin ((int) std::ceil ((double) H - d6), H), panel.getVisibleEntryCount());

    const int B = juce::jmin (d6, H);
    // The lower keyboard gets half of goldenD6 and the upper one gets the rest of the band: H 1000
    // gives 382, split 191 and 191.
    const int K2 = juce::jmin ((int) (0.5 * d6), B);

    if (auto* editor = panel._getStepSequencerComp())
        editor->setBounds (0, H - B, W, B);

    if (upper != nullptr)
        upper->setBounds (0, H - B, W, B - K2);

    if (lower != nullptr)
        lower->setBounds (0, H - K2, W, K2);
}

namespace
{
    void repaintIfThere (juce::Component* c)
    {
        if (c != nullptr)
            c->repaint();
    }

    void refreshChordLists (Base& panel)
    {
        for (auto* button : { panel._getChordButton_A(), panel._getChordButton_B(), panel._getChordButton_C(), panel._getChordButton_D() })
        {
            if (button == nullptr)
                continue;

            button->updateChordNameList();
            button->repaint();
        }
    }
} // namespace

void reactToNoteOrder (Base& panel)
{
    repaintIfThere (panel._getPitchNameButton());
}

void reactToSpellingRule (Base& panel)
{
    repaintIfThere (panel._getCurrentMainRootKeyButton());
    repaintIfThere (panel._getCurentChordRootButton());
    repaintIfThere (panel._getPitchNameButton());
}

void reactToInversion (Base& panel)
{
    repaintIfThere (panel._getChordInvertTypeButton());
    repaintIfThere (panel._getPitchNameButton());
    panel.post (" Chord Inversion : " + panel.getChordInvertType());
}

void reactToOctave (Base& panel)
{
    repaintIfThere (panel._getCurrentOctaveButton());
    repaintIfThere (panel._getPitchNameButton());
    panel.post ("Octave Offset : " + juce::String (panel.getOctaveOffset()));
}

void reactToChordName (Base& panel)
{
    repaintIfThere (panel._getCurrentChordNameButton());
    repaintIfThere (panel._getPitchNameButton());

    const auto mods = juce::ModifierKeys::currentModifiers;

    // The chord name is posted only when no mouse button or Alt key is held, so dragging through
    // names does not post each one.
    if (! mods.isAnyMouseButtonDown() && ! mods.isAltDown())
        panel.post ("Chord: " + panel.getFullChordName());
}

void reactToChordRoot (Base& panel)
{
    repaintIfThere (panel._getCurentChordRootButton());
    repaintIfThere (panel._getPitchNameButton());
    refreshChordLists (panel);
    panel.post (" Chord Root : " + Define_PitchName::getPitchClassName (pitchClassOf (panel.getChordRootPitchNum()), false));
}

void reactToMainKey (Base& panel)
{
    const auto key = panel.getMainRootKeyPitchStr();
    auto* keyboard = panel._getPitchNameButton();

    // The analysis keyboard keeps its own scroll position; any other keyboard jumps to the main
    // key's sharp-spelled name.
    if (auto* child = dynamic_cast<Base::_nuboChord_ChildComponent_Base*> (keyboard))
        if (child->getChildTypeCode() != Base::_nuboChord_ChildComponent_Base::CHILD_TYPE_ANALYSIS_KEYBOARD)
            keyboard->setCurrentStartIndexFromButtonName (PitchNameInfo::convertSharpFlatPitchNameToS (key, false), true, true);

    repaintIfThere (panel._getCurentChordRootButton());
    repaintIfThere (keyboard);
    refreshChordLists (panel);

    if (auto* mainKey = panel._getCurrentMainRootKeyButton())
    {
        // The main-key roulette is moved to the key as well, then repainted.
        mainKey->setCurrentStartIndexFromButtonName (key, true, false);
        mainKey->repaint();
    }

    panel.post (" Main Root Key : " + key);
}

} // namespace nubo::ChordBlock
