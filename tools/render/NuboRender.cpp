// Renders a gallery of the editor's controls to PNG files without a display:
//     nubo_render <output folder> [width] [height]
// The gallery is width × height pixels (default 1200 × 800); every control is also written alone.
//     nubo_render --editor <output folder>
// renders the whole editor at 647 × 400, 1600 × 988 and 400 × 247: Default Mode, both analysis modes, the
// information page, Advanced Mode with a progression playing and Default Mode with the step editor (a pattern with ties, rests and per-step note orders,
// its fourth step playing), in English and in Japanese, and Circle Of Fifth Mode at the same sizes in wheel
// styles 0, 5 and 11, and Analysis Mode 1 naming a chord played at the MIDI input.

#include "common/Utf8Text.h"
#include "editor/ModifierKeySelector.h"
#include "editor/NuboChord2AudioProcessorEditor.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "theory/ChordToneTable.h"
#include "panels/CircleOfFifthWheel.h"
#include "editor/NotificationText.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "panels/NuboChordComponent_Base.h"
#include "panels/StepSequencerEditor.h"
#include "performance/StepPattern.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"
#include "widgets/DrawableImage_Bass.h"
#include "widgets/FontManager.h"
#include "widgets/RouletteButton.h"
#include "widgets/RoulletCircleButton.h"
#include "widgets/RYBColor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <utility>

namespace
{

// Builds count labels from a twelve-name table. Names repeat every 12 and the octave is i / 12 +
// 3, so count 24 gives indices 0 to 11 in octave 3 and 12 to 23 in octave 4; index 13, for
// example, is names[1] followed by "4".
juce::StringArray keyNames (int count)
{
    const juce::StringArray names { "C", nubo::utf8Text (u8"C\uff03"), "D", nubo::utf8Text (u8"D\uff03"), "E", "F", nubo::utf8Text (u8"F\uff03"),
                                    "G", nubo::utf8Text (u8"G\uff03"), "A", nubo::utf8Text (u8"A\uff03"), "B" };
    juce::StringArray out;

    for (int i = 0; i < count; ++i)
        out.add (names[i % 12] + juce::String (i / 12 + 3));

    return out;
}

// Takes the pitch class of a label index from keyNames, so it uses the same 12-name cycle.
bool isBlackKey (int index)
{
    const int pc = index % 12;
    // Pitch classes 1, 3, 6, 8 and 10 are the dark keys: index 13 has pitch class 1 and is dark,
    // index 16 has pitch class 4 and is not.
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

/** Face-image closures as the panels give them: a gradient key face and a centred label. */
void dressAsKeys (nubo::RouletteButton& roulette, bool keyboard)
{
    for (auto* info : roulette.getButtonInfos())
    {
        // The closure keeps a reference to roulette and a raw pointer to info, so both must
        // outlive every paint that runs it; in this program the roulettes are Gallery members,
        // which hold their button infos.
        info->m_paintFunc = [&roulette, info, keyboard] (juce::Graphics& g) {
            auto* cell = info->m_component;

            if (cell == nullptr)
                return;

            // Only a keyboard roulette uses the dark face and white text, and only on indices that
            // isBlackKey picks; a chord stack always gets the normal face.
            const bool dark = keyboard && isBlackKey (info->m_index);
            auto& face = dark ? roulette.getDarkFaceImage() : roulette.getNormalFaceImage();
            // The face is prepared lazily, on the first paint that needs it, before it is
            // stretched to the cell.
            face.prepareIfNeeded();
            face.drawTextureToFit (g, cell->getLocalBounds(), false);

            if (cell->isMouseOver (true))
            {
                g.setColour (juce::Colours::white);
                g.drawRect (cell->getLocalBounds(), 2);
            }

            // The label height is a third of the cell's shorter side for keys and half of it
            // otherwise, never under 6: a 30 × 90 keyboard cell gets 30 / 3 = 10, and a 12 × 12
            // one gets 6 instead of 4.
            const int height = juce::jmax (6, juce::jmin (cell->getWidth(), cell->getHeight()) / (keyboard ? 3 : 2));
            g.setFont (nubo::FontManager::getFont (keyboard ? nubo::FontManager::NOTO_SANS_CJK : nubo::FontManager::MIG1BT,
                                                   height, juce::Font::bold, 0.0f));
            g.setColour (dark ? juce::Colours::white : juce::Colours::black);
            g.drawFittedText (info->m_name, cell->getLocalBounds().reduced (2), juce::Justification::centred, 1);
        };
    }
}

// Lays out one of each control kind side by side for rendering: roulettes on the left half, three
// double wheels on the right half, with a translucent textured background over everything.
class Gallery final : public juce::Component
{
public:
    explicit Gallery (const juce::File& settingsFolder)
        : oneCell (juce::StringArray { "C", "D", "E" }, 1, nubo::ROULETTE_TYPE_VERTICAL)
        , chordStack (nubo::Define_ChordName::get3rdAnd4thChordNameList(), 5, nubo::ROULETTE_TYPE_VERTICAL)
        , keysType2 (keyNames (24), 24, nubo::ROULETTE_TYPE_HORIZONTAL)
        , keysType4 (keyNames (24), 15, nubo::ROULETTE_TYPE_HORIZONTAL_CENTRED)
        , wheelDefault (nubo::Define_ChordName::getFifthPitchNameList(), nubo::Define_ChordName::getFifthPitchNameListMinor())
        , wheelRainbow (nubo::Define_ChordName::getFifthPitchNameList(), nubo::Define_ChordName::getFifthPitchNameListMinor())
        , wheelGrey (nubo::Define_ChordName::getFifthPitchNameList(), nubo::Define_ChordName::getFifthPitchNameListMinor())
        , selector (settingsFolder)
    {
        // The single-cell roulette gets no paint closure; the other three roulettes are dressed,
        // two of them as keyboards.
        dressAsKeys (chordStack, false);
        dressAsKeys (keysType2, true);
        dressAsKeys (keysType4, true);
        // keysType4 starts scrolled to index 5, so its picture does not begin at the first key.
        keysType4.setCurrentStartIndex (5, true, false);

        wheelRainbow.setColourStyle (0.0f, 360.0f, 0.75f, 0.95f, false);
        wheelGrey.setColourStyle (30.0f, 120.0f, 0.7f, 0.8f, true);
        wheelRainbow.setCurrentStartIndexFromButtonName ("G", false);

        strip.textColour = juce::Colours::white;
        strip.setVisiblueLineNum (1);
        strip.addNotificationText (nubo::utf8Text (u8" Chord Root : C\uff03  \u57fa\u672c\u5f62 / Inversion 1"));

        // The background is added first, so it sits behind every other child in z-order.
        for (auto* c : std::initializer_list<juce::Component*> { &background, &oneCell, &chordStack, &keysType2, &keysType4,
                                                                 &wheelDefault, &wheelRainbow, &wheelGrey, &strip, &selector })
            addAndMakeVisible (c);

        background.getTexture().setColor (juce::Colours::white, true);
        background.getTexture().setRadiusSize (14, false);
        background.setAlpha (0.12f);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (nubo::RYBColorHelper::m_Dark_A_Col.colour);
    }

    // Every size is derived from the gallery's own size. For the default 1200 × 800: pad = 12,
    // leftW = 576, oneCell is 144 × 100, chordStack starts at x = 168 and is 192 × 320, and
    // keysType2 sits at y = 344.
    void resized() override
    {
        const int W = getWidth(), H = getHeight();
        // The padding is 1 % of the width, but at least 4 pixels, so narrow galleries keep a gap
        // between controls.
        const int pad = juce::jmax (4, W / 100);
        const int leftW = W / 2 - 2 * pad;

        background.setBounds (getLocalBounds());
        // Each jmax (2, …) keeps every control at least 2 pixels wide and tall, so none ends up
        // with empty bounds at the smallest allowed sizes.
        oneCell.setBounds (pad, pad, juce::jmax (2, leftW / 4), juce::jmax (2, H / 8));
        chordStack.setBounds (pad + leftW / 4 + pad, pad, juce::jmax (2, leftW / 3), juce::jmax (2, H * 4 / 10));
        keysType2.setBounds (pad, pad + H * 4 / 10 + pad, leftW, juce::jmax (2, H / 8));
        keysType4.setBounds (pad, keysType2.getBottom() + pad, leftW, juce::jmax (2, H / 8));
        strip.setBounds (pad, keysType4.getBottom() + pad, leftW, juce::jmax (2, H / 16));
        selector.setBounds (pad, strip.getBottom() + pad, juce::jmax (2, leftW * 2 / 3), juce::jmax (2, H / 10));

        // The large wheel is square and fits both the right half and the top half: at 1200 × 800
        // it is min (576, 388) = 388.
        const int wheelBig = juce::jmin (W / 2 - 2 * pad, H / 2 - pad);
        wheelDefault.setBounds (W / 2 + pad, pad, wheelBig, wheelBig);
        // Two small wheels share the right half side by side below the large one: at 1200 × 800
        // each is min (282, 376) = 282.
        const int wheelSmall = juce::jmin ((W / 2 - 3 * pad) / 2, H / 2 - 2 * pad);
        wheelRainbow.setBounds (W / 2 + pad, wheelDefault.getBottom() + pad, wheelSmall, wheelSmall);
        wheelGrey.setBounds (wheelRainbow.getRight() + pad, wheelDefault.getBottom() + pad, wheelSmall, wheelSmall);
    }

    nubo::Texture_Component_Tri background;
    nubo::RouletteButton oneCell;
    nubo::RouletteButton chordStack;
    nubo::RouletteButton keysType2;
    nubo::RouletteButton keysType4;
    nubo::RoulletCircleButton_Double wheelDefault;
    nubo::RoulletCircleButton_Double wheelRainbow;
    nubo::RoulletCircleButton_Double wheelGrey;
    nubo::NotificationText_Component strip;
    nubo::ModifierKeySelectorComponent selector;
};

// Writes one component as a PNG and reports whether the stream opened and the image was written.
bool writePng (juce::Component& component, const juce::File& file, bool withParentBackground)
{
    // With the parent's background, the parent is snapshotted over the component's bounds, so
    // transparent parts of the control show what lies behind it in the gallery; without a parent
    // it falls back to the component alone.
    auto image = withParentBackground && component.getParentComponent() != nullptr
        ? component.getParentComponent()->createComponentSnapshot (component.getBounds(), true)
        : component.createComponentSnapshot (component.getLocalBounds(), true);

    // The old file is deleted first because a juce::FileOutputStream on an existing file writes at
    // its end; without this, a rerun would append a second PNG to the first.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return false;

    juce::PNGImageFormat png;
    return png.writeImageToStream (image, out);
}
// Both static language fields are set together, so chord names and pitch names always change
// language as a pair; renderEditor uses 1 with the suffix "en" and 0 with "ja".
void setLanguage (int mode)
{
    nubo::Define_ChordName::m_laguageMode = mode;
    nubo::PitchNameInfo::m_laguageMode = mode;
}

/** Turns step mode on in the panel on show, edits its pattern and plays it for 1.6 quarter notes
    at 120 bpm, so that the fourth step is the one highlighted. */
void showStepEditor (NuboChord2AudioProcessorEditor& editor, NuboChord2AudioProcessor& processor)
{
    namespace Names = nubo::STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;
    // Step mode is toggled on the panel that is visible now; the caller switches to Default Mode
    // first.
    auto& top = editor.getTopComponent();
    top.toggleStepSequencerOfVisiblePanel();

    auto* panel = top.getVisiblePanel();
    auto* steps = panel != nullptr ? panel->getStepSequencerEditor() : nullptr;

    if (steps == nullptr)
        return;

    // Steps 3, 5 and 7 each get a different variation, and steps 5 and 7 a level, so the picture
    // shows several kinds of step at once.
    steps->chooseStepType (3, Names::STEP_VARIATION_NOTE_Inversion1);
    steps->chooseStepNoteOrder (3, "Top");
    steps->chooseStepType (5, Names::STEP_VARIATION_NOTE_Normal);
    steps->chooseStepLevel (5, 0.55);
    steps->chooseStepNoteOrder (5, "Bass");
    steps->chooseStepType (7, Names::STEP_VARIATION_NOTE_Inversion2);
    steps->chooseStepLevel (7, 0.4);

    // A play head that reports only a tempo of 120 bpm and leaves every other position field
    // unset.
    struct Head final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            return info;
        }
    } head;

    // The processor keeps a pointer to head, which lives on this function's stack; the play head
    // is cleared at the end, before head is destroyed.
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (48000.0, 480);
    panel->pressCurrentChord();

    // 80 blocks × 480 samples = 38 400 samples, which is 0.8 s at 48 kHz. At 120 bpm a quarter
    // note is 0.5 s, so 0.8 s is 1.6 quarter notes.
    for (int i = 0; i < 80; ++i) // 1.6 quarter notes
    {
        juce::AudioBuffer<float> audio (2, 480);
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
    }

    // The view is updated to the playback position only after the blocks have run.
    steps->followPlayback();
    processor.setPlayHead (nullptr);
}

/** Advanced Mode with a four-chord progression in lane A (the third chord locked), the second
    cell pointed at (its suggestions in the strip) and the progression playing, its second chord
    sounding and lit. */
void showAdvancedMode (NuboChord2AudioProcessorEditor& editor, NuboChord2AudioProcessor& processor)
{
    auto& top = editor.getTopComponent();
    top.switchToMode (nubo::NuboChordComponent_Top::Mode::advancedMode);
    auto* panel = dynamic_cast<nubo::NuboChordComponent_Advanced*> (top.getPanel (nubo::NuboChordComponent_Top::Mode::advancedMode));

    if (panel == nullptr)
        return;

    auto& lanes = panel->getLanes();
    // The roots and chord types are parallel arrays: entry i of each makes progression cell i.
    const int roots[] = { 60, 67, 69, 65 };
    const int types[] = { nubo::ChordToneTable::majIndex, nubo::ChordToneTable::indexOf ("7"), nubo::ChordToneTable::minIndex,
                          nubo::ChordToneTable::indexOf (nubo::utf8Text (u8"△7")) };

    for (int i = 0; i < 4; ++i)
    {
        nubo::ProgressionCell cell;
        // indexOf can return a value below zero, and jmax clamps that to 0, so the cell always
        // gets an index within the table. Only the fourth cell gets 1 in the third field.
        cell.chord = { roots[i], juce::jmax (0, types[i]), i == 3 ? 1 : 0, 0 };
        cell.length = i == 1 ? 2.0 : 4.0;
        // All four cells go into lane 0, at positions 0 to 3. The second cell is 2.0 long and the
        // others are 4.0 long.
        lanes.insert (0, i, cell);
    }

    // Locks cell 2 of lane 0, the third chord, once all four cells are in place.
    lanes.setLocked (0, 2, true);
    nubo::ProgressionCell rest;
    rest.rest = true;
    rest.length = 2.0;
    // Lane 1 gets a single rest cell of length 2.0 at its start.
    lanes.insert (1, 0, rest);
    panel->pointAtCell (0, 1);

    processor.setRateAndBufferSizeDetails (48000.0, 480);
    processor.getProgressionPlayer().start();

    // 220 × 480 = 105 600 samples, which is 2.2 s at 48 kHz. No play head is set in this function.
    for (int i = 0; i < 220; ++i) // 4.4 quarter notes at 120 bpm: the second chord
    {
        juce::AudioBuffer<float> audio (2, 480);
        juce::MidiBuffer midi;
        processor.processBlock (audio, midi);
    }

    panel->followPlayback();
}

/** The analysis panels with a chord to show: a seventh chord saved, a ninth chord on show. */
void prepareAnalysisPanels (nubo::NuboChordComponent_Top& top)
{
    using Mode = nubo::NuboChordComponent_Top::Mode;

    // A mode whose panel does not exist is skipped, not treated as an error.
    for (const auto mode : { Mode::analysisMode1, Mode::analysisMode2 })
    {
        auto* panel = top.getPanel (mode);

        if (panel == nullptr)
            continue;

        panel->setChordRootPitchNum (60);
        panel->setChordName ("7");
        // Copies the panel's chord state at this moment (root 60, "7") into a new saved manager.
        // The copy has to come before the root and name change below, or the saved chord would
        // match the one on show.
        panel->setSavedPitchChordManager (new nubo::PitchChordManager (static_cast<const nubo::PitchChordManager&> (*panel)));
        panel->setChordRootPitchNum (62);
        panel->setChordName ("m7");
        panel->setChordInvertType ("Inversion 1", true);

        // Rebuilt after both chords are set, so the information area shows the final state.
        panel->syncInitializeInformationArea();

        // Both chords in view.
        if (auto* analysis = dynamic_cast<nubo::NuboChordComponent_Analysis*> (panel))
            analysis->setCurrntPitchNameIndexFromLeft (50, true);
    }
}

/** The whole editor on a processor of its own, in each language, at both sizes. */
bool renderEditor (const juce::File& outFolder, const juce::File& settingsFolder)
{
    bool ok = true;

    // The outer loop runs each language over all three sizes, and each size gets a fresh processor
    // and editor, so no state carries over from one picture set to the next.
    for (const int language : { 1, 0 })
    {
        setLanguage (language);
        const juce::String suffix = language == 1 ? "en" : "ja";

        for (const auto& size : { juce::Point<int> (647, 400), juce::Point<int> (1600, 988), juce::Point<int> (400, 247) })
        {
            // A processor that sends MIDI, as in a VST3 host, so that the step sequencer runs.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
            NuboChord2AudioProcessor processor;
            // The wrapper type is reset at once, so processors created later (such as those of the
            // Circle Of Fifth loop) are not VST3.
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            processor.enableAllBuses();
            processor.editorWidth = size.x;
            processor.editorHeight = size.y;
            NuboChord2AudioProcessorEditor editor (processor, settingsFolder);
            const auto size_name = juce::String (size.x) + "x" + juce::String (size.y);

            // Default Mode is written before the analysis panels are prepared, so it shows the
            // editor as it opens.
            ok &= writePng (editor, outFolder.getChildFile ("editor_default_" + size_name + "_" + suffix + ".png"), false);

            auto& top = editor.getTopComponent();
            prepareAnalysisPanels (top);

            top.switchToMode (nubo::NuboChordComponent_Top::Mode::analysisMode1);
            ok &= writePng (editor, outFolder.getChildFile ("editor_analysis1_" + size_name + "_" + suffix + ".png"), false);
            top.switchToMode (nubo::NuboChordComponent_Top::Mode::analysisMode2);
            ok &= writePng (editor, outFolder.getChildFile ("editor_analysis2_" + size_name + "_" + suffix + ".png"), false);

            top.showInformationPage();
            ok &= writePng (editor, outFolder.getChildFile ("editor_information_" + size_name + "_" + suffix + ".png"), false);

            showAdvancedMode (editor, processor);
            ok &= writePng (editor, outFolder.getChildFile ("editor_advanced_" + size_name + "_" + suffix + ".png"), false);
            // The progression is stopped before the step editor runs its own blocks, so both are
            // not playing at the same time.
            processor.getProgressionPlayer().stop();

            editor.getTopComponent().switchToMode (nubo::NuboChordComponent_Top::Mode::defaultMode);
            showStepEditor (editor, processor);
            ok &= writePng (editor, outFolder.getChildFile ("editor_steps_" + size_name + "_" + suffix + ".png"), false);
            // Releases the chord that showStepEditor pressed before this editor and processor are
            // destroyed.
            editor.getTopComponent().getVisiblePanel()->releaseCurrentChord();
        }
    }

    // Each section ends by going back to language 1, so the next section starts from English
    // whatever the loop ended on.
    setLanguage (1);

    // Circle Of Fifth Mode, key G and root D, in three wheel styles; style 0 also in Japanese.
    for (const auto& [language, suffix] : { std::pair<int, const char*> { 1, "en" }, std::pair<int, const char*> { 0, "ja" } })
    {
        setLanguage (language);

        for (const auto& size : { juce::Point<int> (647, 400), juce::Point<int> (1600, 988), juce::Point<int> (400, 247) })
        {
            for (const int style : { 0, 5, 11 })
            {
                // Japanese is only rendered in style 0: for each size, the Japanese pass gives one
                // wheel picture and one step picture.
                if (language == 0 && style != 0)
                    continue;

                NuboChord2AudioProcessor processor;
                processor.editorWidth = size.x;
                processor.editorHeight = size.y;
                NuboChord2AudioProcessorEditor editor (processor, settingsFolder);
                auto& top = editor.getTopComponent();
                auto* panel = top.getPanel (nubo::NuboChordComponent_Top::Mode::circleOfFifthMode);

                // A missing panel or wheel button stops the whole render and returns false at
                // once; files already written stay on disk.
                if (panel == nullptr || panel->_getCircleOfFifthButton() == nullptr)
                    return false;

                panel->setMainKey (7);
                panel->setChordRootPitchNum (62);
                panel->syncInitializeInformationArea();
                panel->_getCircleOfFifthButton()->applyStyleFromIndex (style, 2);
                top.switchToMode (nubo::NuboChordComponent_Top::Mode::circleOfFifthMode);

                const auto name = "editor_circleoffifth_" + juce::String (size.x) + "x" + juce::String (size.y) + "_style" + juce::String (style)
                    + "_" + suffix + ".png";
                ok &= writePng (editor, outFolder.getChildFile (name), false);

                // The step editor in the Circle Of Fifth panel's strip, once per size.
                if (style == 0)
                {
                    // Only after the style 0 picture is the step editor toggled on, on the same
                    // editor, so that picture still shows the wheel without it.
                    top.toggleStepSequencerOfVisiblePanel();
                    const auto steps = "editor_circleoffifth_steps_" + juce::String (size.x) + "x" + juce::String (size.y) + "_" + suffix + ".png";
                    ok &= writePng (editor, outFolder.getChildFile (steps), false);
                }
            }
        }
    }

    setLanguage (1);

    // Analysis Mode 1 naming a chord played at the MIDI input ("Listen"): C7 over E, spread.
    for (const auto& [language, suffix] : { std::pair<int, const char*> { 1, "en" }, std::pair<int, const char*> { 0, "ja" } })
    {
        setLanguage (language);

        for (const auto& size : { juce::Point<int> (647, 400), juce::Point<int> (1600, 988) })
        {
            NuboChord2AudioProcessor processor;
            processor.editorWidth = size.x;
            processor.editorHeight = size.y;
            NuboChord2AudioProcessorEditor editor (processor, settingsFolder);
            auto& top = editor.getTopComponent();
            // Chooses mode 4 of the information page's keyboard chord selector before any MIDI
            // arrives.
            top.getInformationPage().getKeyboardChordSelector().setChosenMode (4, true);
            top.switchToMode (nubo::NuboChordComponent_Top::Mode::analysisMode1);

            juce::AudioBuffer<float> audio (2, 480);
            audio.clear();
            juce::MidiBuffer midi;
            // All four note-ons are at sample 0 of one block, so a single processBlock receives
            // the whole chord.
            for (const int key : { 52, 58, 60, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);
            processor.processBlock (audio, midi);
            // The chord is named explicitly after the block, so the snapshot below already shows
            // it.
            editor.listenNow();

            const auto name = "editor_analysis1_listen_" + juce::String (size.x) + "x" + juce::String (size.y) + "_" + suffix + ".png";
            ok &= writePng (editor, outFolder.getChildFile (name), false);
        }
    }

    setLanguage (1);
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    // The editor mode needs both the flag and a folder; "--editor" alone has argc 2 and falls
    // through to the gallery mode, with "--editor" as the folder name.
    if (argc >= 3 && juce::String (argv[1]) == "--editor")
    {
        const juce::ScopedJuceInitialiser_GUI gui;
        const auto outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[2]));
        // getNonexistentChildFile picks a name not yet in use, so deleting the folder at the end
        // removes nothing that was there before.
        const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getNonexistentChildFile ("nubo_render_settings", "", false);

        if (! outFolder.createDirectory() || ! scratch.createDirectory())
        {
            std::cerr << "cannot create " << outFolder.getFullPathName() << "\n";
            return 1;
        }

        const bool ok = renderEditor (outFolder, scratch);
        scratch.deleteRecursively();
        nubo::FontManager::releaseAll();
        std::cout << (ok ? "wrote " : "failed writing ") << outFolder.getFullPathName() << "\n";
        return ok ? 0 : 1;
    }

    // With no folder given, the usage is printed and the exit code is 2, which tells it apart from
    // a write failure (1).
    if (argc < 2)
    {
        std::cerr << "usage: nubo_render <output folder> [width] [height] | nubo_render --editor <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;

    const auto outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));
    // Sizes are clamped: a non-number such as "abc" reads as 0 and becomes 200 wide (or 150 tall),
    // and 9000 becomes 4000.
    const int width = argc > 2 ? juce::jlimit (200, 4000, juce::String (argv[2]).getIntValue()) : 1200;
    const int height = argc > 3 ? juce::jlimit (150, 4000, juce::String (argv[3]).getIntValue()) : 800;

    if (! outFolder.createDirectory())
    {
        std::cerr << "cannot create " << outFolder.getFullPathName() << "\n";
        return 1;
    }

    // The selector reads and writes its settings file in a scratch folder, never the user's own.
    const auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("nubo_render_settings", "", false);
    scratch.createDirectory();

    bool ok = true;

    {
        // The gallery lives in this block, so it and its selector are destroyed before the scratch
        // folder they were given is deleted and before the fonts are released.
        Gallery gallery (scratch);
        gallery.setBounds (0, 0, width, height);

        // The pointer over one segment of the rainbow wheel shows the hover outline.
        auto& hovered = gallery.wheelRainbow;
        // Points at the horizontal centre, 8 % down from the top: for a 282-pixel wheel that is
        // (141, 22.56), inside the outer ring.
        const auto over = juce::Point<float> ((float) hovered.getWidth() / 2.0f, (float) hovered.getHeight() * 0.08f);
        hovered.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), over, {},
                                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                             &hovered, &hovered, juce::Time::getCurrentTime(), over,
                                             juce::Time::getCurrentTime(), 1, false));

        // The full gallery is written first, with the hover state still set from the mouse move.
        ok &= writePng (gallery, outFolder.getChildFile ("gallery.png"), false);

        // Each control is written alone under a fixed file name, and with the parent's background,
        // so it looks as it does in the gallery.
        const std::pair<juce::Component*, const char*> parts[] = {
            { &gallery.oneCell, "roulette_one_cell.png" },
            { &gallery.chordStack, "roulette_type1_chords.png" },
            { &gallery.keysType2, "roulette_type2_keys.png" },
            { &gallery.keysType4, "roulette_type4_keys.png" },
            { &gallery.wheelDefault, "wheel_double_default.png" },
            { &gallery.wheelRainbow, "wheel_double_rainbow.png" },
            { &gallery.wheelGrey, "wheel_double_grey.png" },
            { &gallery.strip, "notification_strip.png" },
            { &gallery.selector, "modifier_key_selector.png" },
        };

        // Results are combined with &=, so one failed file does not stop the others and the exit
        // code still shows the failure.
        for (const auto& [component, name] : parts)
            ok &= writePng (*component, outFolder.getChildFile (name), true);
    }

    // Deleted whether or not the writes succeeded.
    scratch.deleteRecursively();
    nubo::FontManager::releaseAll();

    std::cout << (ok ? "wrote " : "failed writing ") << outFolder.getFullPathName() << "\n";
    return ok ? 0 : 1;
}
