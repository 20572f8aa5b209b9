/*
 * Sets up the default chord panel: the default chord buttons, a step sequencer editor, the panel
 * as its own chord-state listener, and a layout callback that hands the layout to ChordBlock.
 */
#include "panels/NuboChordComponent_ButtonMode.h"

#include "panels/ChordBlock.h"
#include "panels/StepSequencerEditor.h"

namespace nubo
{

NuboChordComponent_ButtonMode::NuboChordComponent_ButtonMode (MidiMessageManager* scheduler, int visibleEntries)
    : NuboChordComponent_Base (scheduler, visibleEntries)
    , ChordStateReactions (static_cast<NuboChordComponent_Base&> (*this))
{
    _createDefaultChordButtons();

    _setStepSequencerComp (std::make_unique<StepSequencerEditor> (this));
    addListner (this);

    m_layoutRunner.primaryCallback = [this] { ChordBlock::layout (*this, _getPitchNameButton()); };
}

NuboChordComponent_ButtonMode::~NuboChordComponent_ButtonMode()
{
    removeListener (this);
    // The callback captures this, so it is cleared before the panel is torn down.
    m_layoutRunner.primaryCallback = nullptr;
}

} // namespace nubo
