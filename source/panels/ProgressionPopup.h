#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "widgets/CachedContentImage.h"

#include <functional>
#include <memory>

namespace nubo
{

class NuboChordComponent_Advanced;

/**
    The progression pop-up: the menu of edits for a cell or a lane of the Advanced Mode panel
    (ProgressionPopupBuilder names its items), and the menu button beside the suggestions that
    opens it. A right-click on a lane's cell or letter opens it there; the button opens it for the
    pointed cell, or for the lane that plays as a whole when no cell is pointed at.

    The button is painted from an image drawn again only when the size changed; its frame while
    pointed at is painted over it.
*/
class ProgressionPopup final : public juce::Component
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    explicit ProgressionPopup (NuboChordComponent_Advanced& panel);
    ~ProgressionPopup() override;

    /** Opens the menu for cell index of lane (index == the lane's size: the empty cell after the
        last; -1: the lane as a whole); the chosen item is applied to that cell or lane. */
    void showFor (int lane, int index);

    /** Where the button opens the menu: the pointed cell, else the lane that plays (index -1). */
    struct Place
    {
        int lane = 0;
        int index = -1;
    };
    Place getButtonPlace() const noexcept;

    /** Replaces how menus are shown (tests record them instead of opening them). */
    using MenuShower = std::function<void (juce::PopupMenu, std::function<void (int)>)>;
    void setMenuShower (MenuShower shower) { m_menuShower = std::move (shower); }

    void paint (juce::Graphics& g) override;
    void resized() override { m_face.markStale(); }
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintFace (juce::Graphics& g);

    NuboChordComponent_Advanced& m_panel;
    CachedContentImage m_face;
    std::unique_ptr<juce::LookAndFeel> m_look;
    MenuShower m_menuShower;
    bool m_over = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressionPopup)
};

} // namespace nubo
