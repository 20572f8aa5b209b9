/*
 * Tests the drawable-image classes: a functional image whose picture comes from a paint closure,
 * path images, a path component and a triangle texture. CountingImage pairs a 4 × 4 functional
 * image with a closure that counts its runs and fills with the image's current colour. Its
 * drawAndRead draws into a fresh target and reads one pixel, so a test can tell a repaint from
 * reuse of the cached picture. The transform tests use HalvesImage with expectPixel. Call order
 * matters throughout: a picture exists only once the image has a size or is prepared, and it is
 * repainted only after the redraw flag is set.
 */
#include "widgets/DrawableImage_Bass.h"

#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{

using nubo::DrawableImage_FunctionalImage;

struct CountingImage
{
    // Built with the RGB format, yet RedrawsOnlyWhenFlagged expects the picture created on sizing
    // to be ARGB.
    DrawableImage_FunctionalImage image { 4, 4, juce::Image::RGB };
    // Goes up by one each time the paint closure runs, so a draw that reuses the cached picture
    // leaves it unchanged.
    int paints = 0;

    CountingImage()
    {
        // The closure reads the colour through self when it paints, not when it is captured, so a
        // later setColor shows up at the next repaint.
        image.setImagePaintFunk ([this] (juce::Graphics& g, DrawableImage_FunctionalImage* self) {
            ++paints;
            g.fillAll (self->getColor());
        });
    }

    juce::Colour drawAndRead()
    {
        // Cleared to transparent, so a draw that paints nothing reads as transparent black; pixel
        // (1, 1) lies inside the 4 × 4 picture.
        juce::Image target (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (target);
        image.drawTextureTo (g, 0, 0, false);
        return target.getPixelAt (1, 1);
    }
};

TEST (DrawableImage, RedrawsOnlyWhenFlagged)
{
    CountingImage c;
    // The redraw flag is set, but with no picture yet the first draw leaves the target blank.
    c.image.setColor (juce::Colours::red, true);
    EXPECT_EQ (c.drawAndRead(), juce::Colour (juce::Colours::black).withAlpha (0.0f)) << "no image exists before the first size or prepare";

    // Two draws after sizing leave the count at 1: the picture is painted once and then reused.
    c.image.setImageSize (4, 4, true);
    ASSERT_NE (c.image.getImage(), nullptr);
    EXPECT_EQ (c.image.getImage()->getFormat(), juce::Image::ARGB);
    EXPECT_EQ (c.drawAndRead(), juce::Colours::red);
    EXPECT_EQ (c.drawAndRead(), juce::Colours::red);
    EXPECT_EQ (c.paints, 1);

    // A colour change without redraw keeps the old picture until something marks it dirty.
    c.image.setColor (juce::Colours::blue, false);
    EXPECT_EQ (c.drawAndRead(), juce::Colours::red);
    EXPECT_EQ (c.paints, 1);

    c.image.setImageSize (4, 4, true); // same size: nothing happens
    EXPECT_EQ (c.drawAndRead(), juce::Colours::red);

    // Only the flag triggers a repaint, and that repaint picks up the blue set earlier through
    // self->getColor().
    c.image.setRedrawFlag (true);
    EXPECT_EQ (c.drawAndRead(), juce::Colours::blue);
    EXPECT_EQ (c.paints, 2);

    // Replacing the paint closure marks the image dirty by itself, so the next draw uses the new
    // closure without a separate setRedrawFlag.
    c.image.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage*) { g.fillAll (juce::Colours::green); });
    EXPECT_TRUE (c.image.isRedrawNeeded());
    EXPECT_EQ (c.drawAndRead(), juce::Colours::green);
}

TEST (DrawableImage, SizesStayAtLeastOnePixel)
{
    CountingImage c;
    // A zero size is raised to 1 × 1 instead of leaving the image without a picture.
    c.image.setImageSize (0, 0, true);
    ASSERT_NE (c.image.getImage(), nullptr);
    EXPECT_EQ (c.image.getImage()->getWidth(), 1);
    EXPECT_EQ (c.image.getImage()->getHeight(), 1);

    // Only the rectangle's width and height set the size, here 7 × 3; its position 50, 60 plays no
    // part. With redraw false the flag stays clear.
    c.image.setImageSize (juce::Rectangle<int> (50, 60, 7, 3), false);
    EXPECT_EQ (c.image.getImageWidth(), 7);
    EXPECT_EQ (c.image.getImageHeight(), 3);
    EXPECT_FALSE (c.image.isRedrawNeeded());
}

// A new size without a redraw shows a blank picture through every way the image is read, even
// when the memory it gets held an opaque picture a moment before.
TEST (DrawableImage, ResizedWithoutRedrawReadsBlank)
{
    using Reader = std::function<juce::Colour (DrawableImage_FunctionalImage&)>;
    // Turns a draw call into a Reader: it draws onto a cleared 64 × 64 target and reads (40, 40),
    // a point inside the new 64 × 64 size but outside the earlier 32 × 32 one, so it can only show
    // the resized picture.
    const auto drawnWith = [] (auto draw) {
        return [draw] (DrawableImage_FunctionalImage& image) {
            juce::Image target (juce::Image::ARGB, 64, 64, true);
            juce::Graphics g (target);
            draw (image, g);
            return target.getPixelAt (40, 40);
        };
    };
    // One reader takes the picture directly; the other three go through each of the draw paths.
    const std::pair<const char*, Reader> readers[] = {
        { "getImage", [] (DrawableImage_FunctionalImage& image) { return image.getImage()->getPixelAt (40, 40); } },
        { "drawTextureTo", drawnWith ([] (DrawableImage_FunctionalImage& image, juce::Graphics& g) { image.drawTextureTo (g, 0, 0, false); }) },
        { "drawTextureToFit", drawnWith ([] (DrawableImage_FunctionalImage& image, juce::Graphics& g) {
              image.drawTextureToFit (g, { 0, 0, 64, 64 }, false);
          }) },
        { "drawFillTextureTo", drawnWith ([] (DrawableImage_FunctionalImage& image, juce::Graphics& g) { image.drawFillTextureTo (g); }) },
    };

    // Each reader gets a fresh CountingImage, so every paint count starts at zero.
    for (const auto& [name, read] : readers)
    {
        CountingImage c;
        c.image.setColor (juce::Colours::red, true);
        // The 32 × 32 red picture is painted once here; the count must still be 1 after the resize
        // below.
        c.image.setImageSize (32, 32, true);
        EXPECT_EQ (c.drawAndRead(), juce::Colours::red) << name;

        {
            // Freeing this filled picture at the end of the scope leaves memory of the same size
            // that was just opaque, which the 64 × 64 resize may be handed next.
            juce::Image opaque (juce::Image::ARGB, 64, 64, false);
            opaque.clear (opaque.getBounds(), juce::Colours::orange);
        }

        // The resize without redraw must not call the closure, which the paint count of 1
        // confirms.
        c.image.setImageSize (64, 64, false);
        EXPECT_EQ (read (c.image), juce::Colour (juce::Colours::black).withAlpha (0.0f)) << name;
        EXPECT_EQ (c.paints, 1) << name;

        c.image.setRedrawFlag (true);
        // prepareIfNeeded paints before the read, so even the getImage reader, which draws nothing
        // itself, sees the new red picture.
        c.image.prepareIfNeeded();
        EXPECT_EQ (read (c.image), juce::Colours::red) << name << ": drawn once flagged";
    }
}

// A 3 × 3 tile stepped by 2 pixels covers a 7 × 7 target with tiles at 0, 2, 4 and 6 on each axis;
// each tile overwrites the last row and column of the one before.
TEST (DrawableImage, TilesOverlapByOnePixel)
{
    DrawableImage_FunctionalImage tile (3, 3);
    tile.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage*) {
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, 1, 1);
    });

    // Cleared first, so any pixel no tile reaches would read as transparent.
    juce::Image target (juce::Image::ARGB, 7, 7, true);
    {
        juce::Graphics g (target);
        tile.drawFillTextureTo (g);
    }

    // Tiles start every 2 pixels: their red corners land on even coordinates only.
    EXPECT_EQ (target.getPixelAt (0, 0), juce::Colours::red);
    // The tile at (2, 2) paints its red corner over the white bottom-right pixel of the tile at
    // (0, 0).
    EXPECT_EQ (target.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (4, 0), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (1, 1), juce::Colours::white);
    // Pixel (3, 2) is the second pixel of the top row of the tile at (2, 2), which is white.
    EXPECT_EQ (target.getPixelAt (3, 2), juce::Colours::white);
}

// A 20 × 10 picture: red on the left half, blue on the right.
struct HalvesImage
{
    // ARGB, so pixels outside the two filled halves stay transparent.
    DrawableImage_FunctionalImage image { 20, 10, juce::Image::ARGB };

    HalvesImage()
    {
        image.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage*) {
            g.setColour (juce::Colours::red);
            g.fillRect (0, 0, 10, 10);
            g.setColour (juce::Colours::blue);
            g.fillRect (10, 0, 10, 10);
        });
    }
};

// Checks alpha first and the full colour only where the expected pixel has some alpha, so a
// transparent pixel passes whatever its colour channels hold.
void expectPixel (const juce::Image& image, int x, int y, juce::Colour expected)
{
    const auto c = image.getPixelAt (x, y);
    EXPECT_EQ (c.getAlpha(), expected.getAlpha()) << x << "," << y << ": " << nubo::test::rgbOf (c);

    if (expected.getAlpha() != 0)
    {
        EXPECT_EQ (c, expected) << x << "," << y << ": " << nubo::test::rgbOf (c);
    }
}

// Key marks and the backdrop are drawn through the image's transform: rotation about its centre,
// then the scaling, then the translation, then the drawing position.
TEST (DrawableImage, DrawsThroughItsTransform)
{
    HalvesImage halves;
    auto& image = halves.image;
    image.setAngle (juce::MathConstants<float>::halfPi); // (x, y) → (−y, x)
    image.setScale (2.0f, 2.0f);
    image.setTranslate (30.0f, 5.0f);
    image.prepareImage(); // drawTextureTo draws only an image that exists

    juce::Image target (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (target);
        image.drawTextureTo (g, 10, 0, false); // (x, y) → (40 − 2y, 5 + 2x)
    }

    const auto clear = juce::Colours::transparentBlack;
    // Inverting the mapping, x = (y′ − 5) / 2 and y = (40 − x′) / 2; so (50, 15) comes from y = −5
    // and (30, 48) from x = 21.5, both outside the 20 × 10 picture.
    expectPixel (target, 30, 15, juce::Colours::red);  // from (5, 5)
    expectPixel (target, 30, 35, juce::Colours::blue); // from (15, 5)
    expectPixel (target, 22, 8, juce::Colours::red);   // from (1.5, 9)
    expectPixel (target, 38, 43, juce::Colours::blue); // from (19, 1)
    expectPixel (target, 50, 15, clear);               // above the picture's top edge
    expectPixel (target, 30, 48, clear);               // past its right edge
}

// drawTextureToFit scales the transformed picture by area / image size and places it at the
// area's origin, so a translation is scaled too.
TEST (DrawableImage, DrawTextureToFitScalesAfterTheTransform)
{
    HalvesImage halves;
    auto& image = halves.image;
    // The 20 × 10 picture in a 40 × 40 area scales by 40 / 20 = 2 across and 40 / 10 = 4 down, so
    // it covers x 5 … 45 and y 5 … 45.
    const juce::Rectangle<int> area (5, 5, 40, 40); // scale (2, 4)
    const auto clear = juce::Colours::transparentBlack;

    // 70 pixels wide, enough to hold the shifted picture, which ends at x 65.
    juce::Image plain (juce::Image::ARGB, 70, 50, true);
    {
        juce::Graphics g (plain);
        image.drawTextureToFit (g, area, false);
    }

    expectPixel (plain, 15, 25, juce::Colours::red);  // red spans x 5 … 25
    expectPixel (plain, 35, 25, juce::Colours::blue); // blue 25 … 45
    expectPixel (plain, 6, 42, juce::Colours::red);
    expectPixel (plain, 43, 7, juce::Colours::blue);
    expectPixel (plain, 2, 25, clear);
    expectPixel (plain, 47, 25, clear);
    // y 47 lies below the picture's bottom edge at 5 + 10 × 4 = 45.
    expectPixel (plain, 15, 47, clear);

    image.setTranslate (10.0f, 0.0f); // becomes 20 pixels at scale 2
    juce::Image moved (juce::Image::ARGB, 70, 50, true);
    {
        juce::Graphics g (moved);
        image.drawTextureToFit (g, area, false);
    }

    // After the 20-pixel shift, red spans x 25 … 45 and blue 45 … 65, so x 15 is empty and x 67
    // lies past the right end.
    expectPixel (moved, 15, 25, clear);
    expectPixel (moved, 35, 25, juce::Colours::red);
    expectPixel (moved, 55, 25, juce::Colours::blue);
    expectPixel (moved, 67, 25, clear);
}

TEST (DrawableImage, PathImageFitsOrStretches)
{
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    nubo::DrawableImage_Path path (square);
    // A path image starts out bisque.
    EXPECT_EQ (path.getColor(), juce::Colours::bisque);

    // Keeping proportions, the 10 × 10 square can grow only to the 20-pixel height, so it cannot
    // reach x 2 of the 40-pixel width.
    path.setImageSize (40, 20, true);
    path.prepareImage();
    EXPECT_EQ (path.getImage()->getPixelAt (20, 10), juce::Colours::bisque);
    EXPECT_EQ (path.getImage()->getPixelAt (2, 10).getAlpha(), 0) << "kept proportions leave the sides empty";

    // Stretching both axes lets the square fill the whole 40 × 20 picture; prepareImage is called
    // again so the new setting is painted.
    path.setStretch (true, true);
    path.prepareImage();
    EXPECT_EQ (path.getImage()->getPixelAt (2, 10), juce::Colours::bisque);

    nubo::DrawableImage_Path_CircleMark_Plus plus;
    // The plus mark builds its path when it is constructed.
    EXPECT_FALSE (plus.getPath().isEmpty());
}

TEST (DrawableImage, PathComponentInsetAndColours)
{
    nubo::SingleDrawblePathComponent component;
    EXPECT_EQ (component.getDefaultColor(), juce::Colours::white); // the editor's icons start so
    EXPECT_EQ (component.getOnMouseColor(), juce::Colours::red);
    // Insets 10 pixels on the left and right and 4 on the top and bottom: in a 15 × 30 component
    // the width 15 − 20 = −5 becomes 0 and the height is 30 − 8 = 22.
    component.setPathReduse (10, 4);
    component.setBounds (0, 0, 15, 30);
    EXPECT_EQ (component.getPathImageArea(), juce::Rectangle<int> (10, 4, 0, 22));

    component.setBounds (0, 0, 60, 30);
    // At a width of 60 the area is 60 − 20 = 40 wide.
    EXPECT_EQ (component.getPathImageArea(), juce::Rectangle<int> (10, 4, 40, 22));

    component.setDefaultColor (juce::Colours::red, false);
    component.setOnMouseColor (juce::Colours::blue, false);
    EXPECT_EQ (component.getCurrentColor(), juce::Colours::red); // the pointer is elsewhere

    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    // The test hands this pointer to the component and never deletes it; getTargetDrawblePath
    // returns the same pointer.
    auto* image = new nubo::DrawableImage_Path (square);
    image->setStretch (true, true);
    component.setTargetDrawablePath (image);
    EXPECT_EQ (component.getTargetDrawblePath(), image);

    const auto snap = nubo::test::snapshot (component);
    // (30, 15) lies inside the inset area 10 … 50 × 4 … 26 and shows the stretched square in the
    // default colour; (5, 15) is in the left inset and stays empty.
    EXPECT_EQ (snap.getPixelAt (30, 15), juce::Colours::red);
    EXPECT_EQ (snap.getPixelAt (5, 15).getAlpha(), 0);
}

TEST (TriangleTexture, RadiusIsClampedAndAnimationScrollsByOneTile)
{
    nubo::Texture_Trianlge texture;
    // The radius is held within 4 … 300: 1 becomes 4 and 1000 becomes 300.
    texture.setRadiusSize (1, false);
    EXPECT_EQ (texture.getRadiusSize(), 4);
    texture.setRadiusSize (1000, false);
    EXPECT_EQ (texture.getRadiusSize(), 300);

    texture.setRadiusSize (10, false);
    const auto one = texture.getOneTextureBounds();
    EXPECT_EQ (texture.getTileWidth(), 4 * one.getWidth());
    EXPECT_EQ (texture.getTileHeight(), 4 * one.getHeight());

    const int w = texture.getTileWidth(), h = texture.getTileHeight();
    // With a second argument of 0 the offset is half a tile plus progress times a tile on both
    // axes, so progress 1 gives 1.5 tiles. A second argument of 2 moves x alone, and 9 gives no
    // offset.
    EXPECT_EQ (texture.getAnimationOffset (0.0f, 0), juce::Point<int> (w / 2, h / 2));
    EXPECT_EQ (texture.getAnimationOffset (1.0f, 0), juce::Point<int> (w + w / 2, h + h / 2));
    EXPECT_EQ (texture.getAnimationOffset (0.5f, 4), juce::Point<int> ((int) (1.5f * (float) w), (int) (1.5f * (float) h)));
    EXPECT_EQ (texture.getAnimationOffset (0.25f, 2), juce::Point<int> ((int) (0.25f * (float) w + (float) w / 2.0f), 0));
    EXPECT_EQ (texture.getAnimationOffset (0.25f, 9), juce::Point<int> (0, 0));

    nubo::Texture_Component_Tri component;
    component.getTexture().setColor (juce::Colours::white, true);
    component.setBounds (0, 0, 120, 90);
    const auto snap = nubo::test::snapshot (component);

    // Counts pixels with alpha near half (0x70 … 0x90) and near opaque (≥ 0xc0) over the whole 120
    // × 90 snapshot.
    int half = 0, opaque = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
        {
            const auto a = snap.getPixelAt (x, y).getAlpha();
            half += (a >= 0x70 && a <= 0x90) ? 1 : 0;
            opaque += a >= 0xc0 ? 1 : 0;
        }

    EXPECT_GT (half, 500) << "half-transparent triangle fills";
    EXPECT_GT (opaque, 100) << "opaque outlines";
}

} // namespace
