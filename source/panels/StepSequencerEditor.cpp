/*
 * Edits a step pattern shown as a header (a step-count control, a step-length control and a title)
 * above a row of step cells. Every edit goes through a choose method that checks its input, writes
 * into m_pattern and calls edited(), which marks the cached image stale, posts a line, repaints
 * and tells the owning panel. paint() keeps the steps and header in the m_content image, redrawing
 * it whole or for just one step as invalidateContent recorded, then draws the hover and the
 * playing step over it directly. sequenceStarted takes a snapshot of the step count and length
 * that followPlayback uses to map the sequencer's play position to a step, and every menu opens
 * asynchronously through m_menuShower.
 */
#include "panels/StepSequencerEditor.h"

#include "common/ValueLimits.h"
#include "engine/MidiMessageManager.h"
#include "performance/StepPattern.h"
#include "theory/Define_ChordName.h"
#include "widgets/FontManager.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

#include <cmath>

namespace nubo
{

namespace
{
    // Reads the live button state rather than the event's, so hovering and wheel turns are ignored
    // while a button is held, even one pressed outside this component.
    bool anyMouseButtonHeldNow()
    {
        return juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    }

    /** Pixels a press may move and still count as a click. */
    constexpr int clickSlop = 3;

    // A level in 0...1 shown as a whole percentage: 0.456 gives round (45.6) = 46, shown as "46".
    juce::String levelText (double level)
    {
        return juce::String (juce::roundToInt (level * 100.0));
    }

    // Sounding types get full white, the note-continue tie 0.9 of white's channels, and every
    // other type 0.62, so steps that play stand out.
    juce::Colour faceColourOf (const juce::String& typeName)
    {
        const auto white = RYBColorHelper::m_white_A_Col.colour;

        if (StepPattern::isSoundingType (typeName))
            return white;

        if (typeName == STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME::STEP_VARIATION_NOTE_CONTINUE)
            return GRAPHICS_DRAW::scaledChannels (white, 0.9f);

        return GRAPHICS_DRAW::scaledChannels (white, 0.62f);
    }

    // The common raised face, a gradient rectangle with a shadowed outline; the header controls
    // and the cached step faces both use it.
    void paintFace (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
    {
        juce::Path face;
        face.addRectangle (area.toFloat());
        GRAPHICS_DRAW::DrawGradiRect (g, face, colour);
        GRAPHICS_DRAW::DrawRectStroke_WithShadow (g, face);
    }

    // The size is raised to at least 6, so very small bands still get a usable font.
    const juce::Font& fontOfSize (int size)
    {
        return FontManager::getFont (FontManager::MIG1BT, juce::jmax (6, size), juce::Font::bold, 0.0f);
    }
} // namespace

//==============================================================================
StepSequencerEditor::StepSequencerEditor (NuboChordComponent_Base* panel)
    : m_popupLook (std::make_unique<_PopUpMenu_LookAndFeel_ByLanguage>())
{
    m_owner = panel;
    // The pattern gets its default content before any paint or event can read it.
    StepPattern::makeDefault (m_pattern);
    setOpaque (true);

    // The one path every menu takes. The SafePointer makes the result callback do nothing if the
    // editor was deleted while its menu was open.
    m_menuShower = [this] (juce::PopupMenu menu, std::function<void (int)> apply) {
        menu.setLookAndFeel (m_popupLook.get());
        juce::Component::SafePointer<StepSequencerEditor> safe (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                            [safe, apply = std::move (apply)] (int result) {
                                if (safe != nullptr)
                                    apply (result);
                            });
    };

    // Repaints on hover are done per target in setHover and mouseExit, so a whole-component
    // repaint on each mouse move is not wanted.
    setRepaintsOnMouseActivity (false);
}

StepSequencerEditor::~StepSequencerEditor()
{
    // Stops the playback-follow timer as the editor goes away.
    stopTimer();
}

//==============================================================================
int StepSequencerEditor::headerHeight() const noexcept
{
    // A fifth of the height, kept within 12...40, with the lower limit dropping to the height
    // itself when that is under 12: height 150 gives 30, 300 gives 40, 40 gives 12, 8 gives 8.
    return juce::jlimit (juce::jmin (12, getHeight()), 40, getHeight() / 5);
}

juce::Rectangle<int> StepSequencerEditor::getStepCountBounds() const noexcept
{
    const int h = headerHeight();
    // The count control is as tall as the header and as wide as the smaller of a quarter of the
    // width and six header heights: width 800 with a 30 pixel header gives 180.
    return { 0, 0, juce::jmin (getWidth() / 4, h * 6), h };
}

juce::Rectangle<int> StepSequencerEditor::getStepLengthBounds() const noexcept
{
    const auto count = getStepCountBounds();
    // The length control has the same size and sits just right of the count control.
    return count.withX (count.getRight());
}

juce::Rectangle<int> StepSequencerEditor::getStepBounds (int index) const noexcept
{
    const int n = m_pattern.getStepCount();

    // An index outside the pattern gives an empty rectangle; callers such as sequenceStarted rely
    // on this when passing -1.
    if (index < 0 || index >= n)
        return {};

    const int top = headerHeight();
    // Both edges are rounded from the same fractional width, so neighbouring cells meet with no
    // gap or overlap: width 100 with 3 steps gives the middle cell x 33 to 67.
    const double w = (double) getWidth() / (double) n;
    const int x0 = (int) std::round (w * index);
    const int x1 = (int) std::round (w * (index + 1));
    return { x0, top, x1 - x0, juce::jmax (0, getHeight() - top) };
}

juce::Rectangle<int> StepSequencerEditor::getLevelArea (int index) const noexcept
{
    const auto cell = getStepBounds (index).reduced (4, 3);
    // The bands above and below the level area are a quarter of the inset cell's height, kept
    // within 8...40; paintStep puts the type label in the upper one and the note order in the
    // lower one.
    const int band = juce::jlimit (8, 40, cell.getHeight() / 4);
    return cell.withTrimmedTop (band).withTrimmedBottom (band);
}

StepSequencerEditor::Target StepSequencerEditor::findTargetAt (juce::Point<int> position) const noexcept
{
    // The header controls are tested before the steps; a point over nothing gives the default
    // target, whose part is none.
    if (getStepCountBounds().contains (position))
        return { Part::stepCount, -1 };

    if (getStepLengthBounds().contains (position))
        return { Part::stepLength, -1 };

    for (int i = 0; i < m_pattern.getStepCount(); ++i)
        if (getStepBounds (i).contains (position))
            return { Part::step, i };

    return {};
}

//==============================================================================
void StepSequencerEditor::invalidateContent (int step)
{
    // Only one pending step can be tracked: a whole-image request, or a second different step
    // before the next paint, turns into a full redraw. Editing step 2 and then step 5 before a
    // paint redraws everything.
    if (step < 0 || (m_staleStep >= 0 && m_staleStep != step))
        m_contentStale = true;
    else if (! m_contentStale)
        m_staleStep = step;
}

void StepSequencerEditor::edited (const juce::String& line, int step)
{
    // The image is marked stale before the repaint so the next paint picks up the edit; the owner
    // hears of it last, once the editor's own state is current.
    invalidateContent (step);
    post (line);

    if (step >= 0)
        repaint (getStepBounds (step));
    else
        repaint();

    if (m_owner != nullptr)
        m_owner->stepSequencerChanged();
}

void StepSequencerEditor::turnStepType (int index, int delta)
{
    const auto& names = StepPattern::getStepTypeNames();
    // An unknown current type gives -1 from indexOf and is treated as the first name before
    // stepping by delta and passing the result through wrapIndex with the list size.
    const int current = names.indexOf (StepPattern::getStepType (m_pattern, index));
    chooseStepType (index, names[wrapIndex (juce::jmax (0, current) + delta, names.size())]);
}

void StepSequencerEditor::chooseStepType (int index, const juce::String& typeName)
{
    // An out-of-range index or a name not in the type list is rejected, so menu results and wheel
    // turns can't write an invalid type.
    if (index < 0 || index >= m_pattern.getStepCount() || ! StepPattern::getStepTypeNames().contains (typeName))
        return;

    StepPattern::setStepType (m_pattern, index, typeName);
    edited ("Step " + juce::String (index + 1) + " Type : " + StepPattern::getStepTypeLabel (typeName), index);
}

void StepSequencerEditor::chooseStepLevel (int index, double level)
{
    // Only sounding steps have a level to set, and a NaN level is dropped.
    if (! StepPattern::isSoundingType (StepPattern::getStepType (m_pattern, index)) || std::isnan (level))
        return;

    StepPattern::setStepLevel (m_pattern, index, level);
    edited ("Step " + juce::String (index + 1) + " Level : " + levelText (StepPattern::getStepLevel (m_pattern, index)), index);
}

void StepSequencerEditor::chooseStepNoteOrder (int index, const juce::String& noteOrder)
{
    if (index < 0 || index >= m_pattern.getStepCount() || ! StepPattern::getNoteOrderNames().contains (noteOrder))
        return;

    StepPattern::setStepNoteOrder (m_pattern, index, noteOrder);
    edited ("Step " + juce::String (index + 1) + " Note Order : " + StepPattern::getNoteOrderLabel (noteOrder), index);
}

void StepSequencerEditor::chooseStepCount (int count)
{
    StepPattern::setStepCount (m_pattern, count);

    // A hover on a step that no longer exists is cleared, so paint won't draw a removed cell; the
    // posted count is read back from the pattern after setting.
    if (m_hover.part == Part::step && m_hover.step >= m_pattern.getStepCount())
        m_hover = {};

    edited ("Step Count : " + juce::String (m_pattern.getStepCount()), -1);
}

void StepSequencerEditor::turnStepLength (int delta)
{
    const auto& names = StepPattern::getStepLengthNames();
    const int current = names.indexOf (StepPattern::getStepLengthName (m_pattern.getStepLength()));
    chooseStepLength (names[wrapIndex (juce::jmax (0, current) + delta, names.size())]);
}

void StepSequencerEditor::chooseStepLength (const juce::String& name)
{
    // A name that yields no positive length is rejected, and the pattern stays as it was.
    if (StepPattern::getStepLengthOfName (name) <= 0.0)
        return;

    StepPattern::setStepLengthName (m_pattern, name);
    edited ("Step Length : " + name, -1);
}

//==============================================================================
juce::PopupMenu StepSequencerEditor::createStepTypeMenu (int index) const
{
    juce::PopupMenu menu;
    const auto current = StepPattern::getStepType (m_pattern, index);
    const auto& names = StepPattern::getStepTypeNames();

    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, StepPattern::getStepTypeLabel (names[i]), true, names[i] == current);

    return menu;
}

juce::PopupMenu StepSequencerEditor::createNoteOrderMenu (int index) const
{
    juce::PopupMenu menu;
    const auto current = StepPattern::getStepNoteOrder (m_pattern, index);
    const auto& names = StepPattern::getNoteOrderNames();

    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, StepPattern::getNoteOrderLabel (names[i]), true, names[i] == current);

    return menu;
}

juce::PopupMenu StepSequencerEditor::createStepCountMenu() const
{
    juce::PopupMenu menu;

    // Here the identifier is the count itself, and applyStepCountMenuResult accepts only results
    // within the minimum and maximum counts.
    for (int count = StepPattern::minStepCount; count <= StepPattern::maxStepCount; ++count)
        menu.addItem (count, juce::String (count), true, count == m_pattern.getStepCount());

    return menu;
}

juce::PopupMenu StepSequencerEditor::createStepLengthMenu() const
{
    juce::PopupMenu menu;
    const auto current = StepPattern::getStepLengthName (m_pattern.getStepLength());
    const auto& names = StepPattern::getStepLengthNames();

    for (int i = 0; i < names.size(); ++i)
        menu.addItem (i + 1, names[i], true, names[i] == current);

    return menu;
}

void StepSequencerEditor::applyStepTypeMenuResult (int index, int result)
{
    if (result > 0 && result <= StepPattern::getStepTypeNames().size())
        chooseStepType (index, StepPattern::getStepTypeNames()[result - 1]);
}

void StepSequencerEditor::applyNoteOrderMenuResult (int index, int result)
{
    if (result > 0 && result <= StepPattern::getNoteOrderNames().size())
        chooseStepNoteOrder (index, StepPattern::getNoteOrderNames()[result - 1]);
}

void StepSequencerEditor::applyStepCountMenuResult (int result)
{
    if (result >= StepPattern::minStepCount && result <= StepPattern::maxStepCount)
        chooseStepCount (result);
}

void StepSequencerEditor::applyStepLengthMenuResult (int result)
{
    if (result > 0 && result <= StepPattern::getStepLengthNames().size())
        chooseStepLength (StepPattern::getStepLengthNames()[result - 1]);
}

void StepSequencerEditor::showMenu (juce::PopupMenu menu, std::function<void (int)> apply)
{
    // Without a menu shower no menu opens and apply is never called.
    if (m_menuShower)
        m_menuShower (std::move (menu), std::move (apply));
}

juce::String StepSequencerEditor::describeStep (int index) const
{
    if (index < 0 || index >= m_pattern.getStepCount())
        return {};

    const auto type = StepPattern::getStepType (m_pattern, index);
    // For example "Step 3 : " and the type label, followed for a sounding step by "  Level : 80
    // Note Order : " and the note-order label.
    auto line = "Step " + juce::String (index + 1) + " : " + StepPattern::getStepTypeLabel (type);

    if (StepPattern::isSoundingType (type))
        line << "  Level : " << levelText (StepPattern::getStepLevel (m_pattern, index)) << "  Note Order : "
             << StepPattern::getNoteOrderLabel (StepPattern::getStepNoteOrder (m_pattern, index));

    return line;
}

//==============================================================================
void StepSequencerEditor::sequenceStarted()
{
    const auto previous = m_playingStep;
    // The count and length are captured at start, so edits made during playback don't move the
    // highlight mapping until the next start.
    m_playingStepCount = m_pattern.getStepCount();
    m_playingStepLength = m_pattern.getStepLength();
    m_playingStep = 0;

    // Clears the old highlight and draws the new one at step 0; a previous value of -1 gives an
    // empty area.
    repaint (getStepBounds (previous));
    repaint (getStepBounds (0));
    startTimer (followIntervalMs);
}

void StepSequencerEditor::sequenceStopped()
{
    stopTimer();

    if (m_playingStep >= 0)
        repaint (getStepBounds (m_playingStep));

    m_playingStep = -1;
}

void StepSequencerEditor::followPlayback()
{
    auto* target = m_owner != nullptr ? m_owner->getTargetMidiMessageManager() : nullptr;

    // Following stops when there is no owner or target manager, the owner is not playing the
    // pattern, or the sequencer is not running.
    if (target == nullptr || ! m_owner->isPlayingPattern() || ! target->getSequencer().isRunning())
    {
        sequenceStopped();
        return;
    }

    const auto loopLength = m_playingStepLength * m_playingStepCount;

    // The negated comparison also catches a NaN loop length, and a zero length would otherwise
    // make the division below meaningless.
    if (! (loopLength > 0.0))
        return;

    // Steps of 0.25 quarter notes and 8 steps give a 2.0 loop; position 5.3 folds to 1.3, and 1.3
    // / 0.25 = 5.2 gives step 5. The clamp keeps rounding at the loop end inside the steps.
    const auto position = std::fmod (juce::jmax (0.0, target->getSequencer().getPlayPositionQnFromAnyThread()), loopLength);
    const int step = juce::jlimit (0, m_playingStepCount - 1, (int) (position / m_playingStepLength));

    // Repaints happen only when the step changes, not on every follow.
    if (step == m_playingStep)
        return;

    repaint (getStepBounds (m_playingStep));
    m_playingStep = step;
    repaint (getStepBounds (m_playingStep));
}

void StepSequencerEditor::patternReplaced()
{
    // Hover and press are cleared because their step indices may not exist in the new pattern.
    m_hover = {};
    m_pressed = {};
    invalidateContent (-1);
    repaint();
}

bool StepSequencerEditor::isImageOutOfDate() const noexcept
{
    // A language change counts as out of date because the labels in the image depend on the
    // language.
    return m_contentStale || m_staleStep >= 0 || m_imageLanguage != Define_ChordName::m_laguageMode;
}

//==============================================================================
void StepSequencerEditor::resized()
{
    // The cached faces are dropped with the old size. The new image starts uncleared, which is
    // fine because the full redraw that follows fills it all.
    m_faces.clear();
    m_content = getWidth() > 0 && getHeight() > 0 ? juce::Image (juce::Image::RGB, getWidth(), getHeight(), false) : juce::Image();
    invalidateContent (-1);
}

const juce::Image& StepSequencerEditor::faceFor (const juce::String& typeName, int width, int height)
{
    const auto colour = faceColourOf (typeName);
    // Faces are shared by colour and size, so equal cells of the same kind paint one cached image.
    const auto key = colour.toString() + "_" + juce::String (width) + "x" + juce::String (height);
    auto& face = m_faces[key];

    if (face.isNull())
    {
        // Cleared: the face's gradient is not opaque everywhere, and what shows through must not be
        // whatever the memory held before.
        face = juce::Image (juce::Image::RGB, juce::jmax (1, width), juce::jmax (1, height), true);
        juce::Graphics g (face);
        paintFace (g, face.getBounds(), colour);
    }

    return face;
}

void StepSequencerEditor::visibilityChanged()
{
    // Shown or hidden: the step mode changed.
    if (m_owner != nullptr)
        m_owner->stepSequencerChanged();
}

void StepSequencerEditor::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The language is checked at paint time so labels follow a language switch without a
    // notification.
    if (m_imageLanguage != Define_ChordName::m_laguageMode)
    {
        m_imageLanguage = Define_ChordName::m_laguageMode;
        invalidateContent (-1);
    }

    // The image is null only while the component has no area.
    if (m_content.isNull())
        return;

    if (m_contentStale)
    {
        juce::Graphics content (m_content);
        paintContent (content);
    }
    else if (m_staleStep >= 0)
    {
        juce::Graphics content (m_content);
        // A single stale step is redrawn inside its own bounds: the background first, then the
        // step without hover or playing marks.
        content.reduceClipRegion (getStepBounds (m_staleStep));
        content.fillAll (RYBColorHelper::m_Dark_B_Col.colour);
        paintStep (content, m_staleStep, false, false);
    }

    // Both stale flags are reset only after the image has been brought up to date.
    m_contentStale = false;
    m_staleStep = -1;
    g.drawImageAt (m_content, 0, 0);

    // Hover and playback marks are drawn on top of the image rather than into it, so moving them
    // never needs the cache rebuilt; a hovered playing step is drawn once, by the playing branch.
    if (m_hover.part == Part::step && m_hover.step != m_playingStep)
        paintStep (g, m_hover.step, true, false);

    if (m_playingStep >= 0 && m_playingStep < m_pattern.getStepCount())
        paintStep (g, m_playingStep, m_hover.part == Part::step && m_hover.step == m_playingStep, true);

    if (m_hover.part == Part::stepCount || m_hover.part == Part::stepLength)
    {
        g.setColour (juce::Colours::black);
        g.drawRect (m_hover.part == Part::stepCount ? getStepCountBounds() : getStepLengthBounds(), 2);
    }
}

void StepSequencerEditor::paintContent (juce::Graphics& g)
{
    g.fillAll (RYBColorHelper::m_Dark_B_Col.colour);
    paintHeader (g);

    for (int i = 0; i < m_pattern.getStepCount(); ++i)
        paintStep (g, i, false, false);
}

void StepSequencerEditor::paintHeader (juce::Graphics& g)
{
    const auto countBounds = getStepCountBounds();
    const auto lengthBounds = getStepLengthBounds();
    const int h = countBounds.getHeight();
    // The header text is 0.62 of the header height.
    const auto& font = fontOfSize ((int) (h * 0.62f));

    const auto paintControl = [&g, &font] (juce::Rectangle<int> area, const juce::String& text) {
        if (area.isEmpty())
            return;

        paintFace (g, area, RYBColorHelper::m_white_A_Col.colour);
        g.setFont (font);
        g.setColour (juce::Colours::black);
        g.drawFittedText (text, area.reduced (4, 0), juce::Justification::centred, 1, 0.6f);
    };

    paintControl (countBounds, "Steps : " + juce::String (m_pattern.getStepCount()));
    paintControl (lengthBounds, "Length : " + StepPattern::getStepLengthName (m_pattern.getStepLength()));

    // The title fills what is left right of the length control, and is drawn only when that is
    // wider than 40 pixels.
    const auto title = juce::Rectangle<int> (lengthBounds.getRight() + 8, 0, getWidth() - lengthBounds.getRight() - 12, h);

    if (title.getWidth() > 40)
    {
        g.setFont (font);
        g.setColour (RYBColorHelper::m_white_B_Col.colour);
        g.drawFittedText ("Step Sequencer", title, juce::Justification::centredRight, 1, 0.8f);
    }
}

void StepSequencerEditor::paintStep (juce::Graphics& g, int index, bool hovered, bool playing)
{
    // The 1 and 2 pixel insets leave gaps between cells that show the background.
    const auto cell = getStepBounds (index).reduced (1, 2);

    if (cell.getWidth() < 2 || cell.getHeight() < 2)
        return;

    const auto type = StepPattern::getStepType (m_pattern, index);
    const bool sounding = StepPattern::isSoundingType (type);
    g.drawImageAt (faceFor (type, cell.getWidth(), cell.getHeight()), cell.getX(), cell.getY());

    const auto level = getLevelArea (index);
    // The height of the upper band, at least 1 pixel, sizes all the step's fonts.
    const int band = juce::jmax (1, level.getY() - cell.getY());
    const auto labelArea = cell.withHeight (band).reduced (2, 0);
    const auto orderArea = cell.withTop (level.getBottom()).reduced (2, 0);

    // Steps that start a beat carry their number in black, the others in grey.
    const auto start = index * m_pattern.getStepLength();
    // Starts are measured in step lengths, with a small tolerance against rounding: for 0.25, step
    // index 4 starts at 1.0 and is on a beat, index 5 at 1.25 is not.
    const bool onBeat = std::abs (start - std::round (start)) < 1.0e-9;
    const auto& smallFont = fontOfSize ((int) (band * 0.55f));
    g.setFont (smallFont);
    g.setColour (onBeat ? juce::Colours::black : juce::Colours::black.withAlpha (0.35f));
    g.drawText (juce::String (index + 1), level.withHeight (juce::jmin (level.getHeight(), band)).withWidth (band * 2),
                juce::Justification::topLeft, false);

    if (sounding)
    {
        const auto value = StepPattern::getStepLevel (m_pattern, index);
        // The bar grows from the bottom: level 0.5 in an 80 pixel area trims 40 pixels from the
        // top.
        const int barHeight = juce::roundToInt (value * level.getHeight());
        const auto bar = level.reduced (juce::jmax (2, level.getWidth() / 5), 0).withTrimmedTop (level.getHeight() - barHeight);
        g.setColour (RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour);
        g.fillRect (bar);
        g.setColour (RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour.darker (0.5f));
        g.drawRect (bar, 1);
    }
    else if (type == STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME::STEP_VARIATION_NOTE_CONTINUE)
    {
        // A tie: the sound of the step before goes on.
        const float y = (float) level.getCentreY();
        const juce::Line<float> line ((float) cell.getX(), y, (float) level.getRight() - 2.0f, y);
        g.setColour (RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour.darker (0.3f));
        g.drawArrow (line, juce::jmax (2.0f, (float) band / 6.0f), (float) band / 2.0f, (float) band / 2.0f);
    }
    else
    {
        // A rest: a short bar as in notation.
        const int w = juce::jmax (4, level.getWidth() / 3);
        const int h = juce::jmax (2, band / 4);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (level.getCentreX() - w / 2, level.getCentreY() - h / 2, w, h);
    }

    g.setFont (fontOfSize ((int) (band * 0.8f)));
    g.setColour (hovered ? juce::Colours::red : juce::Colours::black);
    g.drawFittedText (StepPattern::getStepTypeLabel (type), labelArea, juce::Justification::centred, 1, 0.5f);

    const auto noteOrder = StepPattern::getStepNoteOrder (m_pattern, index);

    // The note order is labelled only for a sounding step whose order differs from
    // STEP_VARIATION_NOTE_Depend.
    if (sounding && noteOrder != STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME::STEP_VARIATION_NOTE_Depend)
    {
        g.setFont (fontOfSize ((int) (band * 0.7f)));
        g.setColour (RYBColorHelper::m_NuboCHord_PitchColor_ChordRoot.colour);
        g.drawFittedText (StepPattern::getNoteOrderLabel (noteOrder), orderArea, juce::Justification::centred, 1, 0.5f);
    }

    if (playing)
    {
        // The playing mark takes the place of the hover outline on the same cell.
        g.setColour (juce::Colours::lime.withAlpha (0.25f));
        g.fillRect (cell);
        g.setColour (juce::Colours::lime);
        g.drawRect (cell, 3);
    }
    else if (hovered)
    {
        g.setColour (juce::Colours::black);
        g.drawRect (cell, 2);
    }
}

//==============================================================================
void StepSequencerEditor::repaintTarget (const Target& target)
{
    switch (target.part)
    {
        case Part::stepCount:
            repaint (getStepCountBounds());
            break;
        case Part::stepLength:
            repaint (getStepLengthBounds());
            break;
        case Part::step:
            repaint (getStepBounds (target.step));
            break;
        case Part::none:
        default:
            break;
    }
}

void StepSequencerEditor::setHover (const Target& target)
{
    // The same target again does nothing, so mouse moves within one cell don't repost its
    // description.
    if (target == m_hover)
        return;

    repaintTarget (m_hover);
    m_hover = target;
    repaintTarget (m_hover);

    switch (target.part)
    {
        case Part::stepCount:
            post ("Step Count : " + juce::String (m_pattern.getStepCount()));
            break;
        case Part::stepLength:
            post ("Step Length : " + StepPattern::getStepLengthName (m_pattern.getStepLength()));
            break;
        case Part::step:
            post (describeStep (target.step));
            break;
        case Part::none:
        default:
            break;
    }
}

void StepSequencerEditor::mouseEnter (const juce::MouseEvent& e)
{
    if (! anyMouseButtonHeldNow())
        setHover (findTargetAt (e.getPosition()));
}

void StepSequencerEditor::mouseMove (const juce::MouseEvent& e)
{
    setHover (findTargetAt (e.getPosition()));
}

void StepSequencerEditor::mouseExit (const juce::MouseEvent&)
{
    // Leaving only clears the hover mark; nothing is posted.
    repaintTarget (m_hover);
    m_hover = {};
}

void StepSequencerEditor::mouseDown (const juce::MouseEvent& e)
{
    m_pressed = findTargetAt (e.getMouseDownPosition());
    m_dragged = false;
    // The level and count at the press are the origins that mouseDrag measures from.
    m_levelAtPress = StepPattern::getStepLevel (m_pattern, m_pressed.step);
    m_countAtPress = m_pattern.getStepCount();

    // A right-click acts at once on mouse-down; left-click menus wait for mouse-up so a drag can
    // cancel them.
    if (! e.mods.isPopupMenu())
        return;

    // A right-click: the note orders of a sounding step.
    const auto pressed = m_pressed;

    if (pressed.part == Part::step && StepPattern::isSoundingType (StepPattern::getStepType (m_pattern, pressed.step)))
        showMenu (createNoteOrderMenu (pressed.step), [this, pressed] (int result) { applyNoteOrderMenuResult (pressed.step, result); });
}

void StepSequencerEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    const auto offset = e.getPosition() - e.getMouseDownPosition();

    // Movement within 3 pixels on both axes is still a click; once that is exceeded the press
    // stays a drag until mouse-up.
    if (! m_dragged && std::abs (offset.x) <= clickSlop && std::abs (offset.y) <= clickSlop)
        return;

    m_dragged = true;

    if (m_pressed.part == Part::step)
    {
        // Dragging up raises the level, one full range per level-area height (at least 16 pixels):
        // level 0.5, an 80 pixel range and a 20 pixel drag up give 0.75. Changes under 0.005 are
        // skipped.
        const int range = juce::jmax (16, getLevelArea (m_pressed.step).getHeight());
        const double level = juce::jlimit (0.0, 1.0, m_levelAtPress - (double) offset.y / (double) range);

        if (std::abs (level - StepPattern::getStepLevel (m_pattern, m_pressed.step)) >= 0.005)
            chooseStepLevel (m_pressed.step, level);
    }
    else if (m_pressed.part == Part::stepCount)
    {
        // Dragging up adds one step per countDragPixels pixels from the press, truncated toward
        // zero and kept within the allowed counts.
        const int count = juce::jlimit (StepPattern::minStepCount, StepPattern::maxStepCount, m_countAtPress - offset.y / countDragPixels);

        if (count != m_pattern.getStepCount())
            chooseStepCount (count);
    }
}

void StepSequencerEditor::mouseUp (const juce::MouseEvent& e)
{
    const auto pressed = m_pressed;
    m_pressed = {};

    // A menu opens only for a plain click: no drag, no right button, and the release over the same
    // target as the press.
    if (m_dragged || e.mods.isPopupMenu() || pressed != findTargetAt (e.getPosition()))
        return;

    switch (pressed.part)
    {
        case Part::step:
            showMenu (createStepTypeMenu (pressed.step), [this, pressed] (int result) { applyStepTypeMenuResult (pressed.step, result); });
            break;
        case Part::stepCount:
            showMenu (createStepCountMenu(), [this] (int result) { applyStepCountMenuResult (result); });
            break;
        case Part::stepLength:
            showMenu (createStepLengthMenu(), [this] (int result) { applyStepLengthMenuResult (result); });
            break;
        case Part::none:
        default:
            break;
    }
}

void StepSequencerEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only the direction of a turn counts, one step per event, and turns are ignored while a
    // button is held.
    if (anyMouseButtonHeldNow() || wheel.deltaY == 0.0f)
        return;

    const int delta = wheel.deltaY > 0.0f ? 1 : -1;
    const auto target = findTargetAt (e.getPosition());

    switch (target.part)
    {
        case Part::step:
            turnStepType (target.step, delta);
            break;
        case Part::stepCount:
            chooseStepCount (m_pattern.getStepCount() + delta);
            break;
        case Part::stepLength:
            turnStepLength (delta);
            break;
        case Part::none:
        default:
            break;
    }
}

} // namespace nubo
