#include "panels/NuboChordComponent_ButtonMode.h"

#include "panels/ChordBlock.h"
#include "panels/ChordButton.h"
#include "panels/StepSequencerEditor.h"
#include "theory/Define_ChordName.h"

namespace nubo
{

NuboChordComponent_ButtonMode::NuboChordComponent_ButtonMode (MidiMessageManager* scheduler, int visibleEntries)
    : NuboChordComponent_Base (scheduler, visibleEntries)
    , ChordStateReactions (static_cast<NuboChordComponent_Base&> (*this))
{
    const auto triads = Define_ChordName::get3rdChordNameList();
    const int n = visibleEntries;

    m_chordButtonA = std::make_unique<_nuboChord_ChordButton> (this, triads, n - 3);
    m_chordButtonB = std::make_unique<_nuboChord_ChordButton> (this, triads, n);
    m_chordButtonC = std::make_unique<_nuboChord_ChordButton> (this, triads, n);
    m_chordButtonD = std::make_unique<_nuboChord_ChordButton> (this, Define_ChordName::get4thChordNameList(), n);

    for (auto* button : { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get(), m_chordButtonD.get() })
        addAndMakeVisible (*button);

    _setStepSequencerComp (std::make_unique<StepSequencerEditor> (this));
    addListner (this);

    m_layoutRunner.primaryCallback = [this] { ChordBlock::layout (*this, _getPitchNameButton()); };
}

NuboChordComponent_ButtonMode::~NuboChordComponent_ButtonMode()
{
    removeListener (this);
    m_layoutRunner.primaryCallback = nullptr;
}

} // namespace nubo
