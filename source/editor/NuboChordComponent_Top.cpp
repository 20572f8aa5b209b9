/*
 * Builds and drives the editor's top-level view: a menu bar of icons with a notification strip, a
 * content area showing one mode panel or the information page at a time, and a thin bottom bar.
 * The constructor creates the five panels and the information page, and gives each panel the
 * shared strip, modifier-key selector and export kind. It then wires icon listeners so that clicks
 * reach switchToMode, showInformationPage, toggleStepSequencerOfVisiblePanel or switchLanguage.
 * Those calls hide every page and show one, then recolour icons from panel visibility, so
 * visibility is the only record of the current mode.
 */
#include "editor/NuboChordComponent_Top.h"

#include "editor/MenuIcons.h"
#include "panels/AnalysisKeyboard.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "panels/NuboChordComponent_ButtonMode.h"
#include "panels/NuboChordComponent_CircleOfFifth.h"
#include "theory/Define_ChordName.h"
#include "theory/PitchNameInfo.h"

namespace nubo
{

// Maps each mode to the text posted in the notification strip; the trailing empty string covers
// only a value outside the enum.
juce::String NuboChordComponent_Top::getModeName (Mode mode)
{
    switch (mode)
    {
        case Mode::defaultMode:
            return "Default Mode";
        case Mode::circleOfFifthMode:
            return "Circle Of Fifth Mode";
        case Mode::analysisMode1:
            return "Analysis Mode 1";
        case Mode::analysisMode2:
            return "Analysis Mode 2";
        case Mode::advancedMode:
            return "Advanced Mode";
    }

    return {};
}

NuboChordComponent_Top::NuboChordComponent_Top (juce::Component* editor, MidiMessageManager* scheduler, juce::File settingsFolder)
    : m_editor (editor)
    , m_settingsFolder (std::move (settingsFolder))
{
    m_circleOfFifthPanel = std::make_unique<NuboChordComponent_CircleOfFifth> (scheduler, 7);
    m_buttonModePanel = std::make_unique<NuboChordComponent_ButtonMode> (scheduler, 7);
    m_analysis1Panel = std::make_unique<NuboChordComponent_Analysis> (scheduler, 7);
    m_analysis2Panel = std::make_unique<NuboChordComponent_AnalysisDouble> (scheduler, 6);
    m_advancedPanel = std::make_unique<NuboChordComponent_Advanced> (scheduler, 7);
    m_informationPage = std::make_unique<InformationPanel> (m_settingsFolder);

    // The strip is configured before any panel receives it: at most three messages, one visible
    // line, white 14-pixel text.
    auto& strip = m_menuBar.getNotificationText();
    strip.setMaxDequeSize (3);
    strip.setVisiblueLineNum (1);
    strip.textColour = juce::Colours::white;
    strip.fontHeight = 14;

    m_informationPage->setNotificationTextComponent (&strip);
    // The kind is read from the settings folder, falling back to the host's default, and must be
    // known before the loop below pushes it to every panel; onKindChange is attached only after
    // the selector gets this initial value.
    m_exportKind = ExportKindSetting::load (m_settingsFolder, ExportKindSetting::getDefaultKindForThisHost());
    m_informationPage->getExportKindSelector().setKind (m_exportKind, false);
    m_informationPage->getExportKindSelector().onKindChange = [this] (ExportKindSetting::Kind kind) { setExportKind (kind); };

    // Panels are added hidden; which one shows is decided after the icons are wired.
    for (auto* panel : getAllPanels())
    {
        panel->setNotificationTextComponent (&strip);
        panel->setModifierKeySelector (&getModifierKeySelector());
        panel->setExportType (m_exportKind);
        addChildComponent (panel);
    }

    addChildComponent (*m_informationPage);
    addAndMakeVisible (m_menuBar);
    addAndMakeVisible (m_bottomBar);

    // The language drawing follows the process-wide language, which outlives editors.
    if (PitchNameInfo::m_laguageMode == 0)
        m_menuBar.getLanguageIcon().setTargetDrawablePath (MenuIcons::createDrawing (MenuIcons::Icon::languageJapanese).release());

    _installIconBehaviours();

    // Starts in the default mode by showing only the button-mode panel, the one getPanel returns
    // for Mode::defaultMode.
    for (auto* panel : getAllPanels())
        panel->setVisible (panel == m_buttonModePanel.get());

    m_informationPage->setVisible (false);
}

// The listeners are declared after m_menuBar, so they are destroyed before it; detaching them here
// keeps the icons from pointing at destroyed listeners.
NuboChordComponent_Top::~NuboChordComponent_Top()
{
    m_menuBar.getLanguageIcon().removeMouseListener (&m_languageListener);
    m_menuBar.getDefaultModeIcon().removeMouseListener (&m_defaultModeListener);
    m_menuBar.getCircleOfFifthModeIcon().removeMouseListener (&m_circleOfFifthListener);
    m_menuBar.getAnalysisMode1Icon().removeMouseListener (&m_analysis1Listener);
    m_menuBar.getAnalysisMode2Icon().removeMouseListener (&m_analysis2Listener);
    m_menuBar.getAdvancedModeIcon().removeMouseListener (&m_advancedListener);
    m_menuBar.getStepSequencerIcon().removeMouseListener (&m_stepSequencerListener);
    m_menuBar.getTitleIcon().removeMouseListener (&m_titleListener);
}

void NuboChordComponent_Top::_installIconBehaviours()
{
    auto& strip = m_menuBar.getNotificationText();

    m_languageListener.setMouseDownFunc ([this] (const juce::MouseEvent&) { switchLanguage(); });
    {
        // The wheel callback is written straight into the field, so the listener's mouse lock is
        // held while it is replaced.
        const juce::ScopedLock sl (m_languageListener.getMouseLock());
        m_languageListener.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails&) {
            switchLanguage();
            m_menuBar.getLanguageIcon().repaint();
        };
    }
    m_menuBar.getLanguageIcon().addMouseListener (&m_languageListener, false);

    // Mode icons act on mouse-up and post the mode's name on hover; the strip is captured by
    // reference and lives in m_menuBar, which outlives the listeners.
    const auto installMode = [this, &strip] (Functional_MouseListener_Base& listener, Icon& icon, Mode mode) {
        listener.setMouseUpFunc ([this, mode] (const juce::MouseEvent&) { switchToMode (mode); });
        listener.setMouseEnterFunc ([&strip, mode] (const juce::MouseEvent&) { strip.addNotificationText (getModeName (mode)); });
        icon.addMouseListener (&listener, false);
    };

    installMode (m_defaultModeListener, m_menuBar.getDefaultModeIcon(), Mode::defaultMode);
    installMode (m_circleOfFifthListener, m_menuBar.getCircleOfFifthModeIcon(), Mode::circleOfFifthMode);
    installMode (m_analysis1Listener, m_menuBar.getAnalysisMode1Icon(), Mode::analysisMode1);
    installMode (m_analysis2Listener, m_menuBar.getAnalysisMode2Icon(), Mode::analysisMode2);
    installMode (m_advancedListener, m_menuBar.getAdvancedModeIcon(), Mode::advancedMode);

    // The step-sequencer icon acts on mouse-down, like the language icon.
    m_stepSequencerListener.setMouseDownFunc ([this] (const juce::MouseEvent&) { toggleStepSequencerOfVisiblePanel(); });
    m_stepSequencerListener.setMouseEnterFunc ([&strip] (const juce::MouseEvent&) { strip.addNotificationText ("Step Sequencer"); });
    m_menuBar.getStepSequencerIcon().addMouseListener (&m_stepSequencerListener, false);

    m_titleListener.setMouseUpFunc ([this] (const juce::MouseEvent&) { showInformationPage(); });
    m_menuBar.getTitleIcon().addMouseListener (&m_titleListener, false);
}

//==============================================================================
void NuboChordComponent_Top::resized()
{
    const int W = getWidth(), H = getHeight();

    // Only the first layout posts the title; every later resize posts a resizing notice instead.
    if (m_titlePending)
    {
        getNotificationText().addNotificationText ("nuboChord 2");
        m_titlePending = false;
    }
    else
    {
        getNotificationText().addNotificationText ("-- Resizing --");
    }

    // The menu bar takes the top 30 pixels, or the whole height when the component is shorter.
    m_menuBar.setBounds (0, 0, W, juce::jmin (H, 30));

    // For H = 400 the content is 370 - 1 = 369 high, ending where the bottom bar starts at 399;
    // for H = 20, H - 30 = -10, so the height is -10 - (-10) = 0 rather than negative.
    m_content = { 0, 30, W, H - 30 - juce::jmin (H - 30, 1) };

    for (auto* panel : getAllPanels())
        panel->setBounds (m_content);

    m_informationPage->setBounds (m_content);

    // One pixel high on the last row, or zero high when H is zero.
    const int b = juce::jmin (H, 1);
    m_bottomBar.setBounds (0, H - b, W, b);
}

//==============================================================================
NuboChordComponent_Base* NuboChordComponent_Top::getPanel (Mode mode) const noexcept
{
    // Returns null for an empty slot or a value outside the enum.
    switch (mode)
    {
        case Mode::defaultMode:
            return m_buttonModePanel.get();
        case Mode::circleOfFifthMode:
            return m_circleOfFifthPanel.get();
        case Mode::analysisMode1:
            return m_analysis1Panel.get();
        case Mode::analysisMode2:
            return m_analysis2Panel.get();
        case Mode::advancedMode:
            return m_advancedPanel.get();
    }

    return nullptr;
}

juce::Array<NuboChordComponent_Base*> NuboChordComponent_Top::getAllPanels() const
{
    juce::Array<NuboChordComponent_Base*> panels;

    // Member order (circle of fifths, button mode, analysis 1, analysis 2, advanced) is also the
    // order getVisiblePanel searches.
    for (auto* panel : { m_circleOfFifthPanel.get(), m_buttonModePanel.get(), m_analysis1Panel.get(), m_analysis2Panel.get(),
                         m_advancedPanel.get() })
        if (panel != nullptr)
            panels.add (panel);

    return panels;
}

// Returns nullptr when no panel is visible, as while the information page is shown.
NuboChordComponent_Base* NuboChordComponent_Top::getVisiblePanel() const noexcept
{
    for (auto* panel : getAllPanels())
        if (panel->isVisible())
            return panel;

    return nullptr;
}

SingleDrawblePathComponent& NuboChordComponent_Top::_iconOf (Mode mode) noexcept
{
    // defaultMode and any other value fall through to the default-mode icon, so a reference is
    // always returned.
    switch (mode)
    {
        case Mode::circleOfFifthMode:
            return m_menuBar.getCircleOfFifthModeIcon();
        case Mode::analysisMode1:
            return m_menuBar.getAnalysisMode1Icon();
        case Mode::analysisMode2:
            return m_menuBar.getAnalysisMode2Icon();
        case Mode::advancedMode:
            return m_menuBar.getAdvancedModeIcon();
        case Mode::defaultMode:
            break;
    }

    return m_menuBar.getDefaultModeIcon();
}

void NuboChordComponent_Top::_refreshModeIcons()
{
    for (auto mode : { Mode::defaultMode, Mode::circleOfFifthMode, Mode::analysisMode1, Mode::analysisMode2, Mode::advancedMode })
    {
        auto* panel = getPanel (mode);

        // An empty slot's icon is never marked as the mode on show.
        if (panel == nullptr && mode == Mode::advancedMode)
            continue;

        // Yellow marks the visible panel's icon; after showInformationPage every mode icon turns
        // white.
        _iconOf (mode).setDefaultColor (panel != nullptr && panel->isVisible() ? juce::Colours::yellow : juce::Colours::white, true);
    }
}

void NuboChordComponent_Top::_setStepSequencerIconFor (NuboChordComponent_Base* panel)
{
    // Lime only when the panel has a step-sequencer component and it is visible; otherwise white.
    auto* sequencer = panel != nullptr ? panel->_getStepSequencerComp() : nullptr;
    const bool on = sequencer != nullptr && sequencer->isVisible();
    m_menuBar.getStepSequencerIcon().setDefaultColor (on ? juce::Colours::lime : juce::Colours::white, true);
}

void NuboChordComponent_Top::refreshStepSequencerIcon()
{
    // While no panel is visible the icon keeps its current colour.
    if (auto* panel = getVisiblePanel())
        _setStepSequencerIconFor (panel);
}

void NuboChordComponent_Top::_hideAllPages()
{
    for (auto* panel : getAllPanels())
        panel->setVisible (false);

    m_informationPage->setVisible (false);
}

void NuboChordComponent_Top::switchToMode (Mode mode)
{
    auto* panel = getPanel (mode);

    if (panel == nullptr)
    {
        // An empty slot: nothing is shown or hidden; the icons are refreshed and the name posted.
        _refreshModeIcons();
        // The step-sequencer icon goes white because no panel stands behind the empty slot.
        m_menuBar.getStepSequencerIcon().setDefaultColor (juce::Colours::white, true);
        getNotificationText().addNotificationText (getModeName (mode));
        return;
    }

    // Any open popup menu is dismissed before pages change.
    juce::PopupMenu::dismissAllActiveMenus();
    _hideAllPages();

    panel->setVisible (true);
    panel->setBounds (m_content);
    panel->repaint();

    _refreshModeIcons();
    _setStepSequencerIconFor (panel);

    // Only the advanced panel has its pitch-chord info editor selector hidden on each show.
    if (mode == Mode::advancedMode)
        panel->setVisiblePitchChordInfoEditor_Selector (false);

    getNotificationText().addNotificationText (getModeName (mode));

    // Runs last, after icons and notification reflect the new mode, and only when a filled slot
    // was shown.
    if (onModeShown)
        onModeShown (mode);
}

void NuboChordComponent_Top::showInformationPage()
{
    juce::PopupMenu::dismissAllActiveMenus();
    _hideAllPages();

    m_informationPage->setVisible (true);
    m_informationPage->setBounds (m_content);
    m_informationPage->repaint();

    // No panel is visible now, so every mode icon turns white; the step-sequencer icon is left as
    // it was.
    _refreshModeIcons();
    getNotificationText().addNotificationText ("Information");
}

void NuboChordComponent_Top::toggleStepSequencerOfVisiblePanel()
{
    NuboChordComponent_Base* found = nullptr;

    // The first visible panel in this order is taken; the advanced panel, checked afterwards,
    // overrides any match when visible.
    for (auto mode : { Mode::analysisMode2, Mode::analysisMode1, Mode::circleOfFifthMode, Mode::defaultMode })
    {
        auto* panel = getPanel (mode);

        if (panel != nullptr && panel->isVisible())
        {
            found = panel;
            break;
        }
    }

    if (m_advancedPanel != nullptr && m_advancedPanel->isVisible())
        found = m_advancedPanel.get();

    if (found != nullptr)
    {
        found->toggleStepSequencerMode();
        _setStepSequencerIconFor (found);
    }

    // Posted even when no panel is visible and nothing was toggled.
    getNotificationText().addNotificationText ("Step Sequencer");
}

void NuboChordComponent_Top::switchLanguage()
{
    // Read before flipping: going from 1 to 0 selects the Japanese drawing, matching the
    // constructor, which shows it when the mode is 0.
    const bool wasEnglish = PitchNameInfo::m_laguageMode == 1;

    // Each switch flips on its own value; any value other than 1 becomes 1.
    Define_ChordName::m_laguageMode = Define_ChordName::m_laguageMode == 1 ? 0 : 1;
    PitchNameInfo::m_laguageMode = PitchNameInfo::m_laguageMode == 1 ? 0 : 1;

    const auto drawing = wasEnglish ? MenuIcons::Icon::languageJapanese : MenuIcons::Icon::languageEnglish;
    m_menuBar.getLanguageIcon().setTargetDrawablePath (MenuIcons::createDrawing (drawing).release());
    m_menuBar.getLanguageIcon().repaint();

    for (auto mode : { Mode::defaultMode, Mode::circleOfFifthMode, Mode::analysisMode1, Mode::analysisMode2 })
        if (auto* panel = getPanel (mode))
            panel->updateLanguage();

    // The double analysis panel's second keyboard is repainted separately, only when the panel is
    // that type and the keyboard exists.
    if (auto* twin = dynamic_cast<NuboChordComponent_AnalysisDouble*> (m_analysis2Panel.get()))
        if (auto* second = twin->getSecondAnalysisKeyboard())
            second->repaint();

    if (m_advancedPanel != nullptr)
        m_advancedPanel->updateLanguage();

    // The information page's labels and guide follow the language too.
    m_informationPage->repaint();
}

//==============================================================================
void NuboChordComponent_Top::_setAnalysisXml (NuboChordComponent_Base* panel, const juce::String& xml)
{
    // A null panel is ignored; otherwise state is loaded, the information area synced, an analysis
    // keyboard scrolled and the chord tones stored, in that order.
    if (panel == nullptr)
        return;

    panel->fromXMLString (xml);
    panel->syncInitializeInformationArea();

    // The analysis keyboard scrolls to the restored chord.
    auto* keyboard = panel->_getPitchNameButton();
    // The scroll applies only when the pitch-name button is a child component whose type code
    // marks it as an analysis keyboard.
    auto* child = dynamic_cast<NuboChordComponent_Base::_nuboChord_ChildComponent_Base*> (keyboard);

    if (keyboard != nullptr && child != nullptr
        && child->getChildTypeCode() == NuboChordComponent_Base::_nuboChord_ChildComponent_Base::CHILD_TYPE_ANALYSIS_KEYBOARD)
    {
        // For root 5 and octave offset 3 the start index is 5 + 36 - 28 = 13.
        const int index = panel->getChordRootPitchNum() + 12 * panel->getOctaveOffset() - 28;
        keyboard->setCurrentStartIndex (index, true, true);

        if (auto* twin = dynamic_cast<NuboChordComponent_AnalysisDouble*> (panel))
            twin->getSecondAnalysisKeyboard()->setCurrentStartIndex (index, true, true);
    }

    // Runs even when no keyboard was scrolled.
    panel->UpdateAndStoreChordTone();
}

void NuboChordComponent_Top::setPitchAnalysisEditor_I_XMLStr (juce::String xml)
{
    _setAnalysisXml (m_analysis1Panel.get(), xml);
}

void NuboChordComponent_Top::setPitchAnalysisEditor_II_XMLStr (juce::String xml)
{
    _setAnalysisXml (m_analysis2Panel.get(), xml);
}

void NuboChordComponent_Top::setExportKind (ExportKindSetting::Kind kind)
{
    // The selector's onKindChange also lands here, so user choices and code calls share one path;
    // the selector is updated with the same false flag the constructor uses.
    m_exportKind = kind;

    for (auto* panel : getAllPanels())
        panel->setExportType (kind);

    m_informationPage->getExportKindSelector().setKind (kind, false);
    ExportKindSetting::save (m_settingsFolder, kind);
}

} // namespace nubo
