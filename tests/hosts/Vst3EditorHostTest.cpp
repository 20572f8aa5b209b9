// Opens the built VST3 plug-in's editor in a real window (an X server, Xvfb under CTest) through
// JUCE's VST3 hosting, plays a chord by clicking a chord cell with real X events (xdotool) while
// another thread processes blocks, and reads the notes back through the VST3 interface. Then
// opens and closes the editor twenty times in one process.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{

bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
}

bool haveXdotool()
{
    return std::system ("command -v xdotool > /dev/null 2>&1") == 0;
}

/** Runs the message loop until done() or the timeout; returns done(). */
template <typename Done>
bool pumpUntil (Done&& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }

    return true;
}

void pumpFor (int ms)
{
    pumpUntil ([] { return false; }, ms);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, juce::File (NUBO_VST3_BUNDLE).getLinkedTarget().getFullPathName());

    if (types.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 48000.0, 256, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

/** The host's audio thread: one block every few milliseconds, note messages recorded. */
struct AudioThread
{
    explicit AudioThread (juce::AudioPluginInstance& p)
        : plugin (p)
    {
        plugin.enableAllBuses();
        plugin.prepareToPlay (48000.0, 256);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
        plugin.releaseResources();
    }

    void run()
    {
        const auto channels = juce::jmax (1, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> audio (channels, 256);

        while (! stop)
        {
            audio.clear();
            juce::MidiBuffer midi;
            plugin.processBlock (audio, midi);

            for (const auto meta : midi)
            {
                const auto m = meta.getMessage();

                if (m.isNoteOnOrOff())
                {
                    const std::lock_guard<std::mutex> lock (mutex);
                    notes.push_back ((m.isNoteOn() ? "note-on " : "note-off ") + juce::MidiMessage::getMidiNoteName (m.getNoteNumber(), true, true, 3).toStdString()
                                     + " ch " + std::to_string (m.getChannel()));
                }
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    std::vector<std::string> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (notes, {});
    }

    size_t count()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return notes.size();
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false };
    std::mutex mutex;
    std::vector<std::string> notes;
    std::thread thread;
};

/** A top-level window of the host holding the plug-in's editor. */
struct HostWindow final : public juce::Component
{
    explicit HostWindow (juce::AudioProcessorEditor& e)
        : editor (e)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        setBounds (40, 40, editor.getWidth(), editor.getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeChildComponent (&editor); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::AudioProcessorEditor& editor;
};

void xdotool (const juce::String& args)
{
    const auto command = "xdotool " + args;
    EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
}

TEST (Vst3EditorHost, ClickingAChordCellInTheEditorWindowPlaysTheChord)
{
    if (! haveDisplay() || ! haveXdotool())
        GTEST_SKIP() << "needs an X display and xdotool (CTest runs this under xvfb-run)";

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    AudioThread audio (*plugin);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 647);
    EXPECT_EQ (editor->getHeight(), 400);

    {
        HostWindow window (*editor);
        pumpFor (1500); // mapped, embedded and painted
        ASSERT_TRUE (window.isShowing());
        audio.take();

        // The Default Mode panel's second chord column shows "min" in its second cell.
        const auto cell = window.getScreenPosition() + juce::Point<int> (241, 87);
        xdotool ("mousemove --sync " + juce::String (cell.x) + " " + juce::String (cell.y));
        pumpFor (300);
        EXPECT_EQ (audio.count(), 0u) << "pointing must not sound";

        xdotool ("mousedown 1");
        EXPECT_TRUE (pumpUntil ([&] { return audio.count() >= 3; }, 5000));
        EXPECT_EQ (audio.take(), (std::vector<std::string> { "note-on C3 ch 1", "note-on D#3 ch 1", "note-on G3 ch 1" }));

        xdotool ("mouseup 1");
        EXPECT_TRUE (pumpUntil ([&] { return audio.count() >= 3; }, 5000));
        EXPECT_EQ (audio.take(), (std::vector<std::string> { "note-off C3 ch 1", "note-off D#3 ch 1", "note-off G3 ch 1" }));

        xdotool ("mousemove --sync 5 5");
        pumpFor (100);
    }

    editor.reset();
    pumpFor (100);
}

TEST (Vst3EditorHost, TwentyRoundsOfCreateOpenCloseDelete)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs an X display (CTest runs this under xvfb-run)";

    for (int round = 0; round < 20; ++round)
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr) << round;

        {
            AudioThread audio (*plugin);
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr) << round;

            {
                HostWindow window (*editor);
                pumpFor (60);
                EXPECT_TRUE (window.isShowing()) << round;
            }

            editor.reset();
            pumpFor (10);
        }

        plugin.reset();
        pumpFor (10);
    }
}

} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // A bare X server (Xvfb, no window manager) has never seen the window-manager atoms that JUCE
    // only looks up: create them, and keep this connection so that the server keeps them.
    ::Display* display = haveDisplay() ? XOpenDisplay (nullptr) : nullptr;

    if (display != nullptr)
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA",
                                  "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_ALLOWED_ACTIONS" })
            XInternAtom (display, name, False);

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    if (display != nullptr)
        XCloseDisplay (display);

    return result;
}
