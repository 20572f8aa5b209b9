#include "panels/AnalysisKeyboard.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "plugin/editor/EditorTestSupport.h"
#include "plugin/panels/PanelTestSupport.h"
#include "support/AllocationCounter.h"
#include "theory/Define_PitchName.h"
#include "widgets/RYBColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace
{
using namespace nubo;
using namespace nubo::test;
using Mode = NuboChordComponent_Top::Mode;
using Keyboard = NuboChordComponent_Base::_nuboChord_PitchNameAnalysisButton;

constexpr int listenMode = 4;

juce::MidiMessage on (int key, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, key, (juce::uint8) velocity);
}

juce::MidiMessage off (int key, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, key, (juce::uint8) 0);
}

/** Every event of a buffer as its sample position and raw bytes. */
std::vector<std::pair<int, std::vector<juce::uint8>>> rawEvents (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, std::vector<juce::uint8>>> events;

    for (const auto meta : midi)
        events.emplace_back (meta.samplePosition, std::vector<juce::uint8> (meta.data, meta.data + meta.numBytes));

    return events;
}

//==============================================================================
TEST (ListenProcessBlock, MidiPassesThroughByteForByteAndTheHeldNotesAreRecorded)
{
    auto processor = startedProcessor();
    processor->setKeyboardChordSetting (listenMode, 0);
    EXPECT_EQ (processor->getStateTextsCopy().keyboardChordMode, listenMode);

    const juce::uint8 sysex[] = { 0x7e, 0x7f, 0x09, 0x01 };
    juce::MidiBuffer input;
    input.addEvent (on (60, 90), 0);
    input.addEvent (on (64, 90, 2), 0);
    input.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3);
    input.addEvent (juce::MidiMessage::createSysExMessage (sysex, 4), 5);
    input.addEvent (on (67, 1), 7);
    input.addEvent (juce::MidiMessage::pitchWheel (3, 1234), 7);
    input.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 33), 9);
    input.addEvent (on (72, 0), 11); // velocity 0: a release
    input.addEvent (on (71, 127), 500);

    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    midi.addEvents (input, 0, -1, 0);
    processor->processBlock (audio, midi);

    EXPECT_EQ (rawEvents (midi), rawEvents (input)); // nothing added, nothing changed, same order
    EXPECT_EQ (processor->getHeldNotes().read().heldNotes(), juce::Array<int> ({ 60, 64, 67, 71 }));
    EXPECT_TRUE (processor->getHeldNotes().read().isHeld (2, 64));

    // Note-off, a note-on of velocity 0, then "all notes off" on channel 1.
    EXPECT_EQ (runBlock (*processor, { { 0, off (67) }, { 1, on (71, 0) } }), (std::vector<std::string> { "0: note-off G3 vel 0 ch 1", "1: note-off B3 vel 0 ch 1" }));
    EXPECT_EQ (processor->getHeldNotes().read().heldNotes(), juce::Array<int> ({ 60, 64 }));
    runBlock (*processor, { { 0, juce::MidiMessage::allNotesOff (1) } });
    EXPECT_EQ (processor->getHeldNotes().read().heldNotes(), juce::Array<int> ({ 64 }));
}

TEST (ListenProcessBlock, NeitherAllocatesNorFrees)
{
    if (! allocationCountingAvailable())
        GTEST_SKIP() << "heap calls are not counted in this build (sanitizers)";

    auto processor = startedProcessor();
    processor->setKeyboardChordSetting (listenMode, 0);

    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (2048);

    {
        // The counter must see an allocation for the check below to mean anything.
        ScopedAllocationCounter counter;
        allocateAndFreeOnce();
        ASSERT_EQ (counter.allocations(), 1);
    }

    long allocations = 0, frees = 0;

    for (int block = 0; block < 64; ++block)
    {
        midi.clear();
        for (int k = 0; k < 6; ++k)
            midi.addEvent (block % 2 == 0 ? on (48 + block % 40 + k * 3) : off (48 + (block - 1) % 40 + k * 3), k * 10);
        if (block % 16 == 15)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);

        ScopedAllocationCounter counter;
        processor->processBlock (audio, midi);
        allocations += counter.allocations();
        frees += counter.frees();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);
}

// The audio thread plays keys through processBlock while the message thread reads the record and
// recognises it; every chord a reading sees is one that was held (run under ThreadSanitizer in a
// GUI sanitizer build, see README).
TEST (ListenProcessBlock, MessageThreadReadsWhileKeysArePlayed)
{
    auto processor = startedProcessor();
    processor->setKeyboardChordSetting (listenMode, 0);
    std::atomic<bool> done { false };
    std::atomic<int> seen { 0 };

    // Plays until the reader has seen a good number of chords (or two seconds or so have passed).
    std::thread audio ([&] {
        juce::AudioBuffer<float> audioBuffer (2, 64);
        audioBuffer.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        const int triads[][3] = { { 60, 64, 67 }, { 57, 60, 64 }, { 55, 59, 62 } };

        for (int block = 0; block < 40000 && seen < 100; ++block)
        {
            midi.clear();
            const auto& now = triads[block % 3];
            const auto& before = triads[(block + 2) % 3];

            for (auto key : before)
                midi.addEvent (off (key), 0);
            for (auto key : now)
                midi.addEvent (on (key), 1);

            processor->processBlock (audioBuffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (50)); // blocks come at the host's pace
        }

        done = true;
    });

    PlayedChordWatcher watcher (processor->getHeldNotes());

    while (! done)
    {
        if (watcher.poll (0.0, 0))
        {
            const auto& chord = watcher.getCurrent();
            if (chord.pitches.isEmpty())
                continue;
            ASSERT_TRUE (chord.result.hasReading());
            const auto name = ChordRecognizer::nameOf (chord.result.best(), Define_PitchName::getPitchNameArray (false));
            EXPECT_TRUE (name == "CMaj" || name == "Amin" || name == "GMaj") << name;
            ++seen;
        }
    }

    audio.join();
    EXPECT_GE (seen.load(), 100);
}

//==============================================================================
struct ListenRig
{
    ListenRig()
    {
        editor.reset (processor->createEditorIfNeeded());
        auto& strip = top().getInformationPage().getKeyboardChordSelector();
        strip.setBounds (0, 0, 400, 20);
        const int option = InformationPanel::KeyboardChordSelector::optionOfMode (listenMode);
        strip.mouseUp (mouseEventAt (strip, strip.getBoundsOfOption (option).getCentre().toFloat()));
    }

    ~ListenRig()
    {
        editor.reset();
        dispatchPendingMessages();
    }

    NuboChord2AudioProcessorEditor& ed() { return asEditor (editor.get()); }
    NuboChordComponent_Top& top() { return ed().getTopComponent(); }
    NuboChordComponent_Analysis& analysis (Mode mode) { return *dynamic_cast<NuboChordComponent_Analysis*> (top().getPanel (mode)); }
    Keyboard& keyboard (Mode mode) { return *analysis (mode).getAnalysisKeyboard(); }

    /** Keys pressed and released at the MIDI input, then one look by the editor. */
    void play (std::vector<std::pair<int, juce::MidiMessage>> events)
    {
        runBlock (*processor, std::move (events));
        ed().listenNow();
    }

    std::unique_ptr<NuboChord2AudioProcessor> processor = startedProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

juce::Colour lowPixelOf (const juce::Image& image, Keyboard& k, int pitch)
{
    const auto r = k.getButtonInfos()[pitch - Keyboard::firstKey]->m_component->getBounds();
    return image.getPixelAt (r.getX() + 4, r.getBottom() - 4);
}

bool near (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue()) < 90;
}

TEST (ListenEditor, TheSwitchListensAndPostsWhatIsPlayed)
{
    ListenRig rig;
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordMode, listenMode);
    EXPECT_TRUE (rig.ed().isListening());
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), "MIDI Keyboard : Listen");

    rig.play ({ { 0, on (52) }, { 0, on (60) }, { 0, on (67) } });
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), " Played : CMaj/E");
    const int recognitions = rig.ed().getPlayedChordWatcher().getRecognitionCount();

    // Nothing changed: no new recognition, nothing posted.
    rig.top().getNotificationText().addNotificationText ("marker");
    rig.ed().listenNow();
    rig.ed().listenNow();
    EXPECT_EQ (rig.ed().getPlayedChordWatcher().getRecognitionCount(), recognitions);
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), "marker");

    // "Off" stops listening and takes the played chord off the keyboards.
    rig.top().switchToMode (Mode::analysisMode1);
    rig.play ({ { 0, on (62) } });
    ASSERT_TRUE (rig.keyboard (Mode::analysisMode1).isShowingPlayedChord());
    auto& strip = rig.top().getInformationPage().getKeyboardChordSelector();
    strip.mouseUp (mouseEventAt (strip, strip.getBoundsOfOption (0).getCentre().toFloat()));
    EXPECT_FALSE (rig.ed().isListening());
    EXPECT_FALSE (rig.keyboard (Mode::analysisMode1).isShowingPlayedChord());
    EXPECT_EQ (rig.processor->getStateTextsCopy().keyboardChordMode, 0);
}

// The setting is saved with the project; an editor opened on it listens at once.
TEST (ListenEditor, ListeningIsSavedAndAnEditorOpenedOnItListens)
{
    juce::MemoryBlock block;
    {
        ListenRig rig;
        block = saveState (*rig.processor);
    }

    auto processor = startedProcessor();
    processor->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (processor->getStateTextsCopy().keyboardChordMode, listenMode);
    runBlock (*processor, { { 0, on (57) }, { 0, on (60) }, { 0, on (64) }, { 0, on (67) } });

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto& ed = asEditor (editor.get());
    EXPECT_TRUE (ed.isListening());
    EXPECT_EQ (ed.getTopComponent().getInformationPage().getKeyboardChordSelector().getChosenMode(), listenMode);
    ed.listenNow(); // keys held before the editor opened are named too
    EXPECT_EQ (ed.getTopComponent().getNotificationText().getHistory().front(), " Played : Am7");
    editor.reset();
    dispatchPendingMessages();
}

// Analysis Mode 1: E3 C4 G4 played through processBlock is drawn as C major over E, as a built
// chord is drawn: bass mark red on E3, root mark blue on C4, a tone mark on G4, the fifth bracket
// C4–G4, the name in the box; held keys of no chord are drawn plainly.
TEST (ListenEditor, AnalysisKeyboardShowsThePlayedChordByPixelAndByTarget)
{
    ListenRig rig;
    rig.top().switchToMode (Mode::analysisMode1);
    auto& k = rig.keyboard (Mode::analysisMode1);
    ASSERT_TRUE (k.isShowing() || k.isVisible());

    rig.play ({ { 0, on (52) }, { 0, on (60) }, { 0, on (67) } });
    ASSERT_TRUE (k.isShowingPlayedChord());
    EXPECT_EQ (k.getNameBoxText(), "CMaj/E");
    EXPECT_EQ (k.getPlayedRootClass(), 0);
    EXPECT_EQ (k.getPlayedTones(), (juce::Array<int> { 52, 60, 67 }));

    // Scrolled to show every held key.
    for (int pitch : { 52, 60, 67 })
        EXPECT_NE (k.shownCellOf (k.getButtonInfos()[pitch - Keyboard::firstKey]), nullptr) << pitch;

    ASSERT_EQ (k.getFifthPairs().size(), 1u);
    EXPECT_EQ (k.getFifthPairs()[0].m_lower, k.getButtonInfos()[60 - Keyboard::firstKey]);
    EXPECT_EQ (k.getFifthPairs()[0].m_upper, k.getButtonInfos()[67 - Keyboard::firstKey]);

    // The name box's target lies over the box, on top of the keys.
    auto& target = k.getNameBoxTarget();
    EXPECT_TRUE (target.isVisible());
    EXPECT_EQ (target.getBounds(), k.getNameBoxBounds());
    EXPECT_EQ (k.getComponentAt (target.getBounds().getCentre()), &target);

    const auto image = snapshot (k);
    EXPECT_TRUE (near (lowPixelOf (image, k, 52), RYBColorHelper::m_NuboChord_PitchColor_ChordBaseTone.colour)) << rgbOf (lowPixelOf (image, k, 52));
    EXPECT_TRUE (near (lowPixelOf (image, k, 60), RYBColorHelper::m_NuboCHord_PitchColor_ChordRoot.colour)) << rgbOf (lowPixelOf (image, k, 60));
    EXPECT_TRUE (near (lowPixelOf (image, k, 67), RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour)) << rgbOf (lowPixelOf (image, k, 67));
    EXPECT_GT (lowPixelOf (image, k, 62).getBrightness(), 0.7f) << rgbOf (lowPixelOf (image, k, 62)); // not held: plain
    const auto box = k.getNameBoxBounds();
    int dark = 0; // the name's letters on the light box
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            dark += image.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
    EXPECT_GT (dark, 10);
    EXPECT_GT (image.getPixelAt (box.getX() + 1, box.getY() + 1).getBrightness(), 0.6f);
    const int bracketX = (k.getButtonInfos()[60 - Keyboard::firstKey]->m_component->getBounds().getCentreX()
                          + k.getButtonInfos()[67 - Keyboard::firstKey]->m_component->getBounds().getCentreX())
        / 2;
    EXPECT_LT (image.getPixelAt (bracketX, 10).getBrightness(), 0.2f) << rgbOf (image.getPixelAt (bracketX, 10));

    // Released: the chord stays on show.
    rig.play ({ { 0, off (52) }, { 0, off (60) }, { 0, off (67) } });
    EXPECT_EQ (k.getNameBoxText(), "CMaj/E");

    // Two keys: shown plainly, named by their notes; no brackets, no root mark.
    rig.play ({ { 0, on (60) }, { 0, on (67) } });
    EXPECT_EQ (k.getNameBoxText(), "C + G");
    EXPECT_EQ (k.getPlayedRootClass(), -1);
    EXPECT_TRUE (k.getFifthPairs().empty());
    const auto plain = snapshot (k);
    EXPECT_TRUE (near (lowPixelOf (plain, k, 60), RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour)) << rgbOf (lowPixelOf (plain, k, 60));
    EXPECT_TRUE (near (lowPixelOf (plain, k, 67), RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour));

    // Three keys that make no chord.
    rig.play ({ { 0, on (61) } });
    EXPECT_EQ (k.getNameBoxText(), "no chord");
    EXPECT_EQ (rig.top().getNotificationText().getHistory().front(), " Played : no chord");
}

TEST (ListenEditor, AClickOnTheNameBoxMakesThePlayedChordThePanelsChord)
{
    const struct
    {
        Mode mode;
        std::vector<int> keys;
        const char* chord;
        const char* inversion;
        int root;
        int lowest;
    } cases[] = {
        { Mode::analysisMode1, { 52, 60, 67 }, "Maj", "Inversion 1", 60, 52 },   // C major over E
        { Mode::analysisMode2, { 43, 59, 62, 65 }, "7", "Normal", 43, 43 },      // G7, spread
        { Mode::analysisMode1, { 53, 55, 59, 62 }, "7", "Inversion 3", 55, 53 }, // G7 over F
        { Mode::analysisMode1, { 55, 60, 64 }, "Maj", "Inversion 2", 60, 55 },   // C major over G
    };

    for (const auto& c : cases)
    {
        ListenRig rig;
        rig.top().switchToMode (c.mode);
        auto& panel = rig.analysis (c.mode);
        auto& k = rig.keyboard (c.mode);

        std::vector<std::pair<int, juce::MidiMessage>> keys;
        for (auto key : c.keys)
            keys.push_back ({ 0, on (key) });
        rig.play (keys);
        ASSERT_TRUE (k.isShowingPlayedChord()) << c.chord;

        auto& target = k.getNameBoxTarget();
        target.mouseUp (mouseEventAt (target, target.getLocalBounds().getCentre().toFloat()));

        EXPECT_EQ (panel.getChordName(), c.chord);
        EXPECT_EQ (panel.getChordInvertType(), c.inversion) << c.chord;
        EXPECT_EQ (panel.getChordRootPitchNum(), c.root) << c.chord;
        EXPECT_EQ (panel.getOctaveOffset(), 0);
        EXPECT_FALSE (k.isShowingPlayedChord());
        EXPECT_FALSE (target.isVisible());
        // The keyboard now shows the panel's chord, its bass where the played one was.
        const auto& tones = k.getTargetTones();
        EXPECT_EQ (*std::min_element (tones.begin(), tones.end()), c.lowest) << c.chord;
        EXPECT_EQ (currentEntryName (*panel._getCurentChordRootButton()), Define_PitchName::getPitchClassName (c.root, false));
        // Nothing was played by the click.
        EXPECT_TRUE (runBlock (*rig.processor).empty());
    }
}

} // namespace
