#pragma once

#include "performance/PitchChordManager.h"

#include <juce_core/juce_core.h>

namespace nubo
{

/**
    The user's choice of export kind (a Standard MIDI File or a Studio One clip), kept in its own
    small settings file "nuboChord_Export_setting.xml" beside the modifier-key file. A missing or
    unreadable file gives the default: the Studio One clip inside Studio One, the MIDI file
    everywhere else.
*/
class ExportKindSetting
{
public:
    using Kind = PitchChordManager::EXPORT_FILEMODE;

    static const char* const settingsFileName;
    static const char* const settingTag;
    static const char* const kindAttribute;

    /** The default for a host: the Studio One clip in Studio One, else the MIDI file. */
    static Kind getDefaultKind (bool hostIsStudioOne) noexcept;
    /** The default for the host this process runs in. */
    static Kind getDefaultKindForThisHost();

    /** The kind stored in the folder's settings file, or fallback when the file is missing, is
        not a plain XML document or holds no known kind. */
    static Kind load (const juce::File& settingsFolder, Kind fallback);
    /** Writes the kind into the folder's settings file, replacing it in one step. Returns false
        when the file could not be written. */
    static bool save (const juce::File& settingsFolder, Kind kind);

    /** The settings document for a kind. */
    static juce::String toXMLString (Kind kind);

    /** "Standard MIDI File" or "Studio One clip". */
    static juce::String getKindName (Kind kind);
};

} // namespace nubo
