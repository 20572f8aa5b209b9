/*
 * Builds the top menu bar: seven clickable icons on the left and a title logo on the right, all
 * drawn from MenuIcons, with a notification area between them over a vertical grey gradient. The
 * constructor takes the icon width, the title width and a hide threshold from the widths of two
 * drawings. resized uses them to lay out the row or, when the title leaves too little room, to
 * hide the icons.
 */
#include "editor/MenuBarLogo.h"

#include "editor/MenuIcons.h"

namespace nubo
{

namespace
{
    // Each left icon is inset this much from its cell, so that neighbours do not touch.
    constexpr int iconInsetX = 4;
    constexpr int iconInsetY = 1;
} // namespace

MenuBarLogo::MenuBarLogo()
{
    using MenuIcons::Icon;

    m_language.setTargetDrawablePath (MenuIcons::createDrawing (Icon::languageEnglish).release());
    m_defaultMode.setTargetDrawablePath (MenuIcons::createDrawing (Icon::defaultMode).release());
    m_circleOfFifthMode.setTargetDrawablePath (MenuIcons::createDrawing (Icon::circleOfFifthMode).release());
    m_analysisMode1.setTargetDrawablePath (MenuIcons::createDrawing (Icon::analysisMode1).release());
    m_analysisMode2.setTargetDrawablePath (MenuIcons::createDrawing (Icon::analysisMode2).release());
    m_advancedMode.setTargetDrawablePath (MenuIcons::createDrawing (Icon::advancedMode).release());
    m_stepSequencer.setTargetDrawablePath (MenuIcons::createDrawing (Icon::stepSequencer).release());
    m_title.setTargetDrawablePath (MenuIcons::createDrawing (Icon::titleLogo).release());

    // The layout numbers follow the drawings' widths.
    const auto defaultWidth = m_defaultMode.getTargetDrawblePath()->getPath().getBounds().getWidth();
    const auto titleWidth = m_title.getTargetDrawblePath()->getPath().getBounds().getWidth();
    // For example, a default-mode drawing 100 wide and a title 400 wide give 40 px icons, a 100 px
    // title cell and a threshold of 4 × (50 + 5) = 220.
    m_iconWidth = (int) (defaultWidth / 2.5f);
    m_titleWidth = (int) (titleWidth / 4.0f);
    m_iconThreshold = 4.0f * (defaultWidth / 2.0f + 5.0f);

    for (auto* icon : getLeftIcons())
    {
        icon->setDefaultColor (juce::Colours::white, false);
        icon->setOnMouseColor (juce::Colours::red, false);
        icon->setPathReduse (iconInsetX, iconInsetY);
    }

    m_title.setDefaultColor (juce::Colours::white, false);
    m_title.setOnMouseColor (juce::Colours::red, false);
    // These come after the first loop, so they replace its white and red for the language,
    // advanced and default icons.
    m_language.setDefaultColor (juce::Colours::red, false);
    m_advancedMode.setOnMouseColor (juce::Colours::lime, false);
    m_defaultMode.setDefaultColor (juce::Colours::yellow, false);

    for (auto* icon : getLeftIcons())
    {
        icon->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (icon);
    }

    m_title.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (m_title);
    addAndMakeVisible (m_notification);

    setRepaintsOnMouseActivity (true);
}

MenuBarLogo::~MenuBarLogo() = default;

std::array<SingleDrawblePathComponent*, 7> MenuBarLogo::getLeftIcons() noexcept
{
    return { &m_language, &m_defaultMode, &m_circleOfFifthMode, &m_analysisMode1, &m_analysisMode2, &m_advancedMode,
             &m_stepSequencer };
}

void MenuBarLogo::paint (juce::Graphics& g)
{
    const auto top = juce::Colours::grey.darker (0.4f);
    const auto bottom = top.darker (0.4f);
    const float mid = (float) getWidth() / 2.0f;

    g.setGradientFill (juce::ColourGradient (top, mid, 0.0f, bottom, mid, (float) getHeight(), false));
    g.fillAll();
}

void MenuBarLogo::resized()
{
    const int W = getWidth(), h = getHeight();
    const int T = juce::jmin (W, m_titleWidth);
    // With the +15 offset and a width of T − 10, the title's cell ends 5 px past the bar's right
    // edge.
    const int titleX = W - T + 15;

    m_title.setBounds (titleX, 6, juce::jmax (T - 10, 0), juce::jmax (h - 12, 0));

    // Icons show only when the title starts to the right of the threshold; with the numbers above,
    // an 800 px bar puts the title at 715, well past 220.
    if ((float) titleX > m_iconThreshold)
    {
        const int S = juce::jmin (W, m_iconWidth);
        int x = 0;

        for (auto* icon : getLeftIcons())
        {
            icon->setBounds (x, 5, S, juce::jmax (h - 10, 0));
            x += S;
        }

        m_notification.setBounds (7 * S, 0, titleX - 7 * S, h);
    }
    else
    {
        // Zero bounds hide the icons, and the notification then takes everything left of the
        // title.
        for (auto* icon : getLeftIcons())
            icon->setBounds (0, 0, 0, 0);

        m_notification.setBounds (0, 0, titleX, h);
    }
}

void MenuBarLogo::mouseMove (const juce::MouseEvent&)
{
    repaint();
}

void MenuBarLogo::mouseUp (const juce::MouseEvent&)
{
    repaint();
}

} // namespace nubo
