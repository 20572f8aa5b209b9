#pragma once

#include "editor/BlackbarComp.h"
#include "editor/ExportKindSetting.h"
#include "editor/InformationPanel.h"
#include "editor/MenuBarLogo.h"
#include "widgets/Functional_Listeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace nubo
{

class MidiMessageManager;
class NuboChordComponent_Base;

/**
    The single component that fills the editor: the menu bar with its icons and notification
    strip, one mode panel at a time (or the information page) below it, and a one-pixel black
    bar along the bottom.

    Every mode slot is filled, the advanced one with the progression builder; every operation
    skips an empty slot.
*/
class NuboChordComponent_Top final : public juce::Component
{
public:
    enum class Mode
    {
        defaultMode,
        circleOfFifthMode,
        analysisMode1,
        analysisMode2,
        advancedMode
    };

    /** The mode's name as the menu posts it: "Default Mode", "Circle Of Fifth Mode", … */
    static juce::String getModeName (Mode mode);

    NuboChordComponent_Top (juce::Component* editor, MidiMessageManager* scheduler,
                            juce::File settingsFolder = ModifierKeySelectorComponent::_getSavingFileDirPath());
    ~NuboChordComponent_Top() override;

    void resized() override;

    //==============================================================================
    /** Shows the mode's panel (when its slot is filled), recolours the icons and posts the name. */
    void switchToMode (Mode mode);
    /** Called after a mode's panel was shown. */
    std::function<void (Mode)> onModeShown;
    /** Shows the information page. */
    void showInformationPage();
    /** The step-sequencer icon's action on the visible panel. */
    void toggleStepSequencerOfVisiblePanel();
    /** Colours the step-sequencer icon by the step mode of the panel on show (lime when on);
        while the information page is shown it keeps its colour. */
    void refreshStepSequencerIcon();
    /** Flips both language switches, swaps the language drawing and relabels every panel. */
    void switchLanguage();

    /** Used by the state load for the "Analysis Mode 1" and "Analysis Mode 2" panels. */
    void setPitchAnalysisEditor_I_XMLStr (juce::String xml);
    void setPitchAnalysisEditor_II_XMLStr (juce::String xml);

    /** Applies a kind to every panel, remembers it and writes it into the settings file. */
    void setExportKind (ExportKindSetting::Kind kind);
    ExportKindSetting::Kind getExportKind() const noexcept { return m_exportKind; }

    //==============================================================================
    NuboChordComponent_Base* getPanel (Mode mode) const noexcept;
    /** Every filled slot: the four modes and the advanced panel. */
    juce::Array<NuboChordComponent_Base*> getAllPanels() const;
    /** The panel on show, or nullptr while the information page is shown. */
    NuboChordComponent_Base* getVisiblePanel() const noexcept;

    MenuBarLogo& getMenuBar() noexcept { return m_menuBar; }
    BlackbarComp& getBottomBar() noexcept { return m_bottomBar; }
    InformationPanel& getInformationPage() noexcept { return *m_informationPage; }
    NotificationText_Component& getNotificationText() noexcept { return m_menuBar.getNotificationText(); }
    ModifierKeySelectorComponent& getModifierKeySelector() noexcept { return m_informationPage->getModifierKeySelector(); }
    juce::Rectangle<int> getContentRectangle() const noexcept { return m_content; }
    bool isTitlePending() const noexcept { return m_titlePending; }

    /** The icons' behaviours, in the order language, Default, Circle Of Fifth, Analysis 1,
        Analysis 2, Advanced, Step Sequencer, title. */
    std::array<Functional_MouseListener_Base*, 8> getIconListeners() noexcept
    {
        return { &m_languageListener, &m_defaultModeListener, &m_circleOfFifthListener, &m_analysis1Listener,
                 &m_analysis2Listener, &m_advancedListener, &m_stepSequencerListener, &m_titleListener };
    }

private:
    using Icon = SingleDrawblePathComponent;

    void _installIconBehaviours();
    void _refreshModeIcons();
    void _setStepSequencerIconFor (NuboChordComponent_Base* panel);
    void _hideAllPages();
    Icon& _iconOf (Mode mode) noexcept;
    void _setAnalysisXml (NuboChordComponent_Base* panel, const juce::String& xml);

    juce::Component* m_editor = nullptr;
    MenuBarLogo m_menuBar;
    BlackbarComp m_bottomBar { juce::Colours::black, false };
    bool m_titlePending = true;
    juce::Rectangle<int> m_content;

    std::unique_ptr<NuboChordComponent_Base> m_circleOfFifthPanel;
    std::unique_ptr<NuboChordComponent_Base> m_buttonModePanel;
    std::unique_ptr<NuboChordComponent_Base> m_analysis1Panel;
    std::unique_ptr<NuboChordComponent_Base> m_analysis2Panel;
    std::unique_ptr<NuboChordComponent_Base> m_advancedPanel;

    std::unique_ptr<InformationPanel> m_informationPage;
    juce::File m_settingsFolder;
    ExportKindSetting::Kind m_exportKind = PitchChordManager::EXPORT_FILEMODE_MIDI;

    Functional_MouseListener_Base m_languageListener;
    Functional_MouseListener_Base m_defaultModeListener;
    Functional_MouseListener_Base m_circleOfFifthListener;
    Functional_MouseListener_Base m_analysis1Listener;
    Functional_MouseListener_Base m_analysis2Listener;
    Functional_MouseListener_Base m_advancedListener;
    Functional_MouseListener_Base m_stepSequencerListener;
    Functional_MouseListener_Base m_titleListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_Top)
};

} // namespace nubo
