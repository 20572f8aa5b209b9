/*
 * A small menu button that paints three bars from a cached image. On release it builds the pop-up
 * for the pointed-at cell, or for the shown lane, through ProgressionPopupBuilder. m_menuShower
 * shows that menu asynchronously in the language's look and passes the chosen item to the panel's
 * applyMenuItem. A lane's right-click goes through showFor and uses the same path. Hovering posts
 * the place the menu would act on.
 */
#include "panels/ProgressionPopup.h"

#include "common/Utf8Text.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/ProgressionPopupBuilder.h"
#include "theory/Define_ChordName.h"
#include "widgets/FontManager.h"

namespace nubo
{

ProgressionPopup::ProgressionPopup (NuboChordComponent_Advanced& panel)
    : m_panel (panel)
    , m_look (std::make_unique<_PopUpMenu_LookAndFeel_ByLanguage>())
{
    m_owner = &panel;
    setOpaque (true);
    setRepaintsOnMouseActivity (false);

    // The SafePointer drops a result that arrives after this button is gone, instead of calling
    // into it.
    m_menuShower = [this] (juce::PopupMenu menu, std::function<void (int)> apply) {
        menu.setLookAndFeel (m_look.get());
        juce::Component::SafePointer<ProgressionPopup> safe (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe, apply = std::move (apply)] (int result) {
            if (safe != nullptr)
                apply (result);
        });
    };
}

ProgressionPopup::~ProgressionPopup() = default;

void ProgressionPopup::showFor (int lane, int index)
{
    // Nothing is shown without a shower or for a lane outside 0..numLanes-1.
    if (! m_menuShower || lane < 0 || lane >= ProgressionLanes::numLanes)
        return;

    // The builder is told whether the panel has a played cell, and it gets the language mode. lane
    // and index are captured by value, so the result applies to the place the menu was opened for.
    m_menuShower (ProgressionPopupBuilder::build (m_panel.getLanes(), lane, index, Define_ChordName::m_laguageMode,
                                                  m_panel.getPlayedCell().has_value()),
                  [this, lane, index] (int result) { m_panel.applyMenuItem (lane, index, result); });
}

ProgressionPopup::Place ProgressionPopup::getButtonPlace() const noexcept
{
    const int lane = m_panel.getPointedLane();
    const int index = m_panel.getPointedIndex();

    // The pointed-at place is used only when it names a real cell. Otherwise the menu acts on the
    // shown lane as a whole (index -1).
    if (lane >= 0 && lane < ProgressionLanes::numLanes && index >= 0 && index < m_panel.getLanes().size (lane))
        return { lane, index };

    return { m_panel.getShownLane(), -1 };
}

//==============================================================================
void ProgressionPopup::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    g.drawImageAt (m_face.get (getWidth(), getHeight(), [this] (juce::Graphics& ig) { paintFace (ig); }), 0, 0);

    if (m_over)
    {
        g.setColour (juce::Colours::white);
        g.drawRect (getLocalBounds(), 2);
    }
}

void ProgressionPopup::paintFace (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15181c));
    const auto area = getLocalBounds().reduced (1);
    g.setColour (juce::Colour (0xff3a4048));
    g.fillRect (area);

    // Three bars: the menu.
    const float side = (float) juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto mark = area.toFloat().withSizeKeepingCentre (side, side);
    const float bar = juce::jmax (1.0f, side / 5.0f);
    g.setColour (juce::Colours::white);

    // The bars sit at the top, middle and bottom: the offset (height - bar) * i / 2 for i = 0, 1,
    // 2.
    for (int i = 0; i < 3; ++i)
        g.fillRect (mark.getX(), mark.getY() + (mark.getHeight() - bar) * (float) i / 2.0f, mark.getWidth(), bar);
}

void ProgressionPopup::mouseEnter (const juce::MouseEvent&)
{
    m_over = true;
    repaint();
    const auto place = getButtonPlace();
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + place.lane));
    const bool japanese = Define_ChordName::m_laguageMode == 0;
    // Cell places are shown 1-based, so lane 1, index 2 reads "B3".
    const auto where = place.index < 0 ? (japanese ? utf8Text (u8"プログレッション ") : juce::String ("Progression ")) + letter
                                       : letter + juce::String (place.index + 1);
    post ((japanese ? utf8Text (u8"メニュー : ") : juce::String ("Menu : ")) + where);
}

void ProgressionPopup::mouseExit (const juce::MouseEvent&)
{
    m_over = false;
    repaint();
}

void ProgressionPopup::mouseUp (const juce::MouseEvent& e)
{
    // A release outside the button, a cancelled click, opens no menu.
    if (! getLocalBounds().contains (e.getPosition()))
        return;

    const auto place = getButtonPlace();
    showFor (place.lane, place.index);
}

} // namespace nubo
