#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "panels/PanelChordReactions.h"

namespace nubo
{

/**
    Default Mode: the settings block and four chord buttons above, the piano roll below, laid out
    by the golden ratio. Listens to its own chord state with the shared reactions alone.
*/
class NuboChordComponent_ButtonMode : public NuboChordComponent_Base
    , public ChordStateReactions
{
public:
    NuboChordComponent_ButtonMode (MidiMessageManager* scheduler, int visibleEntries);
    ~NuboChordComponent_ButtonMode() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_ButtonMode)
};

} // namespace nubo
