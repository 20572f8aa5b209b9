#pragma once

#include "panels/PianoRollButton.h"
#include "theory/ChordDegreeDetector.h"

#include <vector>

namespace nubo
{

/**
    The wide keyboard of the analysis modes: real pitches from C0 (24) to G7 (115), 24 keys shown
    at a time, scrolled by the wheel and zoomed by the wheel with the user's primary modifier key.
    It marks a target chord handed in by its panel and draws the chord's structure over the keys:
    fifth brackets above, octave brackets below, bars naming the thirds, and the full chord name
    in the corner.
*/
class NuboChordComponent_Base::_nuboChord_PitchNameAnalysisButton : public NuboChordComponent_Base::_nuboChord_PitchNamePianoRollButton
{
public:
    static constexpr int firstKey = 24;
    static constexpr int lastKey = 115;
    static constexpr int startVisibleKeys = 24;
    static constexpr int minVisibleKeys = 15;
    static constexpr int maxVisibleKeys = 59;

    /** Two keys of the target chord a given interval apart, drawn as a bracket or a bar. */
    class _PairButtonForDegree
    {
    public:
        _PairButtonForDegree (One_RouletButton_Info* lower, One_RouletButton_Info* upper, int distance, juce::Array<int> sortedTones);

        /** A bar from the lower key's right edge to the upper key's left edge, named by the
            interval, across the middle of area. */
        void drawAsThirdDegree (juce::Graphics& g, int, int, const juce::Rectangle<int>& area) const;

        One_RouletButton_Info* m_lower = nullptr;
        One_RouletButton_Info* m_upper = nullptr;
        int m_distance = 0;
        juce::Array<int> m_tones;
    };

    explicit _nuboChord_PitchNameAnalysisButton (NuboChordComponent_Base* panel);
    ~_nuboChord_PitchNameAnalysisButton() override;

    void _createRouletButonInfo() override;
    /** The sharp name of the key's pitch class. */
    juce::String _getPitchNameString (One_RouletButton_Info* record) const override;

    /** Shows the chord of manager with these tones (the chord without re-voicing). A chord played
        at the MIDI input stays on show until the target chord changes. */
    void updateTargetChordTone (PitchChordManager* manager, juce::Array<int> tones);

    /** Shows a chord played at the MIDI input in place of the target chord: its keys, and, when
        it was recognised (rootClass 0 … 11), its brackets, bars and root/bass marks as a built
        chord has them. Without a root the keys are shown plainly. name goes in the name box. */
    void showPlayedChord (juce::Array<int> pitches, int rootClass, const juce::String& name);
    /** Back to the target chord. */
    void clearPlayedChord();
    bool isShowingPlayedChord() const noexcept { return m_showingPlayed; }
    const juce::Array<int>& getPlayedTones() const noexcept { return m_playedTones; }
    int getPlayedRootClass() const noexcept { return m_playedRoot; }

    /** The text of the name box in the top-left corner (the played or the target chord's name). */
    juce::String getNameBoxText() const;
    /** Where the name box is drawn (empty when there is nothing to name). */
    juce::Rectangle<int> getNameBoxBounds() const;

    /** Lies over the name box while a played chord is on show: a click makes the played chord
        the panel's chord. */
    class NameBoxTarget final : public juce::Component
    {
    public:
        explicit NameBoxTarget (_nuboChord_PitchNameAnalysisButton& k)
            : keyboard (k)
        {}
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        _nuboChord_PitchNameAnalysisButton& keyboard;
    };
    NameBoxTarget& getNameBoxTarget() noexcept { return m_nameBoxTarget; }
    /** What a click on the name box does: hands the played chord to the panel. */
    void nameBoxClicked();

    void resized() override;

    void paintOverChildren (juce::Graphics& g) override;

    PitchChordManager* getTargetChordState() const noexcept { return m_target; }
    const juce::Array<int>& getTargetTones() const noexcept { return m_targetTones; }
    const std::vector<_PairButtonForDegree>& getFifthPairs() const noexcept { return m_fifthPairs; }
    const std::vector<_PairButtonForDegree>& getMinorThirdPairs() const noexcept { return m_minorThirdPairs; }
    const std::vector<_PairButtonForDegree>& getMajorThirdPairs() const noexcept { return m_majorThirdPairs; }
    const std::vector<_PairButtonForDegree>& getOctavePairs() const noexcept { return m_octavePairs; }

    /** The cell of a key when it is on screen (intersects the keyboard), else nothing. */
    juce::Component* shownCellOf (const One_RouletButton_Info* record) const;
    /** The key's name: its sharp name by the panel's rule, with the octave number for C ("C3"). */
    juce::String getKeyLabel (int pitch) const;

    /** The overlay shapes, for drawing and for inspection. */
    juce::Path getFifthBracket (const _PairButtonForDegree& pair, int index) const;
    juce::Path getOctaveBracket (const _PairButtonForDegree& pair) const;
    /** The bar of a third pair (empty when neither key is shown). */
    juce::Rectangle<float> getThirdBar (const _PairButtonForDegree& pair) const;

    /** One wheel step: zoom with the primary modifier key held, otherwise scroll. */
    void wheelStep (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

private:
    void installAnalysisClosures (One_RouletButton_Info& record);
    void paintAnalysisKey (juce::Graphics& g, One_RouletButton_Info& record, int w, int h);
    One_RouletButton_Info* recordOfPitch (int pitch) const;
    /** Rebuilds the marked keys and the brackets and bars from the tones on show. */
    void rebuildOverlay();
    void placeNameBoxTarget();

    PitchChordManager* m_target = nullptr;
    juce::Array<int> m_targetTones;
    juce::Array<One_RouletButton_Info*> m_targetKeys;
    std::vector<_PairButtonForDegree> m_fifthPairs, m_minorThirdPairs, m_majorThirdPairs, m_octavePairs;

    bool m_showingPlayed = false;
    juce::Array<int> m_playedTones;
    int m_playedRoot = -1;
    juce::String m_playedName;
    NameBoxTarget m_nameBoxTarget { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_PitchNameAnalysisButton)
};

} // namespace nubo
