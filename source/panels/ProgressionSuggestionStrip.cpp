#include "panels/ProgressionSuggestionStrip.h"

#include "panels/NuboChordComponent_Advanced.h"
#include "panels/ProgressionLanes.h"
#include "widgets/FontManager.h"

namespace nubo
{

namespace
{
    const juce::Font& fontOfSize (int size)
    {
        return FontManager::getFont (FontManager::MIG1BT, juce::jmax (6, size), juce::Font::bold, 0.0f);
    }
} // namespace

ProgressionSuggestionStrip::ProgressionSuggestionStrip (NuboChordComponent_Advanced& panel)
    : m_panel (panel)
{
    m_owner = &panel;
    setOpaque (true);
    setRepaintsOnMouseActivity (false);
}

ProgressionSuggestionStrip::~ProgressionSuggestionStrip() = default;

int ProgressionSuggestionStrip::getShownCount() const noexcept
{
    return juce::jmin (maxShown, (int) m_panel.getSuggestions().size());
}

juce::Rectangle<int> ProgressionSuggestionStrip::getItemBounds (int i) const noexcept
{
    if (! juce::isPositiveAndBelow (i, getShownCount()))
        return {};

    const int left = getWidth() * i / maxShown;
    const int right = getWidth() * (i + 1) / maxShown;
    return juce::Rectangle<int> (left, 0, right - left, getHeight()).reduced (1);
}

juce::Rectangle<int> ProgressionSuggestionStrip::getAddBounds (int i) const noexcept
{
    auto item = getItemBounds (i);
    return item.removeFromRight (juce::jmin (item.getHeight(), item.getWidth() / 3));
}

ProgressionSuggestionStrip::Target ProgressionSuggestionStrip::findTargetAt (juce::Point<int> position) const noexcept
{
    for (int i = 0; i < getShownCount(); ++i)
    {
        if (getAddBounds (i).contains (position))
            return { Part::add, i };

        if (getItemBounds (i).contains (position))
            return { Part::item, i };
    }

    return {};
}

void ProgressionSuggestionStrip::contentChanged()
{
    m_stale = true;
    repaint();
}

void ProgressionSuggestionStrip::resized()
{
    m_stale = true;
}

void ProgressionSuggestionStrip::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (m_stale || m_image.getWidth() != getWidth() || m_image.getHeight() != getHeight())
    {
        if (m_image.getWidth() != getWidth() || m_image.getHeight() != getHeight())
            m_image = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);

        juce::Graphics ig (m_image);
        paintContent (ig);
        m_stale = false;
    }

    g.drawImageAt (m_image, 0, 0);

    if (m_hover.part != Part::none)
    {
        g.setColour (juce::Colours::white);
        g.drawRect (m_hover.part == Part::add ? getAddBounds (m_hover.index) : getItemBounds (m_hover.index), 1);
    }
}

void ProgressionSuggestionStrip::paintContent (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15181c));
    const auto& suggestions = m_panel.getSuggestions();

    for (int i = 0; i < getShownCount(); ++i)
    {
        const auto& s = suggestions[(size_t) i];
        auto area = getItemBounds (i);
        const auto add = getAddBounds (i);
        g.setColour (juce::Colour (0xff2f4f6f));
        g.fillRect (area);
        g.setColour (juce::Colour (0xff4d8a4d));
        g.fillRect (add);
        g.setColour (juce::Colours::white);
        g.setFont (fontOfSize ((int) ((float) add.getHeight() * 0.8f)));
        g.drawText ("+", add, juce::Justification::centred, false);

        ProgressionCell cell;
        cell.chord = s.chord;
        auto text = area.withTrimmedRight (add.getWidth()).reduced (2, 0);
        g.setFont (fontOfSize (juce::jmin (16, (int) ((float) text.getHeight() * 0.6f))));
        g.drawFittedText (s.numeral + " " + m_panel.cellChordName (cell), text, juce::Justification::centredLeft, 1, 0.5f);
    }
}

void ProgressionSuggestionStrip::mouseMove (const juce::MouseEvent& e)
{
    const auto target = findTargetAt (e.getPosition());

    if (target == m_hover)
        return;

    m_hover = target;
    repaint();

    if (target.part != Part::none)
    {
        const auto& s = m_panel.getSuggestions()[(size_t) target.index];
        ProgressionCell cell;
        cell.chord = s.chord;
        post (s.numeral + " " + m_panel.cellChordName (cell) + " : " + s.reason);
    }
}

void ProgressionSuggestionStrip::mouseExit (const juce::MouseEvent&)
{
    m_hover = {};
    repaint();
}

void ProgressionSuggestionStrip::mouseDown (const juce::MouseEvent& e)
{
    m_pressed = findTargetAt (e.getPosition());

    if (e.mods.isLeftButtonDown() && m_pressed.part == Part::item)
        m_panel.pressChord (m_panel.getSuggestions()[(size_t) m_pressed.index].chord);
}

void ProgressionSuggestionStrip::mouseUp (const juce::MouseEvent& e)
{
    const auto pressed = m_pressed;
    m_pressed = {};

    if (m_panel.isPressing())
        m_panel.releasePressed();

    if (pressed.part == Part::add && findTargetAt (e.getPosition()) == pressed)
        m_panel.addSuggestion (pressed.index);
}

} // namespace nubo
