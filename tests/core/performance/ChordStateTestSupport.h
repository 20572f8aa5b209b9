/*
 * Provides a PitchChordManager listener for tests that turns each notification into a text
 * "name=value" and keeps the sender next to it. Integer enums are written as numbers, the scale as
 * its name, and the saved-manager notification only as set or null. Tests can then compare the
 * order and content of notifications as plain string vectors, and check separately which manager
 * sent each one.
 */
#pragma once

#include "common/Utf8Text.h"
#include "performance/PitchChordManager.h"

#include <string>
#include <vector>

namespace nubo::test
{

/** Records every notification as "operation=value", with the sender of each. */
class RecordingListener : public PitchChordManager::Listener
{
public:
    // events and senders are filled only together, in add, so index i in one always belongs to
    // index i in the other.
    std::vector<std::string> events;
    std::vector<PitchChordManager*> senders;

    // Empties both vectors together so their indices stay aligned for the next recording.
    void clear()
    {
        events.clear();
        senders.clear();
    }

    void onChangedMidiChannel (PitchChordManager* s, int v) override { add (s, "midiChannel", juce::String (v)); }
    void onChangedChordRootPitchNum (PitchChordManager* s, int v) override { add (s, "chordRoot", juce::String (v)); }
    void onChangedChordName (PitchChordManager* s, juce::String v) override { add (s, "chordName", v); }
    void onChangedDurationType (PitchChordManager* s, juce::String v) override { add (s, "duration", v); }
    void onChangedMainKey (PitchChordManager* s, int v) override { add (s, "mainKey", juce::String (v)); }
    void onChangedOctaveOffset (PitchChordManager* s, int v) override { add (s, "octave", juce::String (v)); }
    // Float values are formatted with juce::String, so 3.5 records as "3.5" and 1.0 records as
    // "1".
    void onChangedStartPos (PitchChordManager* s, float v) override { add (s, "startPos", juce::String (v)); }
    void onChangedLastStartPos (PitchChordManager* s, float v) override { add (s, "lastStartPos", juce::String (v)); }
    void onChangedVelocity (PitchChordManager* s, float v) override { add (s, "velocity", juce::String (v)); }
    void onChangedChordInvertType (PitchChordManager* s, juce::String v) override { add (s, "invertType", v); }
    void onChangedExportType (PitchChordManager* s, PitchChordManager::EXPORT_FILEMODE v) override { add (s, "exportType", juce::String (static_cast<int> (v))); }
    void onChangedPitchNameRoule (PitchChordManager* s, PitchChordManager::PITCHNAME_SF_Roule v) override { add (s, "rule", juce::String (static_cast<int> (v))); }
    void onChangedNoteOrderReplace (PitchChordManager* s, juce::String v) override { add (s, "noteOrder", v); }
    void onChangedPitchScale (PitchChordManager* s, PitchScale v) override { add (s, "scale", v.getName()); }
    // Records only whether a saved manager was passed, not which one, so tests do not depend on a
    // pointer that changes from run to run.
    void onChangeSavedPitchChordManager (PitchChordManager* s, PitchChordManager* saved) override
    {
        add (s, "saved", saved != nullptr ? "set" : "null");
    }

private:
    void add (PitchChordManager* sender, const char* what, const juce::String& value)
    {
        events.push_back (std::string (what) + "=" + value.toStdString());
        senders.push_back (sender);
    }
};

} // namespace nubo::test
