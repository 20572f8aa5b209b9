#pragma once

#include "panels/NuboChordComponent_Base.h"

#include <functional>
#include <vector>

namespace nubo
{

/** The seven chord lists a chord button switches between, and which of them is active. */
class NuboChordComponent_Base::_nuboChord_ChordButton_ListChanger
{
public:
    using ListFunction = std::function<void (_nuboChord_ChordButton&)>;

    _nuboChord_ChordButton_ListChanger();

    /** Runs list i (0 … 6) on button. */
    void applyList (int i, _nuboChord_ChordButton& button);

    static constexpr int listCount = 7;
    /** "DiaTonic Chord Only", "3rd and 4th", … "All Chord". */
    static juce::StringArray getListNames();

    const juce::String m_title { "Chord Name List : " };
    bool m_refreshFlag = false;
    int m_cursor = 0;
    int m_activeList = -1;
    std::vector<ListFunction> m_listFunctions;
};

/**
    A key the user plays: a column of chord-type cells. Pointing at a cell makes its chord type the
    panel's chord, pressing plays it, releasing stops it; with the modifier keys the same button
    changes the root or the inversion with the wheel, switches chord lists, saves the chord, or
    drags it out of the editor as a file. Cells of chords diatonic to the panel's key are light,
    the others dark.
*/
class NuboChordComponent_Base::_nuboChord_ChordButton final : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    using ExternalDragFunction = std::function<void (const juce::File&, juce::Component& cell)>;

    _nuboChord_ChordButton (NuboChordComponent_Base* panel, juce::StringArray names, int visibleCount);
    ~_nuboChord_ChordButton() override;

    void _createRouletButonInfo() override;
    /** Rebuilds the active list when it depends on the chord state (the diatonic list). */
    virtual void updateChordNameList();

    _nuboChord_ChordButton_ListChanger& getListChanger() noexcept { return *m_listChanger; }
    /** Replaces the entries by a list, shows its first entry and posts its name. */
    void applyChordNameList (const juce::StringArray& entries, const juce::String& listName);

    /** Where dragged chords are written (the default export folder unless set). */
    void setExportFolder (const juce::File& folder) { m_exportFolder = folder; }
    /** What starts the external drag of an exported file (the platform's file drag unless set). */
    void setExternalDragFunction (ExternalDragFunction f) { m_externalDrag = std::move (f); }

    /** Whether the cell's chord is diatonic to the panel's key at the panel's root. */
    bool isDiatonicEntry (const juce::String& chordName) const;

    int m_rememberedIndex = 0;

private:
    void installClosures (One_RouletButton_Info& record);
    void paintCell (juce::Graphics& g, const One_RouletButton_Info& record);
    void paintFace (juce::Graphics& g, DrawableImage_FunctionalImage* image, bool dark);
    void onMouseDown (const juce::MouseEvent& e);
    void onMouseWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
    void onMouseDrag (const juce::MouseEvent& e);

    std::unique_ptr<_nuboChord_ChordButton_ListChanger> m_listChanger;
    juce::File m_exportFolder;
    ExternalDragFunction m_externalDrag;
    bool m_exportedThisPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_ChordButton)
};

} // namespace nubo
