#pragma once

#include "panels/NuboChordComponent_Base.h"

#include <functional>

namespace nubo
{

/**
    The reactions a chord panel shows to changes of its own chord state, written once: it listens
    to the panel it is given (from construction to destruction) and runs the shared chord-block
    reactions (roulettes, keyboard and chord lists brought in line, the change posted), then
    afterChange, for whatever the panel shows besides.
*/
class PanelChordReactions final : public PitchChordManager::Listener
{
public:
    explicit PanelChordReactions (NuboChordComponent_Base& panel);
    ~PanelChordReactions() override;

    /** Called after every reaction (the panel's own extra views). */
    std::function<void()> afterChange;

    void onChangedChordRootPitchNum (PitchChordManager*, int) override;
    void onChangedChordName (PitchChordManager*, juce::String) override;
    void onChangedMainKey (PitchChordManager*, int) override;
    void onChangedOctaveOffset (PitchChordManager*, int) override;
    void onChangedChordInvertType (PitchChordManager*, juce::String) override;
    void onChangedPitchNameRoule (PitchChordManager*, PitchChordManager::PITCHNAME_SF_Roule) override;
    void onChangedNoteOrderReplace (PitchChordManager*, juce::String) override;
    void onChangedMidiChannel (PitchChordManager*, int) override {}
    void onChangedVelocity (PitchChordManager*, float) override {}

private:
    void after();

    NuboChordComponent_Base& m_panel;

    JUCE_DECLARE_NON_COPYABLE (PanelChordReactions)
};

} // namespace nubo
