#pragma once

#include "editor/NotificationText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace nubo
{

/**
    A row of mutually exclusive options, the chosen one yellow: the information page's switches.
    Pointing at it posts its title and the chosen option; a click chooses the option under the
    pointer, posts it and calls onChange.
*/
class OptionStrip : public juce::Component
{
public:
    /** optionNames gives the names in the language on show; title the text posted before a name. */
    OptionStrip (int optionCount, std::function<juce::String (int)> optionNames, std::function<juce::String()> title);
    ~OptionStrip() override;

    /** Chooses option index (ignored when out of range); calls onChange when notify is set and the
        choice changed. */
    void setChosenIndex (int index, bool notify);
    int getChosenIndex() const noexcept { return m_chosen; }
    int getOptionCount() const noexcept { return m_count; }
    /** The part of the strip that chooses an option. */
    juce::Rectangle<int> getBoundsOfOption (int index) const;
    juce::String getOptionName (int index) const { return m_names (index); }

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;

    /** Called after the user chose an option. */
    std::function<void (int)> onChange;
    NotificationText_Base* strip = nullptr;

private:
    void postChoice() const;

    int m_count;
    int m_chosen = 0;
    std::function<juce::String (int)> m_names;
    std::function<juce::String()> m_title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionStrip)
};

} // namespace nubo
