#pragma once

#include "panels/NuboChordComponent_Base.h"

namespace nubo
{

/**
    Default Mode: the settings block and four chord buttons above, the piano roll below, laid out
    by the golden ratio. Listens to its own chord state and brings its roulettes, keyboard and
    chord lists in line with every change.
*/
class NuboChordComponent_ButtonMode : public NuboChordComponent_Base
    , public PitchChordManager::Listener
{
public:
    NuboChordComponent_ButtonMode (MidiMessageManager* scheduler, int visibleEntries);
    ~NuboChordComponent_ButtonMode() override;

    void onChangedChordRootPitchNum (PitchChordManager* sender, int rootPitch) override;
    void onChangedChordName (PitchChordManager* sender, juce::String chordName) override;
    void onChangedMainKey (PitchChordManager* sender, int mainKey) override;
    void onChangedOctaveOffset (PitchChordManager* sender, int octaveOffset) override;
    void onChangedChordInvertType (PitchChordManager* sender, juce::String invertType) override;
    void onChangedPitchNameRoule (PitchChordManager* sender, PITCHNAME_SF_Roule rule) override;
    void onChangedNoteOrderReplace (PitchChordManager* sender, juce::String noteOrder) override;
    void onChangedMidiChannel (PitchChordManager* sender, int channel) override;
    void onChangedVelocity (PitchChordManager* sender, float velocity) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_ButtonMode)
};

} // namespace nubo
