/*
 * Checks OpaqueRuns, built from an image, whose drawAt copies that image onto a Graphics target,
 * against juce's drawImageAt. sprite supplies a 40 × 30 ARGB picture with transparent, opaque and
 * partly transparent pixels, and backdrop supplies a 120 × 80 gradient to draw over. Each accepted
 * case draws once each way under the same origin and clip, and no pixel may differ. In the
 * contexts drawAt declines, it returns false and must leave the target exactly as it was.
 */
#include "widgets/ExactBlit.h"

#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using nubo::test::differingPixels;

using nubo::OpaqueRuns;

/** 40 × 30: transparent edges, an opaque gradient, a half-transparent disc over it and one
    nearly opaque column, so every kind of pixel and run boundary is there. */
juce::Image sprite()
{
    juce::Image image (juce::Image::ARGB, 40, 30, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colours::gold, 0.0f, 0.0f, juce::Colours::navy, 40.0f, 30.0f, false));
    // The gradient covers x 2 … 36 and y 1 … 27, leaving a transparent border.
    g.fillRect (2, 1, 35, 27);
    g.setColour (juce::Colours::crimson.withAlpha (0.5f));
    g.fillEllipse (10.5f, 6.5f, 22.0f, 15.0f);
    // Alpha 254 is one step below opaque, so this column still has to be blended rather than
    // copied.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 254));
    g.fillRect (38, 1, 1, 27); // beside the gradient, so it stays at 254
    return image;
}

juce::Image backdrop (juce::Image::PixelFormat format = juce::Image::ARGB)
{
    // Cleared before the gradient fill; the format parameter lets a case build an RGB target.
    juce::Image target (format, 120, 80, true);
    juce::Graphics g (target);
    g.setGradientFill (juce::ColourGradient (juce::Colours::seagreen, 0.0f, 0.0f, juce::Colours::plum, 120.0f, 80.0f, false));
    g.fillAll();
    return target;
}

// Copying the opaque runs gives exactly drawImageAt's pixels: at any whole-pixel position, partly
// off the target, under a component origin and under rectangle-list clips that cut the image.
TEST (OpaqueRuns, GiveTheBlendedPicture)
{
    struct Case
    {
        const char* name;
        juce::Point<int> origin;
        juce::Point<int> at;
        std::function<void (juce::Graphics&)> clip;
    };

    const auto none = [] (juce::Graphics&) {};
    const Case cases[] = {
        { "at the origin", {}, {}, none },
        { "under an origin", { 31, 17 }, { 5, 9 }, none },
        { "partly off the left and top", { -3, 0 }, { -10, -7 }, none },
        { "partly off the right and bottom", { 90, 60 }, { 3, 2 }, none },
        { "clipped to a strip", { 20, 10 }, { 0, 0 }, [] (juce::Graphics& g) { g.reduceClipRegion (12, 4, 9, 40); } },
        { "clip with a hole", { 20, 10 }, { 0, 0 }, [] (juce::Graphics& g) { g.excludeClipRegion ({ 11, 5, 17, 8 }); } },
        { "clip of two pieces", { 20, 10 }, { 1, 1 }, [] (juce::Graphics& g) {
             juce::RectangleList<int> pieces;
             pieces.add ({ 0, 0, 14, 12 });
             pieces.add ({ 25, 15, 30, 30 });
             g.reduceClipRegion (pieces);
         } },
        { "clipped away", { 20, 10 }, {}, [] (juce::Graphics& g) { g.reduceClipRegion (60, 60, 5, 5); } },
    };

    const auto image = sprite();
    // Built once and reused for every case, since every case draws the same image.
    const OpaqueRuns runs (image);

    for (const auto& c : cases)
    {
        // Two identical backdrops, so any difference comes only from the two draws.
        auto expected = backdrop(), drawn = backdrop();
        {
            juce::Graphics g (expected);
            g.setOrigin (c.origin);
            c.clip (g);
            g.drawImageAt (image, c.at.x, c.at.y);
        }
        {
            juce::Graphics g (drawn);
            g.setOrigin (c.origin);
            c.clip (g);
            EXPECT_TRUE (runs.drawAt (g, image, c.at.x, c.at.y)) << c.name;
        }

        EXPECT_EQ (differingPixels (expected, drawn), 0) << c.name;
    }

    auto shown = backdrop();
    {
        juce::Graphics g (shown);
        ASSERT_TRUE (runs.drawAt (g, image, 0, 0));
    }
    // Without this check a drawAt that drew nothing would pass every case above where the sprite
    // is clipped away; over 800 changed pixels show it really drew.
    EXPECT_GT (differingPixels (backdrop(), shown), 800) << "the sprite shows";
}

// Where copying could differ from drawImageAt nothing is drawn and the caller is told so.
TEST (OpaqueRuns, DeclineOtherContexts)
{
    struct Case
    {
        const char* name;
        juce::Image::PixelFormat targetFormat;
        std::function<void (juce::Graphics&)> setUp;
    };

    const Case cases[] = {
        { "half opacity", juce::Image::ARGB, [] (juce::Graphics& g) { g.setOpacity (0.5f); } },
        { "scaled", juce::Image::ARGB, [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (2.0f)); } },
        { "half-pixel offset", juce::Image::ARGB, [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); } },
        { "path clip", juce::Image::ARGB,
          [] (juce::Graphics& g) {
              juce::Path disc;
              disc.addEllipse (0.0f, 0.0f, 60.0f, 60.0f);
              g.reduceClipRegion (disc);
          } },
        { "RGB target", juce::Image::RGB, [] (juce::Graphics&) {} },
    };

    const auto image = sprite();
    const OpaqueRuns runs (image);

    for (const auto& c : cases)
    {
        auto target = backdrop (c.targetFormat);
        // A copy taken before the draw proves a declined call changed no pixel.
        const auto before = target.createCopy();
        {
            juce::Graphics g (target);
            c.setUp (g);
            EXPECT_FALSE (runs.drawAt (g, image, 3, 4)) << c.name;
        }
        EXPECT_EQ (differingPixels (before, target), 0) << c.name;
    }

    auto target = backdrop();
    juce::Graphics g (target);
    // Runs made from an RGB copy or a 20 × 15 rescale do not match the 40 × 30 ARGB image passed
    // in, so drawAt refuses.
    EXPECT_FALSE (OpaqueRuns (image.convertedToFormat (juce::Image::RGB)).drawAt (g, image, 0, 0)) << "runs of an RGB image";
    EXPECT_FALSE (OpaqueRuns (sprite().rescaled (20, 15)).drawAt (g, image, 0, 0)) << "runs of an image of another size";
}

} // namespace
