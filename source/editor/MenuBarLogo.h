#pragma once

#include "editor/NotificationText.h"
#include "widgets/DrawableImage_Bass.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nubo
{

/**
    The editor's menu bar: seven icons on the left (language, Default Mode, Circle Of Fifth Mode,
    Analysis Mode 1, Analysis Mode 2, Advanced Mode, Step Sequencer), the title logo on the right
    and the notification strip between them. The icon and title widths come from the drawings:
    an icon is a 2.5th of the Default drawing's width, the title a quarter of the logo's.
*/
class MenuBarLogo final : public juce::Component
{
public:
    MenuBarLogo();
    ~MenuBarLogo() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    SingleDrawblePathComponent& getLanguageIcon() noexcept { return m_language; }
    SingleDrawblePathComponent& getDefaultModeIcon() noexcept { return m_defaultMode; }
    SingleDrawblePathComponent& getCircleOfFifthModeIcon() noexcept { return m_circleOfFifthMode; }
    SingleDrawblePathComponent& getAnalysisMode1Icon() noexcept { return m_analysisMode1; }
    SingleDrawblePathComponent& getAnalysisMode2Icon() noexcept { return m_analysisMode2; }
    SingleDrawblePathComponent& getAdvancedModeIcon() noexcept { return m_advancedMode; }
    SingleDrawblePathComponent& getStepSequencerIcon() noexcept { return m_stepSequencer; }
    SingleDrawblePathComponent& getTitleIcon() noexcept { return m_title; }
    NotificationText_Component& getNotificationText() noexcept { return m_notification; }

    /** The seven left icons, left to right. */
    std::array<SingleDrawblePathComponent*, 7> getLeftIcons() noexcept;

    /** Width of one left icon (35 with the embedded drawings). */
    int getIconWidth() const noexcept { return m_iconWidth; }
    /** Width of the title (198 with the embedded drawings). */
    int getTitleWidth() const noexcept { return m_titleWidth; }
    /** The title's x above which the left icons are shown (197.8 with the embedded drawings). */
    float getIconThreshold() const noexcept { return m_iconThreshold; }

private:
    SingleDrawblePathComponent m_language;
    SingleDrawblePathComponent m_defaultMode;
    SingleDrawblePathComponent m_circleOfFifthMode;
    SingleDrawblePathComponent m_analysisMode1;
    SingleDrawblePathComponent m_analysisMode2;
    SingleDrawblePathComponent m_advancedMode;
    SingleDrawblePathComponent m_stepSequencer;
    SingleDrawblePathComponent m_title;
    NotificationText_Component m_notification;

    int m_iconWidth = 35;
    int m_titleWidth = 198;
    float m_iconThreshold = 197.8f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarLogo)
};

} // namespace nubo
