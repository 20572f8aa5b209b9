#pragma once

#include "panels/NuboChordComponent_Base.h"

namespace nubo::ChordBlock
{

/** The height of entry 6 of the golden-ratio division of a panel of height h: h − trunc (h / φ). */
int goldenD6 (int height) noexcept;

/**
    The chord-block layout the mode panels share: the settings block in three rows in the first
    quarter of the width, chord button A below it, B to D beside it, and strip (the piano roll,
    an analysis keyboard) along the bottom, where the step-sequencer editor goes too. Holds the
    message-manager lock while it runs.
*/
void layout (NuboChordComponent_Base& panel, juce::Component* strip);

/** The two-keyboard layout of Analysis Mode 2: the chord block over the lower 0.382 of the
    height, shared by the two keyboards (the upper one the larger); no step-mode switch of the
    visible counts. */
void layoutTwoKeyboards (NuboChordComponent_Base& panel, juce::Component* upper, juce::Component* lower);

/** Lays out the settings block into the column (0, 0, columnWidth, chordHeight) of panel with
    `count` rows per chord height, and returns the y below its three rows. */
int layoutSettings (NuboChordComponent_Base& panel, int columnWidth, int chordHeight, int count);

// The reactions every mode panel shares to changes of its chord state.
void reactToNoteOrder (NuboChordComponent_Base& panel);
void reactToSpellingRule (NuboChordComponent_Base& panel);
void reactToInversion (NuboChordComponent_Base& panel);
void reactToOctave (NuboChordComponent_Base& panel);
void reactToChordName (NuboChordComponent_Base& panel);
void reactToChordRoot (NuboChordComponent_Base& panel);
/** Scrolls the keyboard to the key (not an analysis keyboard), refreshes the chord lists, sets
    the main-key roulette and posts the key. */
void reactToMainKey (NuboChordComponent_Base& panel);

} // namespace nubo::ChordBlock
