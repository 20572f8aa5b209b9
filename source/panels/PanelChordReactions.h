#pragma once

#include "panels/NuboChordComponent_Base.h"

#include <functional>

namespace nubo
{

/**
    The reactions a chord panel shows to changes of its own chord state, written once: each of
    the seven chord-state changes runs the shared chord-block reaction (roulettes, keyboard and
    chord lists brought in line, the change posted) between two hooks, and a change of MIDI
    channel or velocity shows nowhere but in its own roulette, which set it.

    A mode panel takes it as its listener base and registers itself where its listener order
    wants it; it overrides only the hooks where it shows more (the wheel turns with the main key,
    the analysis keyboards follow the chord).
*/
class ChordStateReactions : public PitchChordManager::Listener
{
public:
    /** The seven chord-state changes with a shared reaction. */
    enum class Change
    {
        chordRoot,
        chordName,
        mainKey,
        octave,
        inversion,
        spellingRule,
        noteOrder
    };

    explicit ChordStateReactions (NuboChordComponent_Base& panel) noexcept
        : m_reactingPanel (panel)
    {
    }

    void onChangedChordRootPitchNum (PitchChordManager*, int) override;
    void onChangedChordName (PitchChordManager*, juce::String) override;
    void onChangedMainKey (PitchChordManager*, int) override;
    void onChangedOctaveOffset (PitchChordManager*, int) override;
    void onChangedChordInvertType (PitchChordManager*, juce::String) override;
    void onChangedPitchNameRoule (PitchChordManager*, PitchChordManager::PITCHNAME_SF_Roule) override;
    void onChangedNoteOrderReplace (PitchChordManager*, juce::String) override;
    void onChangedMidiChannel (PitchChordManager*, int) override;
    void onChangedVelocity (PitchChordManager*, float) override;

protected:
    /** Runs before the shared reaction to a change. */
    virtual void beforeChordReaction (Change) {}
    /** Runs after the shared reaction to a change. */
    virtual void afterChordReaction (Change) {}

private:
    void react (Change change);

    NuboChordComponent_Base& m_reactingPanel;
};

/**
    The shared reactions as a separate listener of the panel it is given, registered from
    construction to destruction; afterChange runs after every reaction, told which change it
    was, for whatever the panel shows besides. For a panel that cannot take ChordStateReactions as a base.
*/
class PanelChordReactions final : public ChordStateReactions
{
public:
    explicit PanelChordReactions (NuboChordComponent_Base& panel);
    ~PanelChordReactions() override;

    /** Called after every reaction (the panel's own extra views). */
    std::function<void (Change)> afterChange;

private:
    void afterChordReaction (Change) override;

    NuboChordComponent_Base& m_panel;

    JUCE_DECLARE_NON_COPYABLE (PanelChordReactions)
};

} // namespace nubo
