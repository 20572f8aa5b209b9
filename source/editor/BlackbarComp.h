#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace nubo
{

/** A bar of one colour: plain, or a horizontal gradient with a light inner and a grey outer
    outline. */
class BlackbarComp final : public juce::Component
{
public:
    explicit BlackbarComp (juce::Colour colour = juce::Colours::black, bool gradient = false);

    void setColour (juce::Colour newColour);
    juce::Colour getColour() const noexcept { return m_colour; }
    void setGradient (bool gradient);
    bool isGradient() const noexcept { return m_gradient; }

    void paint (juce::Graphics& g) override;

private:
    juce::Colour m_colour;
    bool m_gradient = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlackbarComp)
};

} // namespace nubo
