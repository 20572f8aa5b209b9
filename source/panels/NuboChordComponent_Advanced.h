#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "panels/PanelChordReactions.h"
#include "panels/ProgressionLanes.h"
#include "performance/PlayedChordWatcher.h"
#include "theory/ChordSuggestions.h"

#include <optional>
#include <vector>

namespace nubo
{

class ProgressionLane;
class ProgressionPlayer;
class ProgressionPopup;
class ProgressionSuggestionStrip;

/**
    Advanced Mode: the progression builder. The settings block and four chord buttons above, as
    in Default Mode, to point at and hear any chord; below them the four progression lanes A … D
    (the base's progression-button slots), a strip of next-chord suggestions, the progression
    pop-up's menu button and the info labels of the pointed cell (octave, inversion, note order),
    and the piano roll or the step editor along the bottom.

    The chord pointed at in the chord buttons goes into a lane by a click on the lane's empty cell
    or through the pop-up; the pop-up edits cells and lanes with undo and redo (also Ctrl/Cmd+Z,
    Shift+Ctrl/Cmd+Z). Pressing a cell or a suggestion plays its chord through the panel's chord
    state, as a chord button does; whatever sounds ends when the panel is hidden or destroyed.
*/
class NuboChordComponent_Advanced final : public NuboChordComponent_Base
    , public PlayedChordWatcher::Listener
    , private juce::Timer
{
public:
    NuboChordComponent_Advanced (MidiMessageManager* scheduler, int visibleEntries);
    ~NuboChordComponent_Advanced() override;

    ProgressionLanes& getLanes() noexcept { return m_lanes; }
    const ProgressionLanes& getLanes() const noexcept { return m_lanes; }
    ProgressionLane* getLane (int lane) const noexcept;
    ProgressionSuggestionStrip& getSuggestionStrip() const noexcept { return *m_suggestions; }
    /** The progression pop-up (the base's pop-up slot). */
    ProgressionPopup& getPopup() const noexcept;

    /** Edits the processor's progressions and plays them through its player from now on (the
        panel's own progressions, without playback, until then). */
    void attachProgressions (ProgressionModel* model, ProgressionPlayer* player);

    /** The lane that plays (0 … 3). */
    int getShownLane() const noexcept { return m_lanes.getModel().getSet().shown; }
    void setShownLane (int lane);

    //==============================================================================
    /** Starts the progression on show running freely, or stops it. */
    void togglePlaying();
    bool isPlaying() const noexcept;
    /** Plays A, B, C and D one after another (skipping empty ones), or only the lane on show. */
    void toggleChained();
    bool isChained() const noexcept { return m_lanes.getModel().getSet().chained; }
    /** Arms the progressions to follow the host's transport, or disarms them. */
    void toggleArmed();
    bool isArmed() const noexcept { return m_lanes.getModel().getSet().armed; }
    /** One step of following playback: lights the cell sounding now; stops following when
        nothing plays. */
    void followPlayback();
    bool isFollowingPlayback() const noexcept { return isTimerRunning(); }
    static constexpr int followIntervalMs = 30;

    /** Writes lane's progression as a file for a drag (File() when there is no writer). */
    juce::File exportLane (int lane);
    /** Writes a lane as a file: set by the editor to the processor's export. */
    std::function<juce::File (int lane)> laneExporter;
    /** Hands a written file to the host (the platform's file drag unless set). */
    using ExternalDragFunction = std::function<void (const juce::File&, juce::Component&)>;
    void setExternalDragFunction (ExternalDragFunction f) { m_externalDrag = std::move (f); }
    void dragFileOut (const juce::File& file, juce::Component& source);

    //==============================================================================
    /** The chord state's chord as a cell (a bar long). */
    ProgressionCell currentChordAsCell() const;
    /** Makes a cell's chord the chord state's chord (a rest changes nothing). */
    void applyCellToChordState (const ProgressionCell& cell);
    /** The chord's name as the chord buttons spell it ("Am7"), "Rest" for a rest. */
    juce::String cellChordName (const ProgressionCell& cell) const;
    /** The chord's Roman numeral in the main key (empty for a rest). */
    juce::String cellNumeral (const ProgressionCell& cell) const;
    /** The line posted when pointing at a cell: "A2 : Am7  vi  1 bar  [Locked]". */
    juce::String describeCell (int lane, int index) const;

    /** Pointing at a cell (index -1: none): posts it, shows its info and the suggestions after it. */
    void pointAtCell (int lane, int index);
    int getPointedLane() const noexcept { return m_pointedLane; }
    int getPointedIndex() const noexcept { return m_pointedIndex; }

    /** Plays a cell (as a chord button press); a rest plays nothing. */
    void pressCell (int lane, int index);
    /** Plays a chord (a suggestion) as a chord button press. */
    void pressChord (const ChordChoice& chord);
    /** Ends what pressCell or pressChord started. */
    void releasePressed();
    bool isPressing() const noexcept { return m_pressing; }

    /** Puts the chord of the chord buttons into lane before index (index == size appends). */
    bool insertCurrentChord (int lane, int index);
    /** Adds suggestion i after the pointed cell (or at the end of the shown lane). */
    bool addSuggestion (int i);
    /** Applies item id of the pop-up opened on cell index of lane (-1: the lane). */
    bool applyMenuItem (int lane, int index, int itemId);
    /** Moves a cell to another place in its lane (a drag). */
    bool moveCell (int lane, int from, int to);
    /** Moves the cell's root (by semitones) or its inversion (by steps, wrapping). */
    bool turnCellRoot (int lane, int index, int semitones);
    bool turnCellInversion (int lane, int index, int steps);

    //==============================================================================
    /** Chords played at the MIDI input (the editor's watcher tells the panel while listening). */
    void heldChordChanged (const PlayedChord& chord) override;
    /** With capture on and the panel on show, appends a released chord that has a reading to the
        lane on show, its held time rounded to the sixteenth at the tempo of tempoSource. */
    void chordReleased (const PlayedChord& chord, double heldMs) override;
    /** Capture of played chords into the lane on show (off when the panel is made). */
    void toggleCapturing();
    void setCapturing (bool shouldCapture);
    bool isCapturing() const noexcept { return m_capturing; }
    /** The host's tempo the processor read last (0: none, 120 is used); set by the editor. */
    std::function<double()> tempoSource;
    /** The played chord with a reading heard last, as a cell (nullopt: none since the panel was
        made). */
    std::optional<ProgressionCell> getPlayedCell() const { return m_playedCell; }
    /** Makes the played chord heard last the chord state's chord; false when there is none. */
    bool takePlayedChord();

    /** The ranked suggestions for the cell after the pointed one. */
    const std::vector<ChordSuggestions::Suggestion>& getSuggestions() const noexcept { return m_suggestionList; }

    //==============================================================================
    /** A restore: whatever a press or the free-running playback sounds ends first. */
    void fromXMLString (juce::String text) override;
    /** A chord dragged from the chord buttons and let go over a lane: into an empty cell it is
        added, over a cell it replaces that cell's chord (keeping its length and lock). Returns
        whether a lane took it. position is in the panel's coordinates. */
    bool dropCurrentChordAt (juce::Point<int> position);

    void updateLanguage() override;
    void syncInitializeInformationArea() override;
    void setNotificationTextComponent (NotificationText_Base* strip) override;
    void setModifierKeySelector (ModifierKeySelector* selector) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    /** Drags that start on a chord button end here (the panel listens to them). */
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void timerCallback() override { followPlayback(); }
    /** Stops free-running playback (an armed progression keeps following the host). */
    void stopFreeRunning();
    void updateFollowing();
    void layout();
    void lanesChanged (int lane);
    void refreshSuggestions();
    void refreshInfoLabels();
    void repaintLanes();
    juce::Label* infoLabel (int i) const noexcept;

    ProgressionLanes m_lanes;
    std::unique_ptr<ProgressionSuggestionStrip> m_suggestions;
    PanelChordReactions m_reactions { *this };
    std::vector<ChordSuggestions::Suggestion> m_suggestionList;

    ProgressionPlayer* m_player = nullptr;
    ExternalDragFunction m_externalDrag;
    int m_litLane = -1;
    // Ticks left to wait for the player to take a start request (it does at its next block).
    int m_startWait = 0;
    bool m_shownPlaying = false;
    bool m_stopAfterStart = false;
    int m_pointedLane = -1;
    int m_pointedIndex = -1;
    bool m_pressing = false;
    bool m_capturing = false;
    std::optional<ProgressionCell> m_playedCell;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_Advanced)
};

} // namespace nubo
