#include "widgets/DrawableImage_Bass.h"

#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using nubo::test::differingPixels;

using nubo::DrawabaleImage_MatrixAffine_Base;
using nubo::DrawableImage_FunctionalImage;

/** Turns the draw shortcuts (the resampled copies among them) on or off for one scope. */
struct ScopedScaledCopies
{
    explicit ScopedScaledCopies (bool enabled)
        : previous (DrawabaleImage_MatrixAffine_Base::areDrawShortcutsEnabled())
    {
        DrawabaleImage_MatrixAffine_Base::setDrawShortcutsEnabled (enabled);
    }
    ~ScopedScaledCopies() { DrawabaleImage_MatrixAffine_Base::setDrawShortcutsEnabled (previous); }

    const bool previous;
};

/** A 256 × 256 face like a chord button's: a diagonal gradient, a half-transparent disc and a
    thin outline, so that any shift of the resampling grid changes pixels. */
void paintFace (juce::Graphics& g, DrawableImage_FunctionalImage* self)
{
    const auto bounds = self->getImage()->getBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (self->getColor(), 0.0f, 0.0f, juce::Colours::darkblue, bounds.getRight(), bounds.getBottom(), false));
    g.fillRect (bounds.reduced (3.0f));
    g.setColour (juce::Colours::orange.withAlpha (0.6f));
    g.fillEllipse (bounds.reduced (40.0f, 70.0f));
    g.setColour (juce::Colours::black);
    g.drawRect (bounds.reduced (10.0f), 1.5f);
}

struct Face
{
    DrawableImage_FunctionalImage image { 256, 256, juce::Image::ARGB };

    Face()
    {
        image.setColor (juce::Colours::lightyellow, true);
        image.setImagePaintFunk (paintFace);
    }
};

/** A 400 × 300 target on an opaque, uneven backdrop, so that blending shows too. */
juce::Image backdrop()
{
    juce::Image target (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (target);
    g.setGradientFill (juce::ColourGradient (juce::Colours::seagreen, 0.0f, 0.0f, juce::Colours::plum, 400.0f, 0.0f, false));
    g.fillAll();
    return target;
}

using Draw = std::function<void (juce::Graphics&)>;

juce::Image render (const Draw& draw)
{
    auto target = backdrop();
    juce::Graphics g (target);
    draw (g);
    return target;
}

/** What a draw gives with the copies off: today's resampled draw. */
juce::Image renderDirect (const Draw& draw)
{
    ScopedScaledCopies off (false);
    return render (draw);
}

// The copy, painted as a blit, gives the very pixels a resampled draw gives: down- and upscaled,
// at odd positions, under a component origin, and under the clips a cell meets (its own bounds, a
// larger component's, one meeting some of its edges, one cutting it). The renderer resamples run
// by run and the clip's edges shift the runs, so each clip gets a copy of its own. An opacity
// shifts the runs' blending too, so such a draw resamples each time.
TEST (ScaledCopies, BlitGivesTheResampledPicture)
{
    struct Case
    {
        const char* name;
        juce::Point<int> origin; // as a component's position in its parent
        juce::Rectangle<int> area;
        juce::Rectangle<int> clip;
        float opacity;
        int copies;
    };

    const Case cases[] = {
        { "cell at the origin", {}, { 0, 0, 96, 41 }, { 0, 0, 96, 41 }, 1.0f, 1 },
        { "cell far right", { 250, 7 }, { 3, 5, 137, 60 }, { 3, 5, 137, 60 }, 1.0f, 1 },
        { "odd size under an odd origin", { 123, 211 }, { 1, 2, 33, 71 }, { 1, 2, 33, 71 }, 1.0f, 1 },
        { "upscaled", { 17, 3 }, { 0, 0, 300, 280 }, { 0, 0, 300, 280 }, 1.0f, 1 },
        { "wide and flat", { 0, 150 }, { 0, 0, 399, 23 }, { 0, 0, 399, 23 }, 1.0f, 1 },
        { "half opaque (resampled each time)", { 31, 9 }, { 2, 2, 150, 90 }, { 2, 2, 150, 90 }, 0.5f, 0 },
        { "inside a larger clip", { 40, 30 }, { 10, 10, 120, 70 }, { 0, 0, 300, 200 }, 1.0f, 1 },
        { "clip meeting the left and top edges", { 40, 30 }, { 10, 10, 120, 70 }, { 10, 10, 200, 100 }, 1.0f, 1 },
        { "clip meeting the right and bottom edges", { 40, 30 }, { 10, 10, 120, 70 }, { 0, 0, 130, 80 }, 1.0f, 1 },
        { "clip cutting the area", { 40, 30 }, { 10, 10, 120, 70 }, { 50, 30, 200, 100 }, 1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        Face face;
        const Draw draw = [&] (juce::Graphics& g) {
            g.setOrigin (c.origin);
            g.reduceClipRegion (c.clip);
            g.setOpacity (c.opacity);
            face.image.drawTextureToFit (g, c.area, false);
        };

        const auto direct = renderDirect (draw);
        ASSERT_EQ (face.image.getNumTransformedCopies(), 0) << c.name;
        EXPECT_GT (differingPixels (backdrop(), direct), c.area.getWidth() * c.area.getHeight() / 4) << c.name << ": something was drawn";

        EXPECT_EQ (differingPixels (direct, render (draw)), 0) << c.name << ": drawn once";
        EXPECT_EQ (face.image.getNumTransformedCopies(), 0) << c.name << ": a place drawn at once gets no copy yet";
        EXPECT_EQ (differingPixels (direct, render (draw)), 0) << c.name << ": drawn twice";
        EXPECT_EQ (face.image.getNumTransformedCopies(), c.copies) << c.name << ": whether the copy was made";
        EXPECT_EQ (differingPixels (direct, render (draw)), 0) << c.name << ": drawn from the kept copy";
    }
}

// A copy made before a change must not be shown after it: paint, change, paint again, and the
// picture is the new one, pixel for pixel as a direct draw of the changed image.
TEST (ScaledCopies, DroppedWhenTheImageChanges)
{
    struct Case
    {
        const char* name;
        std::function<void (DrawableImage_FunctionalImage&)> change;
        int copiesAfterOneDraw, copiesAfterTwo;
    };

    // A redrawn image drops its copies; a new transform is a new kind of draw, kept beside the old.
    const Case cases[] = {
        { "redrawn in a new colour", [] (DrawableImage_FunctionalImage& i) { i.setColor (juce::Colours::crimson, true); }, 0, 1 },
        { "redrawn by a new painter",
          [] (DrawableImage_FunctionalImage& i) {
              i.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage*) { g.fillAll (juce::Colours::teal); });
          },
          0, 1 },
        { "resized", [] (DrawableImage_FunctionalImage& i) { i.setImageSize (200, 120, true); }, 0, 1 },
        { "translated", [] (DrawableImage_FunctionalImage& i) { i.setTranslate (15.0f, -4.0f); }, 1, 2 },
        { "turned", [] (DrawableImage_FunctionalImage& i) { i.setAngle (0.3f); }, 1, 2 },
    };

    const juce::Rectangle<int> area (20, 10, 120, 70);

    for (const auto& c : cases)
    {
        Face face;
        const Draw draw = [&] (juce::Graphics& g) {
            g.reduceClipRegion (area);
            face.image.drawTextureToFit (g, area, false);
        };
        render (draw);
        const auto before = render (draw);
        ASSERT_EQ (face.image.getNumTransformedCopies(), 1) << c.name;

        c.change (face.image);
        const auto after = render (draw);
        EXPECT_EQ (face.image.getNumTransformedCopies(), c.copiesAfterOneDraw) << c.name;
        const auto again = render (draw);
        EXPECT_EQ (face.image.getNumTransformedCopies(), c.copiesAfterTwo) << c.name;

        const auto direct = renderDirect (draw);
        EXPECT_GT (differingPixels (before, after), 1000) << c.name << ": the change shows";
        EXPECT_EQ (differingPixels (direct, after), 0) << c.name;
        EXPECT_EQ (differingPixels (direct, again), 0) << c.name << ": drawn again";
    }
}

// Where a blit would not give the resampled picture the draw resamples as before and keeps no
// copy: a scaled context (a HiDPI display), a fractional or rotating transform, the fast
// resampling filter, and a fill with the brush.
TEST (ScaledCopies, OtherContextsResampleAsBefore)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&)> setUp;
        bool fillAlphaWithCurrentBrush;
    };

    const Case cases[] = {
        { "scale 2", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); }, false },
        { "scale 1.25", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.25f)); }, false },
        { "half-pixel offset", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); }, false },
        { "quarter turn", [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, 200.0f, 150.0f)); }, false },
        { "low quality", [] (juce::Graphics& g) { g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); }, false },
        { "brush fill", [] (juce::Graphics& g) { g.setColour (juce::Colours::red); }, true },
    };

    for (const auto& c : cases)
    {
        Face face;
        const Draw draw = [&] (juce::Graphics& g) {
            g.setOrigin ({ 13, 7 });
            c.setUp (g);
            face.image.drawTextureToFit (g, { 5, 3, 110, 65 }, c.fillAlphaWithCurrentBrush);
        };

        const auto direct = renderDirect (draw);
        const auto drawn = render (draw);
        EXPECT_EQ (face.image.getNumTransformedCopies(), 0) << c.name;
        EXPECT_EQ (differingPixels (direct, drawn), 0) << c.name;
        EXPECT_GT (differingPixels (backdrop(), drawn), 1000) << c.name << ": something was drawn";
    }
}

// One copy is kept per place an image is drawn at (from its second draw there), up to
// maxScaledCopies, the least recently drawn dropped first; with the shortcuts off they are left alone.
TEST (ScaledCopies, KeepsTheLatestPlaces)
{
    Face face;
    const auto drawAt = [&] (juce::Rectangle<int> area) { // twice, so that the copy is made
        for (int i = 0; i < 2; ++i)
            render ([&] (juce::Graphics& g) { face.image.drawTextureToFit (g, area, false); });
    };
    const auto place = [] (int i) { return juce::Rectangle<int> (i, 3 * i, 20 + i, 10); }; // all sizes differ
    constexpr int max = DrawabaleImage_MatrixAffine_Base::maxScaledCopies;

    std::size_t bytes = 0;
    for (int i = 0; i < max; ++i)
    {
        drawAt (place (i));
        bytes += (std::size_t) place (i).getWidth() * 10 * 4;
    }

    EXPECT_EQ (face.image.getNumTransformedCopies(), max);
    EXPECT_EQ (face.image.getTransformedCopiesBytes(), bytes);

    drawAt (place (0));             // used again: now the newest
    drawAt ({ 200, 100, 150, 10 }); // drops place 1, the least recently drawn
    EXPECT_EQ (face.image.getNumTransformedCopies(), max);
    EXPECT_EQ (face.image.getTransformedCopiesBytes(), bytes - 21 * 10 * 4 + 150 * 10 * 4);

    drawAt (place (0) + juce::Point<int> (1, 0)); // the same size one pixel along is a place of its own
    EXPECT_EQ (face.image.getTransformedCopiesBytes(), bytes - (21 + 22) * 10 * 4 + (150 + 20) * 10 * 4);

    {
        // The count over all images follows a second image's copies, and drops them with it.
        const auto allBefore = DrawabaleImage_MatrixAffine_Base::getTransformedCopiesBytesOfAll();
        {
            Face other;
            for (int i = 0; i < 2; ++i)
                render ([&] (juce::Graphics& g) { other.image.drawTextureToFit (g, { 0, 0, 30, 10 }, false); });
            EXPECT_EQ (DrawabaleImage_MatrixAffine_Base::getTransformedCopiesBytesOfAll(), allBefore + 30 * 10 * 4);
        }
        EXPECT_EQ (DrawabaleImage_MatrixAffine_Base::getTransformedCopiesBytesOfAll(), allBefore);
    }

    {
        ScopedScaledCopies off (false);
        drawAt ({ 0, 200, 40, 20 }); // drawn as before, neither noted nor copied
        EXPECT_EQ (face.image.getNumTransformedCopies(), max);
        EXPECT_EQ (face.image.getTransformedCopiesBytes(), bytes - (21 + 22) * 10 * 4 + (150 + 20) * 10 * 4);
    }
}

} // namespace
