/*
 * The advanced chord panel places four progression lanes A to D, a suggestion strip, a menu popup
 * and three info labels for the pointed cell below the base panel's chord buttons, and ties them
 * to a ProgressionModel through m_lanes and to a ProgressionPlayer. Every edit goes through
 * m_lanes, whose onChange calls lanesChanged; that redraws the changed lanes, drops a pointed cell
 * that has gone, and rebuilds the labels and suggestions. Cells convert to and from the chord
 * state with currentChordAsCell and applyCellToChordState, and pressing a cell loads it and then
 * sounds it. A timer polls the player, lights the playing cell and resends a stop that was queued
 * while a start was still pending. Until attachProgressions supplies a player, m_player is null
 * and every player call is skipped.
 */
#include "panels/NuboChordComponent_Advanced.h"

#include "common/Utf8Text.h"
#include "engine/ProgressionPlayer.h"
#include "panels/ChordBlock.h"
#include "panels/ChordButton.h"
#include "panels/PlayedChordChoice.h"
#include "panels/ProgressionLane.h"
#include "panels/ProgressionPopup.h"
#include "panels/ProgressionPopupBuilder.h"
#include "panels/ProgressionSuggestionStrip.h"
#include "panels/StepSequencerEditor.h"
#include "theory/ChordToneTable.h"
#include "theory/Define_ChordName.h"
#include "theory/Define_PitchName.h"
#include "theory/ProgressionTemplates.h"
#include "theory/RomanNumeral.h"
#include "theory/VoiceLeading.h"
#include "widgets/FontManager.h"

#include <cmath>

namespace nubo
{

namespace
{
    /** The note orders a cell carries, in the chord state's list order. */
    const juce::StringArray& englishNoteOrders()
    {
        // Cells store these English names in every language. A lookup that fails falls back to
        // index 0, "Normal", through the jmax (0, ...) at each use.
        static const juce::StringArray names { "Normal", "Even", "Odd", "Bass,Top", "Top", "Bass" };
        return names;
    }

    /** Position of an inversion or note-order name of either language in the current language's
        list (-1: unknown). */
    int inversionIndexOf (const juce::String& name)
    {
        // The name is first converted to the current language, so an English or a Japanese name
        // finds the same position. applyCellToChordState and refreshInfoLabels read that position
        // back from getChordTypeList, clamped to 0..3.
        return Define_ChordName::getChordTypeList().indexOf (Define_ChordName::convertInvertChordTypeByLanguage (name));
    }

    int noteOrderIndexOf (const juce::String& name)
    {
        // Works like inversionIndexOf, for note orders. The position is used as an index into
        // englishNoteOrders, so both lists must keep one order.
        return Define_ChordName::getNoteReplaceTypeList_WithoutSync().indexOf (Define_ChordName::convertNoteOrderReplaceName_JA_EN (name));
    }

    bool japanese() noexcept
    {
        // Language mode 0 selects the Japanese texts; every other mode selects the English texts
        // throughout this file.
        return Define_ChordName::m_laguageMode == 0;
    }

    juce::String letterOf (int lane)
    {
        // Lanes 0..3 become the letters A..D; for example, lane 2 gives "C".
        return juce::String::charToString ((juce::juce_wchar) ('A' + lane));
    }
} // namespace

// The base chord buttons are built first because the listener loop below reads them. The lanes are
// then created and added through getLane, which casts the slots back to ProgressionLane.
NuboChordComponent_Advanced::NuboChordComponent_Advanced (MidiMessageManager* scheduler, int visibleEntries)
    : NuboChordComponent_Base (scheduler, visibleEntries)
{
    _createDefaultChordButtons();

    // The step sequencer editor shares the bottom strip with the pitch-name keyboard; while it is
    // visible, layout makes that strip taller.
    _setStepSequencerComp (std::make_unique<StepSequencerEditor> (this));

    // A chord button's drag let go over a lane puts the chord there.
    for (auto* button : { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get(), m_chordButtonD.get() })
        button->addMouseListener (this, true);

    // Each lane gets the panel and its fixed lane number, 0..3.
    m_progressionButtonA = std::make_unique<ProgressionLane> (*this, 0);
    m_progressionButtonB = std::make_unique<ProgressionLane> (*this, 1);
    m_progressionButtonC = std::make_unique<ProgressionLane> (*this, 2);
    m_progressionButtonD = std::make_unique<ProgressionLane> (*this, 3);

    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
        addAndMakeVisible (getLane (i));

    m_suggestions = std::make_unique<ProgressionSuggestionStrip> (*this);
    addAndMakeVisible (*m_suggestions);

    m_progressionPopup = std::make_unique<ProgressionPopup> (*this);
    addAndMakeVisible (*m_progressionPopup);

    m_progressionInfoOctave = std::make_unique<juce::Label>();
    m_progressionInfoInversion = std::make_unique<juce::Label>();
    m_progressionInfoNoteOrder = std::make_unique<juce::Label>();

    // infoLabel (0..2) are the octave, inversion and note-order labels. They ignore mouse clicks,
    // so clicks on them reach the panel.
    for (int i = 0; i < 3; ++i)
    {
        auto* label = infoLabel (i);
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setColour (juce::Label::backgroundColourId, juce::Colour (0xff2a2e33));
        label->setJustificationType (juce::Justification::centred);
        label->setMinimumHorizontalScale (0.5f);
        label->setBorderSize ({ 0, 2, 0, 2 });
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    // lanesChanged gets the changed lane, or a negative lane when every lane changed.
    m_lanes.onChange = [this] (int lane) { lanesChanged (lane); };
    m_reactions.afterChange = [this] (ChordStateReactions::Change change) {
        // The cells and suggestions spell their chords under the spelling rule and number them in
        // the main key; the rest of the chord state (the chord pointed at, its octave ...) shows
        // in neither, so pointing at chord buttons draws no lane again.
        if (change == ChordStateReactions::Change::mainKey || change == ChordStateReactions::Change::spellingRule)
        {
            repaintLanes();
            refreshSuggestions();
        }
    };

    // dragFileOut calls this only for an existing file; the file's full path is handed to the
    // system drag, with the source component as the drag origin.
    m_externalDrag = [] (const juce::File& file, juce::Component& source) {
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, true, &source);
    };

    // layout is reached through the runner's callback; the destructor clears it along with the
    // other callbacks.
    m_layoutRunner.primaryCallback = [this] { layout(); };
    setWantsKeyboardFocus (true);
    // First fill of the labels and the suggestion list from the lanes' current contents.
    refreshInfoLabels();
    refreshSuggestions();
}

// Teardown order: the listeners come off the chord buttons, the follow timer stops, any sounding
// chord is released, and the callbacks are cleared before the lanes, popup and strip they reach
// are freed.
NuboChordComponent_Advanced::~NuboChordComponent_Advanced()
{
    for (auto* button : { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get(), m_chordButtonD.get() })
        button->removeMouseListener (this);

    stopTimer();
    releasePressed();

    // Free-running playback started here ends with the panel; an armed progression follows the
    // host's transport, which is the project's, not the editor's.
    if (m_player != nullptr)
        m_player->stop();

    // Cleared so that no layout, lane or chord-state callback reaches a panel that is being
    // destroyed.
    m_layoutRunner.primaryCallback = nullptr;
    m_lanes.onChange = nullptr;
    m_reactions.afterChange = nullptr;

    for (auto* slot : { &m_progressionButtonA, &m_progressionButtonB, &m_progressionButtonC, &m_progressionButtonD })
        slot->reset();

    m_progressionPopup.reset();

    m_suggestions.reset();
}

// Maps lane 0..3 to its component; any other number gives null.
ProgressionLane* NuboChordComponent_Advanced::getLane (int lane) const noexcept
{
    switch (lane)
    {
        case 0:
            return static_cast<ProgressionLane*> (m_progressionButtonA.get());
        case 1:
            return static_cast<ProgressionLane*> (m_progressionButtonB.get());
        case 2:
            return static_cast<ProgressionLane*> (m_progressionButtonC.get());
        case 3:
            return static_cast<ProgressionLane*> (m_progressionButtonD.get());
        default:
            return nullptr;
    }
}

ProgressionPopup& NuboChordComponent_Advanced::getPopup() const noexcept
{
    return *static_cast<ProgressionPopup*> (m_progressionPopup.get());
}

// 0 gives the octave label, 1 the inversion label, and any other value the note-order label.
juce::Label* NuboChordComponent_Advanced::infoLabel (int i) const noexcept
{
    return i == 0 ? m_progressionInfoOctave.get() : (i == 1 ? m_progressionInfoInversion.get() : m_progressionInfoNoteOrder.get());
}

// Hands the model to m_lanes and keeps the player, then starts or stops the follow timer to match
// visibility, arming and whether the player is already running.
void NuboChordComponent_Advanced::attachProgressions (ProgressionModel* model, ProgressionPlayer* player)
{
    m_lanes.attach (model);
    m_player = player;
    updateFollowing();
}

void NuboChordComponent_Advanced::setShownLane (int lane)
{
    // Lane numbers outside 0..3 are ignored; otherwise the model shows that lane and its letter is
    // posted.
    if (! juce::isPositiveAndBelow (lane, ProgressionLanes::numLanes))
        return;

    m_lanes.getModel().setShown (lane);
    post ((japanese() ? utf8Text (u8"再生するプログレッション : ") : juce::String ("Playing progression : ")) + letterOf (lane));
}

//==============================================================================
void NuboChordComponent_Advanced::stopFreeRunning()
{
    // With no player there is nothing to stop, and the pending-start bookkeeping is left as it is.
    if (m_player == nullptr)
        return;

    m_player->stop();

    // A start the player has not taken yet would overtake this stop: it is sent again once the
    // start was taken. Otherwise nothing is left to wait for, and the next press of the play
    // control starts again at once.
    if (m_startWait > 0 && ! m_player->isRunning())
    {
        // followPlayback sends this stop again on the first tick that finds the player running,
        // then clears the flag.
        m_stopAfterStart = true;
        return;
    }

    // The stop reached a running player, or no start was pending, so both records go back to idle.
    m_startWait = 0;
    m_stopAfterStart = false;
}

bool NuboChordComponent_Advanced::isPlaying() const noexcept
{
    // Counts only what the player reports. A start still waiting (m_startWait > 0) is not
    // "playing" here, although togglePlaying treats it as playing.
    return m_player != nullptr && m_player->isRunning();
}

void NuboChordComponent_Advanced::togglePlaying()
{
    if (m_player == nullptr)
        return;

    // A start the player has not taken yet counts as playing.
    const bool start = ! m_player->isRunning() && m_startWait == 0;

    // A stop sent before the player took the start would be overtaken by it (it takes both at
    // its next block, the start last): it is sent again once the start was taken.
    m_stopAfterStart = ! start && m_startWait > 0;

    // The request goes to the player; its effect shows later in isRunning, which followPlayback
    // polls.
    if (start)
        m_player->start();
    else
        m_player->stop();

    // The start text names the shown lane's letter, or A→D when chained; for example, English and
    // chained gives "Play : A→D".
    post (start ? (japanese() ? utf8Text (u8"再生 : ") : juce::String ("Play : ")) + (isChained() ? utf8Text (u8"A→D") : letterOf (getShownLane()))
                : (japanese() ? utf8Text (u8"停止") : juce::String ("Stop")));

    // The player takes the request at its next block: follow from now on.
    m_startWait = start ? 20 : 0;

    // followPlayback counts m_startWait down by one on each tick while the player has not started.
    // A start is therefore awaited for 20 ticks of followIntervalMs before following lapses.
    if (start && isVisible())
        startTimer (followIntervalMs);

    // The strip shows the play state, so it is told to redraw.
    if (m_suggestions != nullptr)
        m_suggestions->contentChanged();
}

void NuboChordComponent_Advanced::toggleArmed()
{
    // Flips the model's armed flag. updateFollowing then starts the timer when armed and visible,
    // or stops it, after one last followPlayback, when the player is neither armed nor running.
    const bool arm = ! isArmed();
    m_lanes.getModel().setArmed (arm);
    post (arm ? (japanese() ? utf8Text (u8"ホストの再生に同期 : オン") : juce::String ("Follow host transport : On"))
              : (japanese() ? utf8Text (u8"ホストの再生に同期 : オフ") : juce::String ("Follow host transport : Off")));
    updateFollowing();

    if (m_suggestions != nullptr)
        m_suggestions->contentChanged();
}

void NuboChordComponent_Advanced::toggleChained()
{
    // Chaining plays A to D in a row; unchaining names the lane that plays alone.
    const bool chain = ! isChained();
    m_lanes.getModel().setChained (chain);
    post (chain ? (japanese() ? utf8Text (u8"A→D を続けて再生") : utf8Text (u8"Playing A→D in a row"))
                : (japanese() ? utf8Text (u8"再生するプログレッション : ") : juce::String ("Playing progression : ")) + letterOf (getShownLane()));

    if (m_suggestions != nullptr)
        m_suggestions->contentChanged();
}

//==============================================================================
void NuboChordComponent_Advanced::heldChordChanged (const PlayedChord& chord)
{
    // Keeps the latest held chord as a cell, read from its best reading with the first pitch.
    // takePlayedChord uses it later. A chord with no pitches or no reading keeps the earlier cell.
    if (chord.pitches.isEmpty() || ! chord.result.hasReading())
        return;

    if (const auto choice = PlayedChordChoice::fromReading (*this, chord.result.best(), chord.pitches.getFirst()))
    {
        ProgressionCell cell;
        cell.chord = *choice;
        m_playedCell = cell;
    }
}

void NuboChordComponent_Advanced::chordReleased (const PlayedChord& chord, double heldMs)
{
    // Capture appends only while capture is on, the panel is shown and the chord has a reading.
    if (! m_capturing || ! isVisible() || chord.pitches.isEmpty() || ! chord.result.hasReading())
        return;

    const auto choice = PlayedChordChoice::fromReading (*this, chord.result.best(), chord.pitches.getFirst());

    if (! choice)
        return;

    ProgressionCell cell;
    cell.chord = *choice;
    // The held time becomes a length in quarter notes at the host tempo (0.0 when tempoSource is
    // unset), then limitLength limits it.
    cell.length = ProgressionChord::limitLength (PlayedChordChoice::heldLengthInQuarterNotes (heldMs, tempoSource ? tempoSource() : 0.0));
    const int lane = getShownLane();
    // The index equals the lane's current size, so the captured cell goes last.
    const int index = m_lanes.size (lane);

    if (m_lanes.insert (lane, index, cell))
        post ((japanese() ? utf8Text (u8"キャプチャ : ") : juce::String ("Captured : ")) + describeCell (lane, index));
}

void NuboChordComponent_Advanced::setCapturing (bool shouldCapture)
{
    if (m_capturing == shouldCapture)
        return;

    m_capturing = shouldCapture;

    if (m_suggestions != nullptr)
        m_suggestions->contentChanged();
}

void NuboChordComponent_Advanced::toggleCapturing()
{
    // The message reads the flag after the toggle, so it states the new setting.
    setCapturing (! m_capturing);
    post (japanese() ? utf8Text (u8"キャプチャ : ") + (m_capturing ? utf8Text (u8"オン") : utf8Text (u8"オフ"))
                     : juce::String ("Capture : ") + (m_capturing ? "On" : "Off"));
}

bool NuboChordComponent_Advanced::takePlayedChord()
{
    // With nothing played yet this returns false, so applyMenuItem reports no change.
    if (! m_playedCell)
        return false;

    applyCellToChordState (*m_playedCell);
    post ((japanese() ? utf8Text (u8"弾いたコード : ") : juce::String ("Played chord : ")) + cellChordName (*m_playedCell));
    return true;
}

void NuboChordComponent_Advanced::updateFollowing()
{
    // The timer runs only while the panel is visible and has a player that is armed or running. On
    // stopping, one last followPlayback clears the lights unless a cell is pressed.
    if (m_player != nullptr && isVisible() && (isArmed() || m_player->isRunning()))
    {
        if (! isTimerRunning())
            startTimer (followIntervalMs);
    }
    else if (isTimerRunning())
    {
        stopTimer();
        followPlayback();
    }
}

void NuboChordComponent_Advanced::followPlayback()
{
    const bool running = m_player != nullptr && m_player->isRunning();

    // A stop queued by togglePlaying or stopFreeRunning is sent now that the start has been taken.
    if (running && m_stopAfterStart)
    {
        m_stopAfterStart = false;
        m_player->stop();
    }

    // Once the player runs, the start counts as taken. Otherwise the wait counts down: after a
    // start it goes 20, 19, ... 0, and following ends at 0 unless the player is armed.
    if (running)
        m_startWait = 0;
    else if (m_startWait > 0)
        --m_startWait;

    // The play control shows whether the player runs.
    if (running != m_shownPlaying)
    {
        m_shownPlaying = running;

        if (m_suggestions != nullptr)
            m_suggestions->contentChanged();
    }

    // Following continues while the player runs, is armed, or a start is pending; when not
    // playing, letter and index are -1.
    const bool playing = m_player != nullptr && (running || isArmed() || m_startWait > 0);
    const int letter = playing ? m_player->getPlayingLetter() : -1;
    const int index = playing ? m_player->getPlayingIndex() : -1;

    // A pressed cell keeps its light; the lanes are relit on the first tick after releasePressed.
    if (m_pressing)
        return;

    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
        if (auto* l = getLane (i))
            l->setLitCell (i == letter ? index : -1);

    // Records the lane only while a cell is lit; for example, letter 1 with index 3 gives 1, and
    // index -1 gives -1.
    m_litLane = index >= 0 ? letter : -1;

    // With nothing left to follow the timer stops itself, and the play control is redrawn.
    if (! playing && isTimerRunning())
    {
        stopTimer();

        if (m_suggestions != nullptr)
            m_suggestions->contentChanged();
    }
}

juce::File NuboChordComponent_Advanced::exportLane (int lane)
{
    // With no exporter or an empty lane the result is an empty File. The exporter's file is
    // returned either way, and a message is posted only if it exists.
    if (! laneExporter || m_lanes.size (lane) == 0)
        return {};

    const auto file = laneExporter (lane);

    if (file.existsAsFile())
        post ((japanese() ? utf8Text (u8"書き出し : ") : juce::String ("Export : ")) + file.getFileName());

    return file;
}

void NuboChordComponent_Advanced::dragFileOut (const juce::File& file, juce::Component& source)
{
    if (file.existsAsFile() && m_externalDrag)
        m_externalDrag (file, source);
}

//==============================================================================
ProgressionCell NuboChordComponent_Advanced::currentChordAsCell() const
{
    // An unknown chord name, inversion or note order falls back to index 0 through jmax. Length,
    // lock and rest keep ProgressionCell's defaults.
    ProgressionCell cell;
    cell.chord.root = getChordRootPitchNum();
    cell.chord.chordType = juce::jmax (0, ChordToneTable::indexOf (getChordName()));
    cell.chord.inversion = juce::jmax (0, inversionIndexOf (getChordInvertType()));
    cell.chord.octave = getOctaveOffset();
    cell.noteOrder = englishNoteOrders()[juce::jmax (0, noteOrderIndexOf (getNoteReplaceOrder()))];
    return cell;
}

void NuboChordComponent_Advanced::applyCellToChordState (const ProgressionCell& cell)
{
    // A rest carries no chord, so the chord state is left unchanged.
    if (cell.rest)
        return;

    // The type is clamped into the tone table and the inversion into 0..3, and an unknown note
    // order takes the first entry, so each stored cell maps to a setting in range.
    const int type = juce::jlimit (0, ChordToneTable::numEntries - 1, cell.chord.chordType);
    setChordRootPitchNum (cell.chord.root);
    setChordName (utf8Text (ChordToneTable::getEntry (type).name));
    setChordInvertType (Define_ChordName::getChordTypeList()[juce::jlimit (0, 3, cell.chord.inversion)], true);
    setOctaveOffset (cell.chord.octave);
    const int order = juce::jmax (0, englishNoteOrders().indexOf (cell.noteOrder));
    setNoteOrderReplace (Define_ChordName::getNoteReplaceTypeList_WithoutSync()[order]);
    // Pushes the new state into the information area; this class's override also redraws the lanes
    // and suggestions.
    syncInitializeInformationArea();
}

juce::String NuboChordComponent_Advanced::cellChordName (const ProgressionCell& cell) const
{
    if (cell.rest)
        return japanese() ? utf8Text (u8"休符") : juce::String ("Rest");

    // The type is clamped as in applyCellToChordState; the root's name follows the panel's
    // spelling rule and comes before the table name.
    const int type = juce::jlimit (0, ChordToneTable::numEntries - 1, cell.chord.chordType);
    return getPitchNameStringByPitchNameRoule (Define_PitchName::getPitchClassName (cell.chord.root, false))
        + utf8Text (ChordToneTable::getEntry (type).name);
}

juce::String NuboChordComponent_Advanced::cellNumeral (const ProgressionCell& cell) const
{
    // The roman numeral is taken relative to the main key; a rest gives an empty string.
    return cell.rest ? juce::String() : RomanNumeral::of (cell.chord, getMainKey(), false);
}

juce::String NuboChordComponent_Advanced::describeCell (int lane, int index) const
{
    // Builds the status line from a 1-based position: lane 1, index 2 gives "B3 : " followed by
    // the chord name, numeral, length name and, if locked, the lock tag. A missing cell gives an
    // empty string.
    const auto* cell = m_lanes.getCell (lane, index);

    if (cell == nullptr)
        return {};

    auto line = letterOf (lane) + juce::String (index + 1) + " : " + cellChordName (*cell);

    if (! cell->rest)
        line << "  " << cellNumeral (*cell);

    line << "  " << ProgressionPopupBuilder::lengthName (cell->length, Define_ChordName::m_laguageMode);

    if (cell->locked)
        line << (japanese() ? utf8Text (u8"  [ロック]") : juce::String ("  [Locked]"));

    return line;
}

void NuboChordComponent_Advanced::pointAtCell (int lane, int index)
{
    m_pointedLane = lane;
    // A pointer to a missing cell becomes -1. The labels then show "-", and the suggestions follow
    // the end of the shown lane.
    m_pointedIndex = m_lanes.getCell (lane, index) != nullptr ? index : -1;

    if (m_pointedIndex >= 0)
        post (describeCell (lane, index));

    refreshInfoLabels();
    refreshSuggestions();
}

//==============================================================================
void NuboChordComponent_Advanced::pressCell (int lane, int index)
{
    // Order matters: an earlier press is released, the cell is pointed at, and only a cell that is
    // not a rest is loaded and sounded. m_pressing tells releasePressed to release the sound and
    // tells followPlayback to leave the lit cell alone.
    const auto* cell = m_lanes.getCell (lane, index);

    if (cell == nullptr)
        return;

    releasePressed();
    pointAtCell (lane, index);

    if (cell->rest)
        return;

    applyCellToChordState (*cell);
    pressCurrentChord();
    m_pressing = true;

    if (auto* l = getLane (lane))
        l->setLitCell (index);
}

void NuboChordComponent_Advanced::pressChord (const ChordChoice& chord)
{
    // Works like pressCell for a chord that is in no lane: nothing is pointed at or lit.
    releasePressed();
    ProgressionCell cell;
    cell.chord = chord;
    applyCellToChordState (cell);
    pressCurrentChord();
    m_pressing = true;
}

void NuboChordComponent_Advanced::releasePressed()
{
    // Lights are cleared on every call, but the sound is released only once, guarded by
    // m_pressing.
    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
        if (auto* l = getLane (i))
            l->setLitCell (-1);

    if (! m_pressing)
        return;

    m_pressing = false;
    releaseCurrentChord();
}

//==============================================================================
bool NuboChordComponent_Advanced::insertCurrentChord (int lane, int index)
{
    // The cell is built from the chord state as it is now, with default length and no lock.
    const auto cell = currentChordAsCell();

    if (! m_lanes.insert (lane, index, cell))
        return false;

    post ((japanese() ? utf8Text (u8"追加 : ") : juce::String ("Added : ")) + letterOf (lane) + juce::String (index + 1) + " "
          + cellChordName (cell));
    return true;
}

bool NuboChordComponent_Advanced::addSuggestion (int i)
{
    if (! juce::isPositiveAndBelow (i, (int) m_suggestionList.size()))
        return false;

    // Inserts after the pointed cell, or at the end of the shown lane when nothing is pointed. For
    // example, pointing at B2 (index 1) inserts at index 2; pointing at the new cell then chains
    // the next suggestion after it.
    const int lane = m_pointedIndex >= 0 ? m_pointedLane : getShownLane();
    const int index = m_pointedIndex >= 0 ? m_pointedIndex + 1 : m_lanes.size (lane);
    ProgressionCell cell;
    cell.chord = m_suggestionList[(size_t) i].chord;

    if (! m_lanes.insert (lane, index, cell))
        return false;

    post ((japanese() ? utf8Text (u8"追加 : ") : juce::String ("Added : ")) + letterOf (lane) + juce::String (index + 1) + " "
          + cellChordName (cell));
    pointAtCell (lane, index);
    return true;
}

bool NuboChordComponent_Advanced::moveCell (int lane, int from, int to)
{
    return m_lanes.move (lane, from, to);
}

bool NuboChordComponent_Advanced::turnCellRoot (int lane, int index, int semitones)
{
    const auto* cell = m_lanes.getCell (lane, index);

    // Roots stay within MIDI 0..127; for example, root 120 turned by +12 is refused.
    if (cell == nullptr || cell->chord.root + semitones < 0 || cell->chord.root + semitones > 127)
        return false;

    auto changed = *cell;
    changed.chord.root += semitones;
    const bool done = m_lanes.replace (lane, index, changed);

    if (done)
        post (describeCell (lane, index));

    return done;
}

bool NuboChordComponent_Advanced::turnCellInversion (int lane, int index, int steps)
{
    const auto* cell = m_lanes.getCell (lane, index);

    if (cell == nullptr)
        return false;

    auto changed = *cell;
    // Wraps into 0..3 for negative steps too: inversion 0 with steps -1 gives ((-1 % 4) + 4) % 4 =
    // 3.
    changed.chord.inversion = ((changed.chord.inversion + steps) % 4 + 4) % 4;
    const bool done = m_lanes.replace (lane, index, changed);

    if (done)
        post (letterOf (lane) + juce::String (index + 1) + " : " + Define_ChordName::getChordTypeList()[changed.chord.inversion]);

    return done;
}

bool NuboChordComponent_Advanced::applyMenuItem (int lane, int index, int id)
{
    namespace P = ProgressionPopupBuilder;
    const auto* cell = m_lanes.getCell (lane, index);
    // Id ranges are tested first (templates, transposes, copy targets, lengths), then single ids.
    const int lm = Define_ChordName::m_laguageMode;

    // A template replaces the lane's cells with chords built in the main key, each at the panel's
    // current octave.
    if (id >= P::templateBase && id < P::templateBase + ProgressionTemplates::getNumTemplates())
    {
        ProgressionLanes::Lane cells;

        for (const auto& chord : ProgressionTemplates::build (id - P::templateBase, getMainKey()))
        {
            ProgressionCell c;
            c.chord = chord;
            c.chord.octave = getOctaveOffset();
            cells.push_back (c);
        }

        const bool done = m_lanes.setCells (lane, std::move (cells));
        if (done)
            post (ProgressionTemplates::getName (id - P::templateBase, lm) + " : " + ProgressionTemplates::getNumerals (id - P::templateBase));
        return done;
    }

    // The 25 transpose ids cover -12..+12 semitones: transposeBase + 12 gives 0 and transposeBase
    // + 19 gives +7.
    if (id >= P::transposeBase && id <= P::transposeBase + 24)
        return m_lanes.transpose (lane, id - P::transposeBase - 12);

    if (id >= P::copyToBase && id < P::copyToBase + ProgressionLanes::numLanes)
    {
        const bool done = m_lanes.copyLane (lane, id - P::copyToBase);
        if (done)
            post (letterOf (lane) + " -> " + letterOf (id - P::copyToBase));
        return done;
    }

    // The offset from lengthBase selects the entry in the builder's length list.
    if (id >= P::lengthBase && id < P::lengthBase + P::getLengths().size())
        return m_lanes.setLength (lane, index, P::getLengths()[id - P::lengthBase]);

    if (id == P::takePlayedChord)
        return takePlayedChord();

    bool done = false;

    switch (id)
    {
        case P::insertCurrent:
            // The insert position is clamped into 0..size, so an index past the end appends.
            done = insertCurrentChord (lane, juce::jlimit (0, m_lanes.size (lane), index));
            break;
        case P::replaceCurrent:
            if (cell != nullptr)
            {
                // The replacement keeps the old cell's length and lock; the chord and note order
                // come from the chord state.
                auto replacement = currentChordAsCell();
                replacement.length = cell->length;
                replacement.locked = cell->locked;
                done = m_lanes.replace (lane, index, replacement);
            }
            break;
        case P::removeCell:
            done = m_lanes.remove (lane, index);
            break;
        case P::duplicateCell:
            done = m_lanes.duplicate (lane, index);
            break;
        case P::toggleLock:
            done = cell != nullptr && m_lanes.setLocked (lane, index, ! cell->locked);
            break;
        case P::toggleRest:
            done = cell != nullptr && m_lanes.setRest (lane, index, ! cell->rest);
            break;
        case P::moveLeft:
            done = m_lanes.move (lane, index, index - 1);
            break;
        case P::moveRight:
            done = m_lanes.move (lane, index, index + 1);
            break;
        case P::clearLane:
            done = m_lanes.clear (lane);
            break;
        case P::undo:
            done = m_lanes.undo();
            break;
        case P::redo:
            done = m_lanes.redo();
            break;
        case P::reKeyToMainKey:
            // Re-keys from the first cell's root pitch class to the main key; an empty lane gives
            // no change.
            if (const auto* first = m_lanes.getCell (lane, 0))
                done = m_lanes.reKey (lane, first->chord.root % 12, getMainKey());
            break;
        case P::smoothVoicing:
        {
            // Rests stay out of the voicing. where keeps each chord's cell index, so the voiced
            // chords go back into the same cells, and the locked flags travel with their chords.
            auto cells = m_lanes.getLane (lane);
            std::vector<ChordChoice> chords;
            std::vector<bool> locked;
            std::vector<size_t> where;

            for (size_t i = 0; i < cells.size(); ++i)
            {
                if (cells[i].rest)
                    continue;

                chords.push_back (cells[i].chord);
                locked.push_back (cells[i].locked);
                where.push_back (i);
            }

            VoiceLeading::voice (chords, locked);

            for (size_t i = 0; i < where.size(); ++i)
                cells[where[i]].chord = chords[i];

            done = m_lanes.setCells (lane, std::move (cells));
            break;
        }
        default:
            return false;
    }

    // Only ids numbered up to smoothVoicing post their menu text when done.
    if (done && id <= P::smoothVoicing)
        post (letterOf (lane) + " : " + P::itemText (id, lm));

    return done;
}

//==============================================================================
void NuboChordComponent_Advanced::lanesChanged (int lane)
{
    // A negative lane redraws every lane; otherwise only the named lane is redrawn.
    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
        if (lane < 0 || lane == i)
            if (auto* l = getLane (i))
                l->contentChanged();

    // Drops the pointer when its cell was removed or now lies past the lane's end.
    if (m_lanes.getCell (m_pointedLane, m_pointedIndex) == nullptr)
        m_pointedIndex = -1;

    refreshInfoLabels();
    refreshSuggestions();
}

void NuboChordComponent_Advanced::repaintLanes()
{
    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
        if (auto* l = getLane (i))
            l->contentChanged();
}

void NuboChordComponent_Advanced::refreshSuggestions()
{
    // The context is the lane's chords up to and including the pointed cell, or the whole shown
    // lane, with rests skipped; for example, pointing at index 2 of A uses A1 to A3.
    const int lane = m_pointedIndex >= 0 ? m_pointedLane : getShownLane();
    const int last = m_pointedIndex >= 0 ? m_pointedIndex : m_lanes.size (lane) - 1;
    std::vector<ChordChoice> chords;

    for (int i = 0; i <= last; ++i)
        if (const auto* cell = m_lanes.getCell (lane, i); cell != nullptr && ! cell->rest)
            chords.push_back (cell->chord);

    m_suggestionList = ChordSuggestions::suggest (chords, HarmonyKey { getMainKey(), false }, Define_ChordName::m_laguageMode);

    if (m_suggestions != nullptr)
        m_suggestions->contentChanged();
}

void NuboChordComponent_Advanced::refreshInfoLabels()
{
    const auto* cell = m_lanes.getCell (m_pointedLane, m_pointedIndex);
    const bool english = ! japanese();

    // Placeholders when no cell is pointed at or the pointed cell is a rest.
    if (cell == nullptr || cell->rest)
    {
        m_progressionInfoOctave->setText (english ? "Oct: -" : utf8Text (u8"オクターブ: -"), juce::dontSendNotification);
        m_progressionInfoInversion->setText ("-", juce::dontSendNotification);
        m_progressionInfoNoteOrder->setText ("-", juce::dontSendNotification);
        return;
    }

    m_progressionInfoOctave->setText ((english ? juce::String ("Oct: ") : utf8Text (u8"オクターブ: ")) + juce::String (cell->chord.octave),
                                      juce::dontSendNotification);
    m_progressionInfoInversion->setText (Define_ChordName::getChordTypeList()[juce::jlimit (0, 3, cell->chord.inversion)],
                                         juce::dontSendNotification);
    m_progressionInfoNoteOrder->setText (
        Define_ChordName::getNoteReplaceTypeList_WithoutSync()[juce::jmax (0, englishNoteOrders().indexOf (cell->noteOrder))],
        juce::dontSendNotification);
}

//==============================================================================
void NuboChordComponent_Advanced::updateLanguage()
{
    // Labels, lane cells and suggestions all hold language-dependent text, so each is rebuilt
    // after the base switches the mode.
    NuboChordComponent_Base::updateLanguage();
    refreshInfoLabels();
    repaintLanes();
    refreshSuggestions();
}

void NuboChordComponent_Advanced::syncInitializeInformationArea()
{
    NuboChordComponent_Base::syncInitializeInformationArea();
    repaintLanes();
    refreshSuggestions();
}

void NuboChordComponent_Advanced::setNotificationTextComponent (NotificationText_Base* strip)
{
    NuboChordComponent_Base::setNotificationTextComponent (strip);

    if (m_suggestions != nullptr)
        m_suggestions->setNotificationTextComponent (strip);
}

void NuboChordComponent_Advanced::setModifierKeySelector (ModifierKeySelector* selector)
{
    NuboChordComponent_Base::setModifierKeySelector (selector);

    if (m_suggestions != nullptr)
        m_suggestions->setModifierKeySelector (selector);
}

bool NuboChordComponent_Advanced::keyPressed (const juce::KeyPress& key)
{
    // Command+Z undoes and Command+Shift+Z redoes. The key is consumed even when there is nothing
    // to undo; any other key returns false.
    if (key.getKeyCode() != 'Z' && key.getKeyCode() != 'z')
        return false;

    const auto mods = key.getModifiers();

    if (! mods.isCommandDown())
        return false;

    const bool done = mods.isShiftDown() ? m_lanes.redo() : m_lanes.undo();

    if (done)
        post (ProgressionPopupBuilder::itemText (mods.isShiftDown() ? ProgressionPopupBuilder::redo : ProgressionPopupBuilder::undo,
                                                 Define_ChordName::m_laguageMode));

    return true;
}

void NuboChordComponent_Advanced::visibilityChanged()
{
    // When hidden, a sounding chord is released, which also clears the lights, free-running
    // playback is stopped and the timer is halted. When shown, following resumes if the player is
    // armed or running.
    if (! isVisible())
    {
        releasePressed();

        // Free-running playback belongs to the panel on show.
        stopFreeRunning();

        stopTimer();
    }
    else
    {
        updateFollowing();
    }

    NuboChordComponent_Base::visibilityChanged();
}

void NuboChordComponent_Advanced::fromXMLString (juce::String text)
{
    // A sounding cell is released and free-running playback stopped before the base loads the new
    // state.
    releasePressed();
    stopFreeRunning();

    NuboChordComponent_Base::fromXMLString (std::move (text));
}

bool NuboChordComponent_Advanced::dropCurrentChordAt (juce::Point<int> position)
{
    // The position is in panel coordinates and is converted to the lane's. An empty cell takes an
    // insert, and a cell is replaced while keeping its length and lock; any other hit goes on
    // searching and ends in false.
    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
    {
        auto* l = getLane (i);

        if (l == nullptr || ! l->getBounds().contains (position))
            continue;

        const auto dropped = l->findTargetAt (position - l->getPosition());

        if (dropped.part == ProgressionLane::Part::emptyCell)
            return insertCurrentChord (i, dropped.index);

        if (dropped.part == ProgressionLane::Part::cell)
        {
            const auto* cell = m_lanes.getCell (i, dropped.index);
            auto replacement = currentChordAsCell();
            replacement.length = cell->length;
            replacement.locked = cell->locked;
            const bool done = m_lanes.replace (i, dropped.index, replacement);

            if (done)
                post (describeCell (i, dropped.index));

            return done;
        }
    }

    return false;
}

void NuboChordComponent_Advanced::mouseUp (const juce::MouseEvent& e)
{
    // Only left-button drags released over a chord button count, since the panel listens to them
    // through addMouseListener; the panel's own events and plain clicks are ignored.
    if (e.eventComponent == this || ! e.mouseWasDraggedSinceMouseDown() || ! e.mods.isLeftButtonDown())
        return;

    // With the primary key held a chord button drags its chord out of the editor instead.
    if (auto* child = dynamic_cast<_nuboChord_ChildComponent_Base*> (_getChordButton_A()); child != nullptr && child->isPrimaryKeyHeld (e.mods))
        return;

    // The event comes from a chord button, so the position is converted to panel coordinates
    // first.
    dropCurrentChordAt (e.getEventRelativeTo (this).getPosition());
}

void NuboChordComponent_Advanced::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101214));
}

void NuboChordComponent_Advanced::layout()
{
    // The height is split as chords 40%, bottom strip 12% (22% in step mode), suggestions 9% and
    // lanes the rest. For example, H = 500 gives CH 200, K 60, S 45 and L 195; each jmin keeps the
    // sum within H.
    const int W = getWidth(), H = getHeight();
    const auto* stepSequencer = _getStepSequencerComp();
    const bool stepMode = stepSequencer != nullptr && stepSequencer->isVisible();
    const int count = 5;
    // Each chord list shows five entries, except button A, which shows two under the settings
    // block.
    setVisibleEntryCount (count);

    const int CH = juce::jmin (H, (int) std::ceil (H * 0.40));
    const int K = juce::jmin (H - CH, (int) (H * (stepMode ? 0.22 : 0.12)));
    const int S = juce::jmin (H - CH - K, (int) (H * 0.09));
    const int L = juce::jmax (0, H - CH - K - S);

    // The chord block: the settings block over chord button A in the first quarter, B to D beside.
    const int Q = W / 4;
    getPanelMark().setImageSize (juce::jmax (1, Q / 8), juce::jmax (1, CH / 12), true);
    _nuboChord_ChordButton* buttons[] = { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get(), m_chordButtonD.get() };

    for (int i = 0; i < 4; ++i)
    {
        buttons[i]->setVisibleNum (i == 0 ? 2 : count, true, true);
        // Button D takes the remainder W - 3Q, so rounding leaves no gap; for example, W = 801
        // gives Q 200 and D 201.
        buttons[i]->setBounds (i * Q, 0, i == 3 ? W - 3 * Q : Q, CH);
    }

    // The settings block sits at the top of the first column, and button A is moved below it.
    const int settingsBottom = ChordBlock::layoutSettings (*this, Q, CH, count);
    m_chordButtonA->setBounds (0, settingsBottom, Q, CH - settingsBottom);

    // The lanes.
    for (int i = 0; i < ProgressionLanes::numLanes; ++i)
        getLane (i)->setBounds (0, CH + L * i / 4, W, L * (i + 1) / 4 - L * i / 4);

    // Suggestions and the info labels of the pointed cell.
    const int y = CH + L;
    // The right 40% holds the info labels, then a popup button of side S sits to their left
    // (smaller if width runs out), and the strip takes the rest; for example, W = 800 and S = 45
    // give 320, 45 and 435.
    const int infoWidth = juce::jmin (W, (int) (W * 0.4));
    const int menuWidth = juce::jmin (S, W - infoWidth);
    m_suggestions->setBounds (0, y, W - infoWidth - menuWidth, S);
    m_progressionPopup->setBounds (W - infoWidth - menuWidth, y, menuWidth, S);
    const int x0 = W - infoWidth;
    // Label widths are a quarter, three eighths and the remainder; for example, 80, 120 and 120
    // out of 320.
    const int widths[] = { infoWidth / 4, infoWidth * 3 / 8, infoWidth - infoWidth / 4 - infoWidth * 3 / 8 };
    // The font height is half the row, kept between 7 and 36.
    const auto& font = FontManager::getFont (FontManager::MIG1BT, juce::jmax (7, juce::jmin (36, (int) (S * 0.5))), juce::Font::bold, 0.0f);

    for (int i = 0, x = x0; i < 3; x += widths[i], ++i)
    {
        infoLabel (i)->setBounds (x, y, widths[i], S);
        infoLabel (i)->setFont (font);
    }

    // The keyboard and the step editor get the same bounds; step mode changes only the strip
    // height K.
    if (auto* keyboard = _getPitchNameButton())
        keyboard->setBounds (0, H - K, W, K);

    if (auto* editor = _getStepSequencerComp())
        editor->setBounds (0, H - K, W, K);
}

} // namespace nubo
