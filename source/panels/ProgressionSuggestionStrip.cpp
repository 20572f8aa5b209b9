/*
 * Lays out and paints a strip of four switches (play/stop, host sync, A→D chain, capture) followed
 * by as many next-chord suggestions as fit. It turns pointer events on the strip into calls on the
 * Advanced panel. Every rectangle is derived from the current width and height on each call, each
 * control placed to the right of the previous one, and findTargetAt maps a point back to a Target.
 * The static look is drawn into a cached image by paintContent, and paint adds the hover frame on
 * top. mouseDown records the pressed target, and mouseUp acts only when the release lands on that
 * same target.
 */
#include "panels/ProgressionSuggestionStrip.h"

#include "common/Utf8Text.h"
#include "panels/NuboChordComponent_Advanced.h"
#include "panels/ProgressionLanes.h"
#include "theory/Define_ChordName.h"
#include "widgets/FontManager.h"

namespace nubo
{

namespace
{
    const juce::Font& fontOfSize (int size)
    {
        // Font heights below 6 are raised to 6, so very short strips still get a font of some
        // size.
        return FontManager::getFont (FontManager::MIG1BT, juce::jmax (6, size), juce::Font::bold, 0.0f);
    }
} // namespace

ProgressionSuggestionStrip::ProgressionSuggestionStrip (NuboChordComponent_Advanced& panel)
    : m_panel (panel)
{
    // The base class's owner pointer is set to the same panel as m_panel.
    m_owner = &panel;
    setOpaque (true);
    // mouseMove and mouseExit repaint by themselves, and mouseMove does so only when the target
    // changes.
    setRepaintsOnMouseActivity (false);
}

ProgressionSuggestionStrip::~ProgressionSuggestionStrip() = default;

int ProgressionSuggestionStrip::getShownCount() const noexcept
{
    // As many as leave each item room for a numeral and a chord name.
    const int available = getWidth() - (getCaptureBounds().getRight() + 2);
    // Example: an 800 by 40 strip puts the capture switch's right edge at 319, which leaves 479
    // pixels. Each item wants twice the height, clamped to 60…160, here 80, so 5 fit. The result
    // is then capped by maxShown and by the number of suggestions, which can bring it to 0.
    const int fitting = juce::jlimit (1, maxShown, available / juce::jlimit (60, 160, getHeight() * 2));
    return juce::jmin (fitting, (int) m_panel.getSuggestions().size());
}

juce::Rectangle<int> ProgressionSuggestionStrip::getPlayBounds() const noexcept
{
    // A square at the far left, at most an eighth of the width; reduced(1) leaves a one-pixel gap
    // to its neighbour.
    return juce::Rectangle<int> (0, 0, juce::jmin (getHeight(), getWidth() / 8), getHeight()).reduced (1);
}

juce::Rectangle<int> ProgressionSuggestionStrip::getSyncBounds() const noexcept
{
    const int x = getPlayBounds().getRight() + 1;
    // Each switch starts one pixel after the previous switch's right edge, so the four never
    // overlap.
    return juce::Rectangle<int> (x, 0, juce::jmin (getHeight() * 2, getWidth() / 6), getHeight()).reduced (1);
}

juce::Rectangle<int> ProgressionSuggestionStrip::getChainBounds() const noexcept
{
    const int x = getSyncBounds().getRight() + 1;
    return juce::Rectangle<int> (x, 0, juce::jmin (getHeight() * 2, getWidth() / 6), getHeight()).reduced (1);
}

juce::Rectangle<int> ProgressionSuggestionStrip::getCaptureBounds() const noexcept
{
    const int x = getChainBounds().getRight() + 1;
    // The capture switch is the widest: up to three heights or a fifth of the width.
    return juce::Rectangle<int> (x, 0, juce::jmin (getHeight() * 3, getWidth() / 5), getHeight()).reduced (1);
}

juce::Rectangle<int> ProgressionSuggestionStrip::getItemBounds (int i) const noexcept
{
    // Out-of-range indices give an empty rectangle, which contains no point; when nothing is
    // shown, every index is out of range.
    if (! juce::isPositiveAndBelow (i, getShownCount()))
        return {};

    const int x0 = getCaptureBounds().getRight() + 2;
    const int available = juce::jmax (0, getWidth() - x0);
    const int count = getShownCount();
    // Integer division spreads the remainder over the items, so neighbours share edges exactly.
    // With 479 pixels and 5 items, the first spans 321…416 and the last ends at 800.
    const int left = x0 + available * i / count;
    const int right = x0 + available * (i + 1) / count;
    return juce::Rectangle<int> (left, 0, right - left, getHeight()).reduced (1);
}

juce::Rectangle<int> ProgressionSuggestionStrip::getAddBounds (int i) const noexcept
{
    auto item = getItemBounds (i);
    // The "+" is cut from the item's right end: a square of the item's height, or a third of its
    // width if that is narrower.
    return item.removeFromRight (juce::jmin (item.getHeight(), item.getWidth() / 3));
}

ProgressionSuggestionStrip::Target ProgressionSuggestionStrip::findTargetAt (juce::Point<int> position) const noexcept
{
    if (getPlayBounds().contains (position))
        return { Part::play, -1 };

    if (getSyncBounds().contains (position))
        return { Part::sync, -1 };

    if (getChainBounds().contains (position))
        return { Part::chain, -1 };

    if (getCaptureBounds().contains (position))
        return { Part::capture, -1 };

    for (int i = 0; i < getShownCount(); ++i)
    {
        // The "+" lies inside its item's rectangle, so it has to be tested first or it could never
        // be hit.
        if (getAddBounds (i).contains (position))
            return { Part::add, i };

        if (getItemBounds (i).contains (position))
            return { Part::item, i };
    }

    // When nothing is hit, the result is Part::none with index -1.
    return {};
}

void ProgressionSuggestionStrip::contentChanged()
{
    // Marking the image stale makes the next paint redraw it; a repaint alone would show the old
    // image.
    m_content.markStale();
    repaint();
}

void ProgressionSuggestionStrip::resized()
{
    // Only marks the image stale; the next paint redraws it at the new size.
    m_content.markStale();
}

void ProgressionSuggestionStrip::paint (juce::Graphics& g)
{
    // A zero-sized strip paints nothing.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // paintContent is handed to the cache as the way to redraw the image. The hover frame is drawn
    // over it on every paint, so pointer movement never redraws the content.
    g.drawImageAt (m_content.get (getWidth(), getHeight(), [this] (juce::Graphics& ig) { paintContent (ig); }), 0, 0);

    if (m_hover.part != Part::none)
    {
        g.setColour (juce::Colours::white);
        // Any part other than the four switches and a "+" is an item, so the last branch covers
        // Part::item.
        const auto area = m_hover.part == Part::play ? getPlayBounds()
            : m_hover.part == Part::sync             ? getSyncBounds()
            : m_hover.part == Part::chain            ? getChainBounds()
            : m_hover.part == Part::capture          ? getCaptureBounds()
            : m_hover.part == Part::add              ? getAddBounds (m_hover.index)
                                                     : getItemBounds (m_hover.index);
        g.drawRect (area, 1);
    }
}

void ProgressionSuggestionStrip::paintContent (juce::Graphics& g)
{
    // Everything painted here is stored in the cached image, including whether play, sync, A→D and
    // capture are lit. A change in those states therefore shows only after the image is marked
    // stale.
    g.fillAll (juce::Colour (0xff15181c));
    const auto& suggestions = m_panel.getSuggestions();

    // Play / stop: a triangle or a square.
    const auto play = getPlayBounds();
    const bool playing = m_panel.isPlaying();
    g.setColour (playing ? juce::Colours::lime : juce::Colour (0xff3a4048));
    g.fillRect (play);
    g.setColour (playing ? juce::Colours::black : juce::Colours::white);
    // The play or stop mark is a square half the button's height, centred in the button.
    const auto mark = play.toFloat().withSizeKeepingCentre ((float) play.getHeight() * 0.5f, (float) play.getHeight() * 0.5f);

    if (playing)
    {
        g.fillRect (mark);
    }
    else
    {
        juce::Path triangle;
        // The triangle points right: the mark's left edge and the midpoint of its right edge.
        triangle.addTriangle (mark.getTopLeft(), mark.getBottomLeft(), { mark.getRight(), mark.getCentreY() });
        g.fillPath (triangle);
    }

    // Host sync.
    const auto sync = getSyncBounds();
    const bool armed = m_panel.isArmed();
    g.setColour (armed ? juce::Colours::yellow : juce::Colour (0xff3a4048));
    g.fillRect (sync);
    g.setColour (armed ? juce::Colours::black : juce::Colours::white);
    // Label text is half the box height, at most 36.
    g.setFont (fontOfSize (juce::jmin (36, (int) ((float) sync.getHeight() * 0.5f))));
    g.drawFittedText ("Sync", sync.reduced (1, 0), juce::Justification::centred, 1, 0.5f);

    // Switches lit while on: A → D in a row, capture of played chords.
    const auto drawSwitch = [&g] (juce::Rectangle<int> area, bool on, juce::Colour lit, const juce::String& text) {
        g.setColour (on ? lit : juce::Colour (0xff3a4048));
        g.fillRect (area);
        g.setColour (on ? juce::Colours::black : juce::Colours::white);
        g.setFont (fontOfSize (juce::jmin (36, (int) ((float) area.getHeight() * 0.5f))));
        g.drawFittedText (text, area.reduced (1, 0), juce::Justification::centred, 1, 0.5f);
    };

    drawSwitch (getChainBounds(), m_panel.isChained(), juce::Colours::orange, utf8Text (u8"A→D"));
    drawSwitch (getCaptureBounds(), m_panel.isCapturing(), juce::Colour (0xffff5a5a),
                Define_ChordName::m_laguageMode == 0 ? utf8Text (u8"キャプチャ") : juce::String ("Capture"));

    for (int i = 0; i < getShownCount(); ++i)
    {
        // getShownCount never exceeds the number of suggestions, so this index is in range.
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

        // A blank cell that carries only the suggestion's chord, so the name comes from
        // cellChordName just as a cell's name would.
        ProgressionCell cell;
        cell.chord = s.chord;
        // The text area leaves out the "+" and two pixels on each side.
        auto text = area.withTrimmedRight (add.getWidth()).reduced (2, 0);
        g.setFont (fontOfSize (juce::jmin (36, (int) ((float) text.getHeight() * 0.5f))));
        g.drawFittedText (s.numeral + " " + m_panel.cellChordName (cell), text, juce::Justification::centredLeft, 1, 0.5f);
    }
}

void ProgressionSuggestionStrip::mouseMove (const juce::MouseEvent& e)
{
    const auto target = findTargetAt (e.getPosition());

    // Help text is posted only when the pointer moves onto a different target, not on every move.
    if (target == m_hover)
        return;

    m_hover = target;
    repaint();

    if (target.part == Part::play)
    {
        // The play hint names the shown lane by its letter, with 0 giving "A".
        const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + m_panel.getShownLane()));

        if (Define_ChordName::m_laguageMode == 0)
            post (m_panel.isPlaying() ? utf8Text (u8"クリックで停止") : utf8Text (u8"クリックで再生 : ") + letter);
        else
            post (m_panel.isPlaying() ? juce::String ("Click to stop") : "Click to play : " + letter);
    }
    else if (target.part == Part::sync)
    {
        if (Define_ChordName::m_laguageMode == 0)
            post (utf8Text (u8"ホストの再生に同期 : ") + (m_panel.isArmed() ? utf8Text (u8"オン") : utf8Text (u8"オフ")));
        else
            post (juce::String ("Follow host transport : ") + (m_panel.isArmed() ? "On" : "Off"));
    }
    else if (target.part == Part::chain)
    {
        if (Define_ChordName::m_laguageMode == 0)
            post (utf8Text (u8"A→D を続けて再生 : ") + (m_panel.isChained() ? utf8Text (u8"オン") : utf8Text (u8"オフ")));
        else
            post (utf8Text (u8"Play A→D in a row : ") + (m_panel.isChained() ? "On" : "Off"));
    }
    else if (target.part == Part::capture)
    {
        if (Define_ChordName::m_laguageMode == 0)
            post (utf8Text (u8"弾いたコードをキャプチャ : ") + (m_panel.isCapturing() ? utf8Text (u8"オン") : utf8Text (u8"オフ")));
        else
            post (juce::String ("Capture played chords : ") + (m_panel.isCapturing() ? "On" : "Off"));
    }
    else if (target.part != Part::none)
    {
        const auto& s = m_panel.getSuggestions()[(size_t) target.index];
        ProgressionCell cell;
        cell.chord = s.chord;
        post (s.numeral + " " + m_panel.cellChordName (cell) + " : " + s.reason);
    }
}

void ProgressionSuggestionStrip::mouseExit (const juce::MouseEvent&)
{
    // Clearing the hover target removes the frame on the next paint.
    m_hover = {};
    repaint();
}

void ProgressionSuggestionStrip::mouseDown (const juce::MouseEvent& e)
{
    m_pressed = findTargetAt (e.getPosition());

    // A left press on an item starts the suggestion's chord, and it keeps sounding until mouseUp
    // releases it.
    if (e.mods.isLeftButtonDown() && m_pressed.part == Part::item)
        m_panel.pressChord (m_panel.getSuggestions()[(size_t) m_pressed.index].chord);
}

void ProgressionSuggestionStrip::mouseUp (const juce::MouseEvent& e)
{
    const auto pressed = m_pressed;
    // Cleared before any check, so an early return leaves no press behind.
    m_pressed = {};

    // Released on every mouse up, wherever the pointer ends, so a chord started in mouseDown
    // always stops.
    if (m_panel.isPressing())
        m_panel.releasePressed();

    // Dragging off the pressed target cancels the click. Items act only on the press, so a
    // matching release on an item does nothing here.
    if (findTargetAt (e.getPosition()) != pressed || ! e.mods.isLeftButtonDown())
        return;

    // Only a "+" and the four switches respond to a click.
    if (pressed.part == Part::add)
        m_panel.addSuggestion (pressed.index);
    else if (pressed.part == Part::play)
        m_panel.togglePlaying();
    else if (pressed.part == Part::sync)
        m_panel.toggleArmed();
    else if (pressed.part == Part::chain)
        m_panel.toggleChained();
    else if (pressed.part == Part::capture)
        m_panel.toggleCapturing();
}

} // namespace nubo
