#pragma once

#include "editor/ExportKindSetting.h"
#include "editor/ModifierKeySelector.h"
#include "editor/OptionStrip.h"
#include "editor/NotificationText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nubo
{

/**
    The editor's information page: the version, the export kind of every panel, a short guide to
    the gestures in the current language (naming the modifier keys as they are assigned) and,
    along the bottom edge, the modifier-key selector.
*/
class InformationPanel final : public juce::Component
{
public:
    /** The two-way switch between the Standard MIDI File and the Studio One clip. */
    class ExportKindSelector final : public OptionStrip
    {
    public:
        ExportKindSelector();

        void setKind (ExportKindSetting::Kind kind, bool notify);
        ExportKindSetting::Kind getKind() const noexcept;
        /** The half that chooses a kind. */
        juce::Rectangle<int> getBoundsOfKind (ExportKindSetting::Kind kind) const;

        /** Called after the user chose a kind. */
        std::function<void (ExportKindSetting::Kind)> onKindChange;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportKindSelector)
    };

    /** How a MIDI keyboard plays: "Off", "Chord per key", "Scale degrees", "Progression" (index = the mode). */
    class KeyboardChordSelector final : public OptionStrip
    {
    public:
        KeyboardChordSelector();
        static juce::String getModeName (int mode);
        static juce::String getTitle();

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardChordSelector)
    };

    explicit InformationPanel (juce::File settingsFolder);
    ~InformationPanel() override;

    static const char* const versionText;

    /** The guide's lines in Japanese or English, naming the selector's current keys. */
    static juce::StringArray getGuideLines (bool japanese, const ModifierKeySelector& keys);

    void setNotificationTextComponent (NotificationText_Base* strip);

    ModifierKeySelectorComponent& getModifierKeySelector() noexcept { return m_selector; }
    ExportKindSelector& getExportKindSelector() noexcept { return m_exportKind; }
    KeyboardChordSelector& getKeyboardChordSelector() noexcept { return m_keyboardChords; }

    juce::Rectangle<int> getVersionArea() const noexcept { return m_versionArea; }
    juce::Rectangle<int> getExportLabelArea() const noexcept { return m_exportLabelArea; }
    juce::Rectangle<int> getKeyboardLabelArea() const noexcept { return m_keyboardLabelArea; }
    juce::Rectangle<int> getGuideArea() const noexcept { return m_guideArea; }
    /** Font height of the guide's lines at the current size. */
    int getGuideFontHeight() const noexcept { return m_guideFontHeight; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ModifierKeySelectorComponent m_selector;
    ExportKindSelector m_exportKind;
    KeyboardChordSelector m_keyboardChords;
    juce::Rectangle<int> m_versionArea, m_exportLabelArea, m_keyboardLabelArea, m_guideArea;
    int m_lineHeight = 14;
    int m_guideFontHeight = 12;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InformationPanel)
};

} // namespace nubo
