/*
 * Paints a bar that ignores the mouse, either as a flat fill of its colour or as a left-to-right
 * fade from that colour to a darker copy inside two outlines; each setter stores its value and
 * repaints.
 */
#include "editor/BlackbarComp.h"

namespace nubo
{

BlackbarComp::BlackbarComp (juce::Colour colour, bool gradient)
    : m_colour (colour)
    , m_gradient (gradient)
{
    setInterceptsMouseClicks (false, false);
}

void BlackbarComp::setColour (juce::Colour newColour)
{
    m_colour = newColour;
    repaint();
}

void BlackbarComp::setGradient (bool gradient)
{
    m_gradient = gradient;
    repaint();
}

void BlackbarComp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    if (bounds.isEmpty())
        return;

    if (! m_gradient)
    {
        g.fillAll (m_colour);
        return;
    }

    // Each channel is scaled to 62.5 percent and truncated, e.g. 200 becomes 125, while alpha is
    // kept, so the right end is the same hue, only darker.
    const auto dim = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.625f); };
    const juce::Colour right (dim (m_colour.getRed()), dim (m_colour.getGreen()), dim (m_colour.getBlue()),
                              m_colour.getAlpha());
    const auto area = bounds.toFloat();

    g.setGradientFill (juce::ColourGradient (m_colour, area.getX(), 0.0f, right, area.getRight(), 0.0f, false));
    g.fillRect (area);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
    g.drawRect (area.reduced (1.0f), 1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd0d0d0), 0.0f, area.getY(), juce::Colour (0xff8a8a8a), 0.0f,
                                             area.getBottom(), false));
    g.drawRect (area, 1.0f);
}

} // namespace nubo
