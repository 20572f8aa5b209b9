/*
 * Keeps the chosen export kind in a one-element XML file inside a settings folder. load reads it
 * only after the SafeXml size and plain-document checks, and returns the caller's fallback on any
 * problem. save writes the toXMLString document to a temporary file and then swaps it in. The
 * defaults depend on the host type JUCE reports.
 */
#include "editor/ExportKindSetting.h"

#include "common/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace nubo
{

const char* const ExportKindSetting::settingsFileName = "nuboChord_Export_setting.xml";
const char* const ExportKindSetting::settingTag = "ExportKind_SETTING";
const char* const ExportKindSetting::kindAttribute = "export_type";

ExportKindSetting::Kind ExportKindSetting::getDefaultKind (bool hostIsStudioOne) noexcept
{
    return hostIsStudioOne ? PitchChordManager::EXPORT_FILEMODE_STUDIOONE : PitchChordManager::EXPORT_FILEMODE_MIDI;
}

ExportKindSetting::Kind ExportKindSetting::getDefaultKindForThisHost()
{
    return getDefaultKind (juce::PluginHostType().isStudioOne());
}

ExportKindSetting::Kind ExportKindSetting::load (const juce::File& settingsFolder, Kind fallback)
{
    const auto file = settingsFolder.getChildFile (settingsFileName);

    if (! file.existsAsFile() || file.getSize() > SafeXml::maxSettingsFileBytes)
        return fallback;

    const auto document = SafeXml::parse (file.loadFileAsString());

    if (document == nullptr || ! document->hasTagName (settingTag) || ! document->hasAttribute (kindAttribute))
        return fallback;

    const auto text = document->getStringAttribute (kindAttribute).trim();

    // Only the trimmed texts "1" and "2" are recognised; "01", "1.0" or any other value gives the
    // fallback.
    if (text == "1")
        return PitchChordManager::EXPORT_FILEMODE_MIDI;

    if (text == "2")
        return PitchChordManager::EXPORT_FILEMODE_STUDIOONE;

    return fallback;
}

juce::String ExportKindSetting::toXMLString (Kind kind)
{
    juce::XmlElement element (settingTag);
    element.setAttribute (kindAttribute, (int) kind);
    return element.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()) + "\n";
}

bool ExportKindSetting::save (const juce::File& settingsFolder, Kind kind)
{
    if (! settingsFolder.isDirectory() && ! settingsFolder.createDirectory())
        return false;

    const auto file = settingsFolder.getChildFile (settingsFileName);

    if (file.isDirectory())
        return false;

    // Writing to a temporary sibling and then overwriting the target means a failed or partial
    // write leaves the existing settings file untouched.
    const juce::TemporaryFile temp (file);

    {
        juce::FileOutputStream out (temp.getFile());

        if (! out.openedOk())
            return false;

        out.writeText (toXMLString (kind), false, false, nullptr);
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    // The stream's block has ended, so the temporary file is closed before it replaces the target.
    return temp.overwriteTargetFileWithTemporary();
}

juce::String ExportKindSetting::getKindName (Kind kind)
{
    return kind == PitchChordManager::EXPORT_FILEMODE_STUDIOONE ? "Studio One clip" : "Standard MIDI File";
}

} // namespace nubo
