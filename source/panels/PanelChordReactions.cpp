#include "panels/PanelChordReactions.h"

#include "panels/ChordBlock.h"

namespace nubo
{

PanelChordReactions::PanelChordReactions (NuboChordComponent_Base& panel)
    : m_panel (panel)
{
    m_panel.addListner (this);
}

PanelChordReactions::~PanelChordReactions()
{
    m_panel.removeListener (this);
}

void PanelChordReactions::after()
{
    if (afterChange)
        afterChange();
}

void PanelChordReactions::onChangedChordRootPitchNum (PitchChordManager*, int)
{
    ChordBlock::reactToChordRoot (m_panel);
    after();
}

void PanelChordReactions::onChangedChordName (PitchChordManager*, juce::String)
{
    ChordBlock::reactToChordName (m_panel);
    after();
}

void PanelChordReactions::onChangedMainKey (PitchChordManager*, int)
{
    ChordBlock::reactToMainKey (m_panel);
    after();
}

void PanelChordReactions::onChangedOctaveOffset (PitchChordManager*, int)
{
    ChordBlock::reactToOctave (m_panel);
    after();
}

void PanelChordReactions::onChangedChordInvertType (PitchChordManager*, juce::String)
{
    ChordBlock::reactToInversion (m_panel);
    after();
}

void PanelChordReactions::onChangedPitchNameRoule (PitchChordManager*, PitchChordManager::PITCHNAME_SF_Roule)
{
    ChordBlock::reactToSpellingRule (m_panel);
    after();
}

void PanelChordReactions::onChangedNoteOrderReplace (PitchChordManager*, juce::String)
{
    ChordBlock::reactToNoteOrder (m_panel);
    after();
}

} // namespace nubo
