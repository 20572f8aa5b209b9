#pragma once

#include "engine/HeldNoteRecorder.h"
#include "engine/KeyboardChordPlayer.h"
#include "engine/MidiMessageManager.h"
#include "engine/PluginStateFormat.h"
#include "engine/ProgressionPlayer.h"
#include "export/ChordFileExporter.h"
#include "performance/ProgressionModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

/**
    What the processor needs from an open editor around a host save or restore: the editor copies
    its panels' chord states into the processor, or loads them from it.
*/
class PanelStateExchange
{
public:
    virtual ~PanelStateExchange() = default;
    virtual void savePicthChordInfoToPlugin() = 0;
    virtual void loadPicthChordInfoFromPlugin() = 0;
};

/**
    The object the host creates for each instance. It makes no sound: every block silences the
    outputs that have no input and drains the MIDI scheduler (its second base) into the host's
    MIDI buffer, one message per sample.
*/
class NuboChord2AudioProcessor final : public juce::AudioProcessor
    , public nubo::MidiMessageManager
{
public:
    NuboChord2AudioProcessor();
    ~NuboChord2AudioProcessor() override;

    /** Whether an instance made by this wrapper emits MIDI: VST, VST3, LV2 and the standalone app
        do; Audio Units only inside Apple Logic; no other wrapper does. */
    static bool wrapperEmitsMidi (WrapperType wrapper, bool hostIsLogic) noexcept;

    //==============================================================================
    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** While the host bypasses the plug-in: nothing new starts, every note the plug-in started
        ends, the host's MIDI passes through. After the bypass, playing goes on from there. */
    void processBlockBypassed (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    //==============================================================================
    bool isMidiOutputEnabled() const noexcept { return midiOutputEnabled; }
    /** The tempo the last block read from the host, 0 when it gave none. */
    double getLastBpm() const noexcept { return positionInfo.bpm; }
    /** The same tempo for any other thread (0 when the host gave none). */
    double getHostTempo() const noexcept { return exportBpm.load (std::memory_order_relaxed); }

    /** The chord-state texts and wheel style kept while no editor is open. Direct access is for
        the message thread while no other thread makes state calls; elsewhere use the copies. */
    nubo::PluginStateTexts& getStateTexts() noexcept { return state; }
    const nubo::PluginStateTexts& getStateTexts() const noexcept { return state; }

    /** A copy of the texts and wheel style, taken under the state lock (any thread). */
    nubo::PluginStateTexts getStateTextsCopy() const;

    /** Stores the texts an open editor copied from its panels (message thread). Ignored, returning
        false, while a restore made on another thread waits to be loaded into the editor: the
        panels are older than the stored texts then. */
    bool storeEditorStateTexts (const nubo::PluginStateTexts& fromEditor);

    /** Whether a restore made on another thread still waits to be loaded into an open editor. */
    bool isEditorReloadPending() const;

    //==============================================================================
    /** Playing chords from a MIDI keyboard: how (0 off, 1 a chord per key, 2 scale degrees) and
        whose chord set-up (0 Default, 1 Circle Of Fifth, 2 and 3 Analysis Mode). Kept in the
        state texts and saved with the project; the chords are rebuilt at once. */
    void setKeyboardChordSetting (int mode, int panel);
    /** Rebuilds the keyboard's chords from the stored text of the set-up in use and hands them to
        the audio thread (any thread but the audio thread). */
    void publishKeyboardChordsFromTexts();
    const nubo::KeyboardChordPlayer& getKeyboardChordPlayer() const noexcept { return keyboardChords; }
    /** The notes held at the MIDI input, per channel, as the last block left them (read from any
        thread; the audio thread records them from every block's incoming MIDI). */
    const nubo::HeldNoteRecorder& getHeldNotes() const noexcept { return heldNotes; }

    //==============================================================================
    /** Chord progressions (Advanced Mode). The model lives here, so it is kept, played and saved
        while no editor is open:
        - getProgressionModel(): the four progressions with their edits, undo/redo and listeners
          (message thread). Every change is stored for saving and played from the next block;
        - getProgressionPlayer(): start() / stop() the free-running playback, isRunning(), and
          getPlayingLetter() / getPlayingIndex() for the chord sounding now (any thread);
          arming (playing in time with the host's transport) is the model's setArmed;
        - publishProgressionFromTexts(): rebuilds what the audio thread plays after the panel's
          chord state (channel, velocity, main key) or step pattern texts changed (any thread but
          the audio thread);
        - exportProgression(): writes one letter (0 … 3) or all four (−1) as a file. */
    nubo::ProgressionModel& getProgressionModel() noexcept { return progressionModel; }
    nubo::ProgressionPlayer& getProgressionPlayer() noexcept { return progressionPlayer; }
    void publishProgressionFromTexts();
    /** Writes the progression at the last tempo the host gave (120 without one) in the panel's
        main key into folder, as a Standard MIDI File or (exportMode EXPORT_FILEMODE_STUDIOONE) a
        Studio One clip (message thread). Returns the file, or File() when nothing was written. */
    juce::File exportProgression (int letter, int exportMode, const juce::File& folder = nubo::ChordFileExporter::getDefaultExportFolder());

    int editorWidth = 647;
    int editorHeight = 400;

private:
    void readTempo();
    void playProgression (juce::MidiBuffer& midi, int numSamples) noexcept;
    /** Hands the tables of set, voiced by the progression panel's texts, to the audio thread. */
    void publishProgression (const nubo::ProgressionSet& set, const nubo::PluginStateTexts& texts, juce::uint64 generation);
    /** Loads the stored progression text into the model (message thread). */
    void loadProgressionModelFromTexts();
    /** Silences the outputs that have no input. */
    void clearOutputsWithoutInput (juce::AudioBuffer<float>& audio) const;
    /** Audio thread: ends every note the plug-in started and starts none (bypass). */
    void endEveryStartedNote (juce::MidiBuffer& midi);
    /** The texts and the generation of the state they belong to, taken together (any thread). */
    std::pair<nubo::PluginStateTexts, juce::uint64> getStateTextsAndGeneration() const;
    /** Loads the stored texts into the open editor (message thread). */
    void reloadOpenEditor();

    /** Hands the reload of an open editor from a restore on another thread to the message thread;
        a pending reload dies with the processor. */
    struct EditorReloader final : public juce::AsyncUpdater
    {
        explicit EditorReloader (NuboChord2AudioProcessor& p)
            : owner (p)
        {}
        void handleAsyncUpdate() override { owner.reloadOpenEditor(); }
        NuboChord2AudioProcessor& owner;
    };

    std::atomic<bool> resetQueueOnNextBlock { true };
    bool midiOutputEnabled = false;
    juce::AudioPlayHead::CurrentPositionInfo positionInfo;
    nubo::PluginStateTexts state;
    // Guards state and editorReloadPending between the message thread and the host's state calls.
    juce::CriticalSection stateLock;
    bool editorReloadPending = false;
    // Counts the changes of state (under stateLock): orders the keyboard tables built from it.
    juce::uint64 stateGeneration = 0;
    EditorReloader editorReloader { *this };
    nubo::KeyboardChordPlayer keyboardChords;
    nubo::HeldNoteRecorder heldNotes;

    struct ProgressionWatcher final : nubo::ProgressionModel::Listener
    {
        explicit ProgressionWatcher (NuboChord2AudioProcessor& p)
            : owner (p)
        {}
        void progressionChanged (nubo::ProgressionModel& model) override;
        NuboChord2AudioProcessor& owner;
    };

    nubo::ProgressionModel progressionModel;
    nubo::ProgressionPlayer progressionPlayer;
    ProgressionWatcher progressionWatcher { *this };
    bool hostPlaying = false;
    double hostPpq = 0.0;
    /** The host's tempo for exports on the message thread (0: none given). */
    std::atomic<double> exportBpm { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChord2AudioProcessor)
};
