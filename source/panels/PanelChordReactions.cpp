/*
 * Maps each chord-state listener callback to one of seven Change values and runs the matching
 * ChordBlock reaction on the panel, between the before and after hooks. The MIDI channel and
 * velocity callbacks do nothing. PanelChordReactions registers itself with the panel for its
 * lifetime and forwards the after hook to its afterChange function.
 */
#include "panels/PanelChordReactions.h"

#include "panels/ChordBlock.h"

namespace nubo
{

void ChordStateReactions::react (Change change)
{
    // The order is fixed: the before hook, the shared reaction, then the after hook. An after hook
    // therefore sees the panel already updated by ChordBlock.
    beforeChordReaction (change);

    switch (change)
    {
        case Change::chordRoot:
            ChordBlock::reactToChordRoot (m_reactingPanel);
            break;
        case Change::chordName:
            ChordBlock::reactToChordName (m_reactingPanel);
            break;
        case Change::mainKey:
            ChordBlock::reactToMainKey (m_reactingPanel);
            break;
        case Change::octave:
            ChordBlock::reactToOctave (m_reactingPanel);
            break;
        case Change::inversion:
            ChordBlock::reactToInversion (m_reactingPanel);
            break;
        case Change::spellingRule:
            ChordBlock::reactToSpellingRule (m_reactingPanel);
            break;
        case Change::noteOrder:
            ChordBlock::reactToNoteOrder (m_reactingPanel);
            break;
    }

    afterChordReaction (change);
}

void ChordStateReactions::onChangedChordRootPitchNum (PitchChordManager*, int)
{
    react (Change::chordRoot);
}

void ChordStateReactions::onChangedChordName (PitchChordManager*, juce::String)
{
    react (Change::chordName);
}

void ChordStateReactions::onChangedMainKey (PitchChordManager*, int)
{
    react (Change::mainKey);
}

void ChordStateReactions::onChangedOctaveOffset (PitchChordManager*, int)
{
    react (Change::octave);
}

void ChordStateReactions::onChangedChordInvertType (PitchChordManager*, juce::String)
{
    react (Change::inversion);
}

void ChordStateReactions::onChangedPitchNameRoule (PitchChordManager*, PitchChordManager::PITCHNAME_SF_Roule)
{
    react (Change::spellingRule);
}

void ChordStateReactions::onChangedNoteOrderReplace (PitchChordManager*, juce::String)
{
    react (Change::noteOrder);
}

// These two callbacks run neither a shared reaction nor the hooks.
void ChordStateReactions::onChangedMidiChannel (PitchChordManager*, int) {}

void ChordStateReactions::onChangedVelocity (PitchChordManager*, float) {}

//==============================================================================
PanelChordReactions::PanelChordReactions (NuboChordComponent_Base& panel)
    : ChordStateReactions (panel)
    , m_panel (panel)
{
    // Registered here and removed in the destructor, so m_panel must outlive this object.
    m_panel.addListner (this);
}

PanelChordReactions::~PanelChordReactions()
{
    m_panel.removeListener (this);
}

void PanelChordReactions::afterChordReaction (Change change)
{
    // An empty afterChange is skipped, so setting it is optional.
    if (afterChange)
        afterChange (change);
}

} // namespace nubo
