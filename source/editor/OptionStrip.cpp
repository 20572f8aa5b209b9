/*
 * Draws a row of equal-width options and keeps one chosen index; clicks choose through
 * setChosenIndex, which calls onChange only on a real change, and clicks and hovering both post
 * the title plus the chosen name when a strip is set. Names and title come from callbacks, so text
 * follows whatever they return when painted or posted.
 */
#include "editor/OptionStrip.h"

#include "widgets/FontManager.h"
#include "widgets/RYBColor.h"

namespace nubo
{

// Clamped to at least 1 so getBoundsOfOption never divides by zero.
OptionStrip::OptionStrip (int optionCount, std::function<juce::String (int)> optionNames, std::function<juce::String()> title)
    : m_count (juce::jmax (1, optionCount))
    , m_names (std::move (optionNames))
    , m_title (std::move (title))
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setRepaintsOnMouseActivity (true);
}

OptionStrip::~OptionStrip() = default;

// Out-of-range indices are ignored; an in-range index always repaints.
void OptionStrip::setChosenIndex (int index, bool notify)
{
    if (index < 0 || index >= m_count)
        return;

    const bool changed = index != m_chosen;
    m_chosen = index;
    repaint();

    if (changed && notify && onChange)
        onChange (index);
}

juce::Rectangle<int> OptionStrip::getBoundsOfOption (int index) const
{
    const auto area = getLocalBounds();
    // Integer division tiles the width without gaps: width 100 with 3 options gives 0-33, 33-66
    // and 66-100.
    const int left = area.getWidth() * index / m_count;
    const int right = area.getWidth() * (index + 1) / m_count;
    return { left, 0, right - left, area.getHeight() };
}

void OptionStrip::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty())
        return;

    // A 30-pixel strip gives 16, a 50-pixel one is capped at 22.
    const int fontHeight = juce::jlimit (8, 22, (int) ((float) getHeight() * 0.55f));
    g.setFont (FontManager::getFont (FontManager::NOTO_SANS_CJK, fontHeight, juce::Font::bold, 0.0f));

    for (int i = 0; i < m_count; ++i)
    {
        const auto area = getBoundsOfOption (i);
        const bool chosen = i == m_chosen;
        const bool hovered = isMouseOver() && area.contains (getMouseXYRelative());

        g.setColour (chosen ? juce::Colours::yellow : RYBColorHelper::m_Dark_B_Col.colour);
        g.fillRect (area.reduced (1));
        g.setColour (hovered ? juce::Colours::red : juce::Colours::black.withAlpha ((juce::uint8) 0xB3));
        g.drawRect (area.reduced (1), hovered ? 2 : 1);
        g.setColour (chosen ? juce::Colours::black : juce::Colours::white);
        g.drawFittedText (m_names (i), area.reduced (4, 1), juce::Justification::centred, 1, 0.7f);
    }
}

void OptionStrip::postChoice() const
{
    if (strip != nullptr)
        strip->addNotificationText (m_title() + m_names (m_chosen));
}

void OptionStrip::mouseUp (const juce::MouseEvent& e)
{
    if (! getLocalBounds().contains (e.getPosition()))
        return;

    // The choice is posted even when the release hit no option.
    for (int i = 0; i < m_count; ++i)
        if (getBoundsOfOption (i).contains (e.getPosition()))
            setChosenIndex (i, true);

    postChoice();
}

void OptionStrip::mouseEnter (const juce::MouseEvent&)
{
    postChoice();
}

} // namespace nubo
