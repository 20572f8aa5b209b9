/*
 * Builds the circle-of-fifths chord panel and lays it out. The panel holds three triad chord
 * buttons, the wheel, a step sequencer editor and the piano roll, and the layout runner sizes them
 * all through layoutCircleOfFifth. The plate behind the wheel lives in m_backdrop, an off-screen
 * image whose paint function is paintBackdrop. Layout sizes and places that image, and paint only
 * draws it. The panel listens to its own chord state through ChordStateReactions and adds a wheel
 * turn and a repaint around the shared main-key reaction.
 */
#include "panels/NuboChordComponent_CircleOfFifth.h"

#include "panels/ChordBlock.h"
#include "panels/ChordButton.h"
#include "panels/CircleOfFifthWheel.h"
#include "panels/StepSequencerEditor.h"
#include "theory/Define_ChordName.h"
#include "widgets/Figures.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

#include <cmath>

namespace nubo
{

NuboChordComponent_CircleOfFifth::NuboChordComponent_CircleOfFifth (MidiMessageManager* scheduler, int visibleEntries)
    : NuboChordComponent_Base (scheduler, visibleEntries)
    , ChordStateReactions (static_cast<NuboChordComponent_Base&> (*this))
{
    // Starting state for the plate and its texture; layoutCircleOfFifth later resizes both to the
    // wheel area and recolours the texture.
    m_backdrop.setColor (juce::Colours::black, true);
    m_texture.setImageSize (256, 256, true);
    m_texture.setColor (juce::Colours::black, true);
    m_texture.setRadiusSize (20, false);

    // All three chord buttons get the same triad name list and the panel's visible entry count.
    const auto triads = Define_ChordName::get3rdChordNameList();
    m_chordButtonA = std::make_unique<_nuboChord_ChordButton> (this, triads, visibleEntries);
    m_chordButtonB = std::make_unique<_nuboChord_ChordButton> (this, triads, visibleEntries);
    m_chordButtonC = std::make_unique<_nuboChord_ChordButton> (this, triads, visibleEntries);

    m_circleOfFifth = std::make_unique<_nuboChord_CircleOfFifth> (this);
    // makeStyle (0) yields a callable, which is applied at once to the wheel.
    _nuboChord_CircleOfFifth::_nuboChord_CircleOfFifth_Style::makeStyle (0) (m_circleOfFifth.get());
    m_circleOfFifth->setScaleToFit (true);

    addAndMakeVisible (*m_circleOfFifth);

    for (auto* button : { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get() })
        addAndMakeVisible (*button);

    _setStepSequencerComp (std::make_unique<StepSequencerEditor> (this));
    // Routes the panel's own chord changes to its ChordStateReactions base; the destructor removes
    // the registration.
    addListner (this);

    // The plate is painted by paintBackdrop at the image's own size, not the component's.
    m_backdrop.setImagePaintFunk ([this] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintBackdrop (g, image->getImageWidth(), image->getImageHeight());
    });
    m_layoutRunner.primaryCallback = [this] { layoutCircleOfFifth(); };
}

NuboChordComponent_CircleOfFifth::~NuboChordComponent_CircleOfFifth()
{
    removeListener (this);
    m_layoutRunner.primaryCallback = nullptr;
}

//==============================================================================
void NuboChordComponent_CircleOfFifth::layoutCircleOfFifth()
{
    // The JUCE message-manager lock is held for the whole layout, because the layout sets
    // component bounds and visible entry counts.
    const juce::MessageManagerLock mml;

    const int W = getWidth(), H = getHeight();
    const auto* stepSequencer = _getStepSequencerComp();
    // When the step sequencer shows, six entries are visible instead of seven, and the bottom
    // strip grows (k is 0.95 instead of 0.7).
    const bool stepMode = stepSequencer != nullptr && stepSequencer->isVisible();
    const int count = stepMode ? 6 : 7;
    setVisibleEntryCount (count);

    _nuboChord_ChordButton* buttons[] = { m_chordButtonA.get(), m_chordButtonB.get(), m_chordButtonC.get() };

    for (auto* button : buttons)
        if (button != nullptr)
            button->setVisibleNum (count, true, true);

    // S is the height of the bottom strip, k times the golden d6 step of H, and CH is what remains
    // for the chord buttons, rounded up. If goldenD6 gave 200 for H 600, then S is 140 and CH is
    // 460.
    const double k = stepMode ? 0.95 : 0.7;
    const int d6 = ChordBlock::goldenD6 (H);
    const double S = k * d6;
    const int CH = juce::jmin ((int) std::ceil ((double) H - S), H);

    // The chord buttons take three quarters of the width; the left column the rest.
    const int f = juce::jmin ((int) ((float) W - 0.25f * (float) W), W);
    // D, the left column, takes the remainder after f is truncated. For W 801, f is 600, D is 201
    // and third is 200; the last button spans W - x, so rounding leaves no gap at the right edge.
    const int D = W - f;
    const int third = f / 3;
    const int x = juce::jmin (D + 2 * third, W);
    const juce::Rectangle<int> chordBounds[] = { { D, 0, third, CH }, { D + third, 0, third, CH }, { x, 0, W - x, CH } };

    for (int i = 0; i < 3; ++i)
        if (buttons[i] != nullptr)
            buttons[i]->setBounds (chordBounds[i]);

    // The panel mark always uses the 0.7 factor, so its size does not change when the step
    // sequencer shows or hides.
    const int Q = W / 4;
    const int CH7 = juce::jmin ((int) std::ceil ((double) H - 0.7 * d6), H);
    getPanelMark().setImageSize (Q / 8, CH7 / 24, true);

    // T is the height that layoutSettings returns for the settings block in the left column; the
    // wheel area starts below it.
    const int T = ChordBlock::layoutSettings (*this, D, CH, count);

    // The keyboard and the step sequencer editor get the same bottom strip of height S.
    const int B = juce::jmin ((int) S, H);

    if (auto* keyboard = _getPitchNameButton())
        keyboard->setBounds (0, H - B, W, B);

    if (auto* editor = _getStepSequencerComp())
        editor->setBounds (0, H - B, W, B);

    // The plate area is the left column below the settings block, inset by 1 pixel; the wheel is
    // inset by 6 pixels. Both are clamped to non-negative sizes, and both share a centre.
    const juce::Rectangle<int> area (1, T + 1, juce::jmax (D - 2, 0), juce::jmax (CH - T - 2, 0));

    if (m_circleOfFifth != nullptr)
        m_circleOfFifth->setBounds (6, T + 6, juce::jmax (D - 12, 0), juce::jmax (CH - T - 12, 0));

    // This is compared before m_wheelArea is overwritten, and only a moved corner resets the
    // translation.
    const bool cornerMoved = area.getPosition() != m_wheelArea.getPosition();
    m_wheelArea = area;

    m_backdrop.setImageSize (area, true);

    if (cornerMoved)
        m_backdrop.setTranslate ((float) area.getX(), (float) area.getY());

    // A colour change alone never repaints the texture; a pending redraw is kept.
    m_texture.setColor (GRAPHICS_DRAW::scaledChannels (juce::Colours::white, 0.8333333f), m_texture.isRedrawNeeded());
    m_texture.setImageSize (area, true);
}

//==============================================================================
void NuboChordComponent_CircleOfFifth::paint (juce::Graphics& g)
{
    // Skips all drawing when the clip misses the component entirely.
    if (! g.getClipBounds().intersects (getLocalBounds()))
        return;

    m_backdrop.drawTextureTo (g, 0, 0, false);
}

void NuboChordComponent_CircleOfFifth::paintBackdrop (juce::Graphics& g, int w, int h)
{
    using GRAPHICS_DRAW::scaledChannels;
    using GRAPHICS_DRAW::towardWhite;

    // A light frame around the plate.
    g.setColour (RYBColorHelper::m_white_A_Col.colour);
    // The frame is filled from 1 pixel in, and the plate covers it from 2 pixels in, which leaves
    // a 1-pixel rim.
    g.fillRect (1, 1, juce::jmax (w - 2, 0), juce::jmax (h - 2, 0));

    const juce::Rectangle<float> plateBounds (2.0f, 2.0f, (float) juce::jmax (w - 4, 0), (float) juce::jmax (h - 4, 0));
    juce::Path plate;
    plate.addRectangle (plateBounds);

    // The plate: a dark vertical gradient.
    const auto dark = scaledChannels (RYBColorHelper::m_Dark_B_Col.colour, 0.9090909f);
    // The top stop is the dark colour moved toward white; the bottom stop is the dark colour
    // scaled again by the same factor.
    g.setGradientFill (juce::ColourGradient (towardWhite (dark, 0.8333333f), 0.0f, plateBounds.getY(), scaledChannels (dark, 0.9090909f),
                                             0.0f, plateBounds.getBottom(), false));
    g.fillPath (plate);

    // Highlight just inside the top edge, then the outline.
    const float ph = plateBounds.getHeight();

    // Guards the division by ph, so a zero-height plate gets no highlight.
    if (ph > 0.0f)
    {
        // Shifts the outline down 1 pixel and shrinks its height about the centre by 1.6 pixels,
        // so the stroke falls just inside the top edge.
        const auto highlight = juce::AffineTransform::translation (0.0f, 1.0f)
                                   .scaled (1.0f, (ph - 1.6f) / ph, plateBounds.getCentreX(), plateBounds.getCentreY());
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
        g.strokePath (plate, juce::PathStrokeType (1.0f), highlight);
    }

    // The outline runs from nearly black at the top to black at the bottom.
    g.setGradientFill (juce::ColourGradient (towardWhite (juce::Colours::black, 0.9090909f), 0.0f, plateBounds.getY(), juce::Colours::black,
                                             0.0f, plateBounds.getBottom(), false));
    g.strokePath (plate, juce::PathStrokeType (1.0f));

    // The texture is as large as the plate image; it is placed at the image's origin so that it
    // covers the whole plate.
    const auto drawTexture = [this, &g] { m_texture.drawTextureTo (g, m_texture.getTileWidth() / 2, m_texture.getTileHeight() / 2, false); };

    {
        // The clip and opacity are scoped, so the texture shows at 30% only over the plate and the
        // graphics state is then restored.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (plateBounds.getSmallestIntegerContainer());
        g.setOpacity (0.3f);
        drawTexture();
    }

    // The disc behind the wheel, stretched as the wheel is.
    const auto* wheel = _getCircleOfFifthButton();
    // With no wheel, or with a zero radius, no disc is drawn, so rw is never used as a zero
    // divisor below.
    const float rw = wheel != nullptr ? wheel->getOuterRadius() : 0.0f;

    if (rw > 0.0f)
    {
        const float cx = (float) (w / 2), cy = (float) (h / 2);
        juce::Path disc;
        // The circle is 2 pixels wider than the wheel's outer radius and is then stretched by the
        // wheel's width and height over its diameter. For rw 100 and a 300 × 200 wheel, it scales
        // by 1.5 across and 1.0 down.
        disc.addEllipse (cx - (rw + 2.0f), cy - (rw + 2.0f), 2.0f * (rw + 2.0f), 2.0f * (rw + 2.0f));
        disc.applyTransform (juce::AffineTransform::scale ((float) wheel->getWidth() / (2.0f * rw), (float) wheel->getHeight() / (2.0f * rw), cx, cy));

        g.setColour (scaledChannels (RYBColorHelper::m_white_B_Col.colour, 0.8333333f));
        g.fillPath (disc);

        const juce::Graphics::ScopedSaveState saved (g);
        // The texture is drawn again at 60%, clipped to the disc.
        g.reduceClipRegion (disc);
        g.setOpacity (0.6f);
        drawTexture();
    }

    // Four dots in each corner.
    g.setColour (juce::Colours::white);
    // Dots are 2 × 2 pixels unless the image is smaller than that.
    const int dotW = juce::jmin (w, 2), dotH = juce::jmin (h, 2);

    // The far-edge offsets of 12 and 16 put the 2-pixel dots 10 and 14 pixels in, mirroring the
    // near edges.
    for (const int x : { 10, 14, w - 12, w - 16 })
        for (const int y : { 10, 14, h - 12, h - 16 })
            g.fillRect (x, y, dotW, dotH);
}

//==============================================================================
void NuboChordComponent_CircleOfFifth::beforeChordReaction (Change change)
{
    // Uses the panel's main root key pitch name to set the wheel's start index.
    if (change == Change::mainKey && m_circleOfFifth != nullptr)
        m_circleOfFifth->setCurrentStartIndexFromButtonName (getMainRootKeyPitchStr(), true);
}

void NuboChordComponent_CircleOfFifth::afterChordReaction (Change change)
{
    if (change == Change::mainKey && m_circleOfFifth != nullptr)
        m_circleOfFifth->repaint();
}

} // namespace nubo
