/*
 * Off-screen images of drawn content (a filled path, a paint callback, a tiled triangle pattern)
 * that are redrawn only when a setter asks for it or the size changes, then blitted or transformed
 * onto a juce::Graphics. Setters record state and a redraw flag; prepareIfNeeded creates the image
 * if there is none and calls the subclass's _drawInImage. Each new or redrawn content bumps a
 * generation counter, and the cached opaque runs and transformed copies compare against it to know
 * when they are stale. A file-wide switch turns those drawing shortcuts off, and a file-wide
 * counter sums the bytes held by every instance's transformed copies.
 */
#include "widgets/DrawableImage_Bass.h"

#include "widgets/Figures.h"
#include "widgets/GraphicsDraw.h"

#include <algorithm>
#include <cmath>

namespace nubo
{

namespace
{
    // Read by every instance; when false, both the opaque-run blit and the transformed-copy cache
    // are bypassed and JUCE draws the image directly.
    bool drawShortcutsEnabled = true;
    // Each instance adds a copy's bytes when it makes one and subtracts them when it evicts or
    // drops it.
    std::size_t transformedCopiesBytesOfAll = 0;

    std::size_t bytesOf (const juce::Image& image)
    {
        // Four bytes per pixel whatever the format; an invalid image has zero width and counts 0,
        // so entries only noted and never copied add nothing. Example: 100 × 50 gives 20000.
        return (std::size_t) image.getWidth() * (std::size_t) image.getHeight() * 4u;
    }
} // namespace

void DrawableImage_Bass::setDrawShortcutsEnabled (bool enabled) noexcept
{
    drawShortcutsEnabled = enabled;
}

bool DrawableImage_Bass::areDrawShortcutsEnabled() noexcept
{
    return drawShortcutsEnabled;
}

//==============================================================================
DrawableImage_Bass::DrawableImage_Bass (int width, int height, juce::Image::PixelFormat format)
    : m_pixelFormat ((int) format)
    , m_imageBounds (0, 0, juce::jmax (1, width), juce::jmax (1, height))
{
}

DrawableImage_Bass::~DrawableImage_Bass()
{
    // Dropping the copies takes this instance's images out of the file-wide byte total.
    _dropTransformedCopies();
}

void DrawableImage_Bass::_createImage()
{
    // Replaces any old image and asks for a redraw; callers such as setImageSize may override the
    // redraw flag afterwards.
    m_image.reset();
    m_redraw = true;

    auto format = (juce::Image::PixelFormat) m_pixelFormat;

    // RGB and unknown formats become ARGB, so the image keeps an alpha channel and clearing leaves
    // transparent pixels.
    if (format == juce::Image::RGB || format == juce::Image::UnknownFormat)
        format = juce::Image::ARGB;

    // Left uncleared: a resize makes a new image that is usually redrawn (and so cleared) before
    // it is shown, or never shown at all in a hidden panel. Whatever reads it first clears it.
    m_image = std::make_unique<juce::Image> (format, juce::jmax (1, m_imageBounds.getWidth()),
                                             juce::jmax (1, m_imageBounds.getHeight()), false);
    m_contentUndefined = true;
    // A new image makes the cached opaque runs and transformed copies stale, since they hold the
    // generation they were taken from.
    ++m_contentGeneration;
}

void DrawableImage_Bass::prepareImage()
{
    // An existing image is wiped to transparent before redrawing; a missing one is created first.
    if (m_image != nullptr)
        m_image->clear (m_image->getBounds());
    else
        _createImage();

    m_contentUndefined = false;
    _drawInImage();
    m_redraw = false;
    // Bumped again after drawing, so caches taken from the blank image are rebuilt from the drawn
    // content.
    ++m_contentGeneration;
}

void DrawableImage_Bass::prepareIfNeeded()
{
    // Redraws only when there is no image or a setter asked for it; otherwise it just makes sure a
    // freshly sized image is not shown with uncleared pixels.
    if (m_image == nullptr || m_redraw)
        prepareImage();
    else
        _clearIfUndefined();
}

void DrawableImage_Bass::_clearIfUndefined() const
{
    // Clears at most once per new image: the flag drops after the first clear.
    if (m_contentUndefined && m_image != nullptr)
    {
        m_image->clear (m_image->getBounds());
        m_contentUndefined = false;
    }
}

// Returns null while no image has been created.
const juce::Image* DrawableImage_Bass::getImage() const
{
    _clearIfUndefined();
    return m_image.get();
}

void DrawableImage_Bass::drawTextureTo (juce::Graphics& g, int x, int y, bool fillAlphaWithCurrentBrush)
{
    // Nothing is drawn until an image exists, so setImageSize or prepareImage must have run first.
    if (m_image == nullptr)
        return;

    prepareIfNeeded();

    // With the flag set, JUCE fills the image's alpha with the context's current brush; otherwise
    // the pixels are drawn as they are.
    if (fillAlphaWithCurrentBrush)
        g.drawImageAt (*m_image, x, y, true);
    else
        _drawImageAt (g, x, y);
}

void DrawableImage_Bass::_drawImageAt (juce::Graphics& g, int x, int y)
{
    // Runs are recomputed only when the content changed since they were last taken, e.g. after a
    // redraw or a resize.
    if (m_opaqueRunsGeneration != m_contentGeneration)
    {
        // Goes through getImage so uncleared pixels are cleared before they are scanned.
        m_opaqueRuns = OpaqueRuns (*getImage());
        m_opaqueRunsGeneration = m_contentGeneration;
    }

    // drawAt reports false when it does not draw, and the ordinary blit takes over.
    if (! drawShortcutsEnabled || ! m_opaqueRuns.drawAt (g, *m_image, x, y))
        g.drawImageAt (*m_image, x, y, false);
}

namespace
{
    using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;
    using RectangleListClip = juce::RenderingHelpers::ClipRegions<SoftwareState>::RectangleListRegion;

    bool sameRectangles (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
    {
        // Compares in order: the same region listed differently counts as different, which costs a
        // cache miss but never a wrong hit.
        if (a.getNumRectangles() != b.getNumRectangles())
            return false;

        for (int i = 0; i < a.getNumRectangles(); ++i)
            if (a.getRectangle (i) != b.getRectangle (i))
                return false;

        return true;
    }

    bool sameTransform (const juce::AffineTransform& a, const juce::AffineTransform& b)
    {
        // Exact float equality, so only an identical device transform reuses a copy.
        return a.mat00 == b.mat00 && a.mat01 == b.mat01 && a.mat02 == b.mat02 && a.mat10 == b.mat10 && a.mat11 == b.mat11
            && a.mat12 == b.mat12;
    }

    // The renderer blits instead of resampling when a transform is this close to a translation.
    bool isNearlyTranslation (const juce::AffineTransform& t)
    {
        // Each linear coefficient within 0.002 of the identity: a scale of 1.001 passes, 1.01 does
        // not.
        return std::abs (t.mat01) < 0.002f && std::abs (t.mat10) < 0.002f && std::abs (t.mat00 - 1.0f) < 0.002f
            && std::abs (t.mat11 - 1.0f) < 0.002f;
    }

    bool isWholePixelTranslation (const juce::AffineTransform& t)
    {
        // The million bound keeps the int casts in _drawImageTransformed in range. Example: a
        // translation by (3, −7) passes, (3.5, 0) fails.
        return t.isOnlyTranslation() && std::abs (t.mat02) < 1.0e6f && std::abs (t.mat12) < 1.0e6f
            && std::trunc (t.mat02) == t.mat02 && std::trunc (t.mat12) == t.mat12;
    }
} // namespace

void DrawableImage_Bass::_drawImageTransformed (juce::Graphics& g, const juce::AffineTransform& transform, int maxCopies)
{
    // A whole-pixel shift needs no resampling and takes the plain blit path with its opaque runs.
    if (isWholePixelTranslation (transform))
    {
        _drawImageAt (g, (int) transform.mat02, (int) transform.mat12);
        return;
    }

    // New content makes every copy stale, so all are dropped and the new generation adopted.
    if (m_transformedCopiesGeneration != m_contentGeneration)
    {
        _dropTransformedCopies();
        m_transformedCopiesGeneration = m_contentGeneration;
    }

    // The shortcut needs the software renderer's saved state with a rectangle-list clip; any other
    // state or clip falls back to a direct draw.
    const auto* state = softwareRendererStateOf (g);
    const auto* clip = state != nullptr ? dynamic_cast<const RectangleListClip*> (state->clip.get()) : nullptr;

    // Also falls back when copies are disabled (maxCopies 0, as drawTextureTo passes), the context
    // is more than translated, low quality is asked for, the fill colour is not fully opaque, or
    // the image is not ARGB.
    if (maxCopies <= 0 || ! drawShortcutsEnabled || clip == nullptr || ! state->transform.isOnlyTranslated
        || state->interpolationQuality == juce::Graphics::lowResamplingQuality || state->fillType.colour.getAlpha() != 0xff
        || m_image->getFormat() != juce::Image::ARGB)
    {
        g.drawImageTransformed (*m_image, transform, false);
        return;
    }

    // The image-to-device transform: the context's translation applied after the caller's
    // transform.
    const auto device = state->transform.getTransformWith (transform);

    // A near-translation is blitted by the renderer anyway and a singular transform has no area,
    // so a copy would gain nothing.
    if (isNearlyTranslation (device) || device.isSingularity())
    {
        g.drawImageTransformed (*m_image, transform, false);
        return;
    }

    // Every pixel the draw can touch, and a pixel more: the clip there decides how the renderer
    // splits its runs.
    const auto touched = m_image->getBounds().toFloat().transformedBy (device).getSmallestIntegerContainer();
    // Example: touched (10, 10, 20, 20) and clip (0, 0, 25, 25) give around (9, 9, 16, 16) and
    // area (10, 10, 15, 15).
    juce::RectangleList<int> around (clip->clip);
    around.clipTo (touched.expanded (1));
    const auto area = around.getBounds().getIntersection (touched);

    if (area.isEmpty())
        return; // none of it is visible

    // The cache key is the device transform together with the clip near the draw, since either
    // changes the resampled pixels.
    auto found = std::find_if (m_transformedCopies.begin(), m_transformedCopies.end(), [&] (const TransformedCopy& c) {
        return sameTransform (c.device, device) && sameRectangles (c.clip, around);
    });

    if (found == m_transformedCopies.end())
    {
        // At capacity the back entry, the least recently used, is evicted; its bytes are zero if
        // it was only noted.
        if ((int) m_transformedCopies.size() >= maxCopies)
        {
            transformedCopiesBytesOfAll -= bytesOf (m_transformedCopies.back().image);
            m_transformedCopies.pop_back();
        }

        // Drawn once: only noted. The copy is made when the same draw comes again.
        m_transformedCopies.insert (m_transformedCopies.begin(), { device, around, area, {}, {} });
        g.drawImageTransformed (*m_image, transform, false);
        return;
    }

    // Moves the hit to the front and keeps the others in order, so the back stays least recently
    // used.
    std::rotate (m_transformedCopies.begin(), found, found + 1);
    auto& copy = m_transformedCopies.front();

    // The second identical draw makes the copy; later ones reuse it.
    if (! copy.image.isValid())
        _makeTransformedCopy (copy);

    // copy.area is in device pixels; subtracting the context's offset gives the user-space
    // position drawImageAt expects.
    const auto at = copy.area.getPosition() - state->transform.offset;

    if (! copy.runs.drawAt (g, copy.image, at.x, at.y)) // an RGB canvas, say
        g.drawImageAt (copy.image, at.x, at.y, false);
}

void DrawableImage_Bass::_makeTransformedCopy (TransformedCopy& copy)
{
    // Resampled onto transparent black, each pixel is exactly what the direct draw blends (edge
    // coverage included), so blending the copy gives the same result; pixels the draw leaves
    // alone stay transparent and leave the canvas alone too. Drawn into a scratch image that
    // reaches as far as the clip, of which only the clip's bounds are touched.
    const auto reach = copy.clip.getBounds(); // the clip's edges a pixel out count too
    // Starting at the device origin lets copy.device be used unchanged; the scratch only has to
    // reach the clip's bottom-right corner.
    juce::Image scratch (juce::Image::ARGB, reach.getRight(), reach.getBottom(), false);
    scratch.clear (reach);
    {
        juce::Graphics g (scratch);
        // Clipping to the same region makes edge pixels resample as they would in the direct draw.
        g.reduceClipRegion (copy.clip);
        g.drawImageTransformed (*m_image, copy.device, false);
    }

    // Only the visible area is kept, as a standalone image, so the scratch can be released.
    copy.image = scratch.getClippedImage (copy.area).createCopy();
    copy.runs = OpaqueRuns (copy.image);
    transformedCopiesBytesOfAll += bytesOf (copy.image);
}

void DrawableImage_Bass::_dropTransformedCopies()
{
    // Subtracted before clearing so the file-wide total stays equal to the sum of live copies.
    transformedCopiesBytesOfAll -= getTransformedCopiesBytes();
    m_transformedCopies.clear();
}

int DrawableImage_Bass::getNumTransformedCopies() const noexcept
{
    // Counts only entries with a made image, not those only noted.
    return (int) std::count_if (m_transformedCopies.begin(), m_transformedCopies.end(), [] (const TransformedCopy& c) { return c.image.isValid(); });
}

std::size_t DrawableImage_Bass::getTransformedCopiesBytes() const noexcept
{
    std::size_t bytes = 0;

    for (const auto& copy : m_transformedCopies)
        bytes += bytesOf (copy.image);

    return bytes;
}

std::size_t DrawableImage_Bass::getTransformedCopiesBytesOfAll() noexcept
{
    return transformedCopiesBytesOfAll;
}

void DrawableImage_Bass::drawFillTextureTo (const juce::Graphics& g)
{
    // Also creates the image if there is none, so m_image is valid below.
    prepareIfNeeded();

    const int w = m_image->getWidth(), h = m_image->getHeight();
    // Tiles step one pixel less than the image, so neighbours overlap by a pixel; a 1-pixel image
    // still steps by 1.
    const int stepX = juce::jmax (1, w - 1), stepY = juce::jmax (1, h - 1);
    const auto clip = g.getClipBounds();

    if (clip.isEmpty())
        return;

    // Starts at the grid column at or left of the clip. Example: width 10, step 9, clip x 20 gives
    // firstX 18 and tiles at 18, 27, …; a negative clip x starts at 0.
    const int firstX = clip.getX() >= 0 ? (clip.getX() / stepX) * stepX : 0;
    const int firstY = clip.getY() >= 0 ? (clip.getY() / stepY) * stepY : 0;

    for (int y = firstY; y < clip.getBottom(); y += stepY)
        for (int x = firstX; x < clip.getRight(); x += stepX)
            g.drawImageAt (*m_image, x, y);
}

void DrawableImage_Bass::setImageWidth (int width, bool redraw)
{
    setImageSize (width, m_imageBounds.getHeight(), redraw);
}

void DrawableImage_Bass::setImageHeight (int height, bool redraw)
{
    setImageSize (m_imageBounds.getWidth(), height, redraw);
}

void DrawableImage_Bass::setImageSize (int width, int height, bool redraw)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    // The same size with an image already present is a no-op that keeps the content and any
    // pending redraw.
    if (m_image != nullptr && width == m_imageBounds.getWidth() && height == m_imageBounds.getHeight())
        return;

    m_imageBounds.setSize (width, height);
    _createImage();
    // Overrides the redraw _createImage asked for: with false the new image stays blank (cleared
    // on first read) until some setter asks for a redraw.
    m_redraw = redraw;
}

void DrawableImage_Bass::setImageSize (const juce::Rectangle<int>& size, bool redraw)
{
    setImageSize (size.getWidth(), size.getHeight(), redraw);
}

void DrawableImage_Bass::setColor (juce::Colour colour, bool redraw)
{
    m_colour = colour;
    // Only records the colour; with redraw false it also cancels a redraw already pending.
    m_redraw = redraw;
}

//==============================================================================
void DrawabaleImage_MatrixAffine_Base::drawTextureTo (juce::Graphics& g, int x, int y, bool fillAlphaWithCurrentBrush)
{
    if (m_image == nullptr)
        return;

    prepareIfNeeded();

    // The image's own transform first, then the shift to (x, y).
    const auto t = getAffineTransform().translated ((float) x, (float) y);

    if (fillAlphaWithCurrentBrush)
        g.drawImageTransformed (*m_image, t, true);
    else
        _drawImageTransformed (g, t, 0); // the backdrop and marks: at whole pixels, or turned rarely
}

void DrawabaleImage_MatrixAffine_Base::drawTextureToFit (juce::Graphics& g, juce::Rectangle<int> area, bool fillAlphaWithCurrentBrush)
{
    prepareIfNeeded();

    const float sx = (float) area.getWidth() / (float) m_image->getWidth();
    const float sy = (float) area.getHeight() / (float) m_image->getHeight();
    // Scales the image to the area. Example: a 50 × 50 image into a 100 × 40 area gives sx 2 and
    // sy 0.8.
    const auto t = getAffineTransform().scaled (sx, sy).translated ((float) area.getX(), (float) area.getY());

    if (fillAlphaWithCurrentBrush)
        g.drawImageTransformed (*m_image, t, true);
    else
        _drawImageTransformed (g, t, maxScaledCopies);
}

//==============================================================================
DrawableImage_Path::DrawableImage_Path()
    : DrawabaleImage_MatrixAffine_Base (1, 1, juce::Image::ARGB)
{
    m_colour = juce::Colours::bisque;
    // Starts with a pending redraw, so the first prepareIfNeeded draws the path.
    m_redraw = true;
}

DrawableImage_Path::DrawableImage_Path (juce::Path path)
    : DrawableImage_Path()
{
    m_path = std::move (path);
}

void DrawableImage_Path::setPath (juce::Path path, bool redraw)
{
    m_path = std::move (path);
    m_redraw = redraw;
}

void DrawableImage_Path::setStretch (bool stretch, bool redraw)
{
    m_stretch = stretch;
    m_redraw = redraw;
}

void DrawableImage_Path::_drawInImage()
{
    if (m_image == nullptr || m_path.isEmpty())
        return;

    juce::Graphics g (*m_image);
    g.setColour (m_colour);
    const auto area = m_image->getBounds().toFloat();

    if (m_stretch)
    {
        // Stretch maps the path's bounds onto the whole image, each axis scaled on its own; the
        // other mode keeps the aspect ratio, centred.
        const auto b = m_path.getBounds();

        // A path with zero width or height cannot be stretched and leaves the image blank.
        if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
            return;

        // Example: bounds (10, 10, 50, 25) into a 100 × 100 image shift by (−10, −10) and scale by
        // 2 across and 4 down.
        g.fillPath (m_path, juce::AffineTransform::translation (-b.getX(), -b.getY()).scaled (area.getWidth() / b.getWidth(), area.getHeight() / b.getHeight()));
    }
    else
    {
        g.fillPath (m_path, m_path.getTransformToScaleToFit (area, true, juce::Justification::centred));
    }
}

//==============================================================================
void DrawableImage_FunctionalImage::setImagePaintFunk (PaintFunk f)
{
    m_paintFunk = std::move (f);
    m_redraw = true;
}

void DrawableImage_FunctionalImage::_drawInImage()
{
    if (m_image == nullptr || ! m_paintFunk)
        return;

    juce::Graphics g (*m_image);
    // The callback gets a Graphics on the image and this object, e.g. to read its size or colour.
    m_paintFunk (g, this);
}

//==============================================================================
namespace
{
    juce::Path parsePathData (const char* svgPathData)
    {
        auto path = juce::Drawable::parseSVGPath (svgPathData);
        // Even-odd filling: nested subpaths alternate between filled and empty, which makes the
        // rings hollow.
        path.setUsingNonZeroWinding (false);
        return path;
    }

    // A ring with a plus sign, on a 100 × 100 grid.
    const char* const circleMarkPlusPathData =
        "M50 0 A50 50 0 1 0 50 100 A50 50 0 1 0 50 0 Z "
        "M50 10 A40 40 0 1 1 50 90 A40 40 0 1 1 50 10 Z "
        "M45 25 L55 25 L55 45 L75 45 L75 55 L55 55 L55 75 L45 75 L45 55 L25 55 L25 45 L45 45 Z";

    // Three note heads on a ring, on a 100 × 100 grid.
    const char* const logoNuboPathData =
        "M50 4 A46 46 0 1 0 50 96 A46 46 0 1 0 50 4 Z "
        "M50 12 A38 38 0 1 1 50 88 A38 38 0 1 1 50 12 Z "
        "M38 30 A9 7 -20 1 0 56 30 A9 7 -20 1 0 38 30 Z "
        "M24 58 A9 7 -20 1 0 42 58 A9 7 -20 1 0 24 58 Z "
        "M56 64 A9 7 -20 1 0 74 64 A9 7 -20 1 0 56 64 Z";
} // namespace

DrawableImage_Path_CircleMark_Plus::DrawableImage_Path_CircleMark_Plus()
    : DrawableImage_Path (parsePathData (circleMarkPlusPathData))
{
}

DrawableImage_Path_Logo_Nubo::DrawableImage_Path_Logo_Nubo()
    : DrawableImage_Path (parsePathData (logoNuboPathData))
{
}

//==============================================================================
void Texture_Base::drawTextureTo (juce::Graphics& g, int x, int y, bool fillAlphaWithCurrentBrush)
{
    if (m_image == nullptr)
        return;

    prepareIfNeeded();

    // Centres a tile, not the whole image, on (x, y): a 40-pixel tile is drawn from x − 20.
    g.drawImageAt (*m_image, x - m_tileWidth / 2, y - m_tileHeight / 2, fillAlphaWithCurrentBrush);
}

juce::Point<int> Texture_Animation_Base::getAnimationOffset (float progress, int type) const noexcept
{
    const float w = (float) m_tileWidth, h = (float) m_tileHeight, p = progress;
    float ox = 0.0f, oy = 0.0f;

    // Types 0 to 5 only; any other gives (0, 0).
    if (type < 0 || type > 5)
        return {};

    // Types 0–2 run x from w/2 to 3w/2 as progress goes 0 to 1; types 3–5 from 2w down to w.
    // Example: w 40, progress 0.5 gives 40 for type 0 and 60 for type 4.
    ox = type <= 2 ? w * p + w / 2.0f : 2.0f * w - w * p;

    // y follows the same scheme for types 0 and 3 (down) and 1 and 4 (up); types 2 and 5 keep y at
    // 0.
    if (type == 0 || type == 3)
        oy = h * p + h / 2.0f;
    else if (type == 1 || type == 4)
        oy = 2.0f * h - h * p;

    return { (int) ox, (int) oy };
}

void Texture_Animation_Base::drawTextureAnimation (juce::Graphics& g, float progress, ANIMATION_TYPE type, int x, int y, bool fillAlphaWithCurrentBrush)
{
    prepareIfNeeded();

    const auto clip = g.getClipBounds();

    if (clip.isEmpty())
        return;

    const auto offset = getAnimationOffset (progress, (int) type);
    // A clip-sized window of the image starting at the offset; where it runs past the image, less
    // is drawn.
    const auto source = juce::Rectangle<int> (offset.x, offset.y, clip.getWidth(), clip.getHeight())
                            .getIntersection (m_image->getBounds());

    if (source.isEmpty())
        return;

    // Copied unscaled to (x, y).
    g.drawImage (*m_image, x, y, source.getWidth(), source.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight(), fillAlphaWithCurrentBrush);
}

void Texture_RadiusTexture_Base::setRadiusSize (int radius, bool redraw)
{
    m_radius = radius;
    m_redraw = redraw;
}

//==============================================================================
Texture_Trianlge::Texture_Trianlge()
    : Texture_RadiusTexture_Base (1, 1, juce::Image::ARGB)
{
    m_colour = juce::Colours::white;
    // The tile sizes are set here; redraw is false because the image is still 1 × 1.
    setRadiusSize (8, false);
    m_redraw = true;
}

juce::Rectangle<int> Texture_Trianlge::getOneTextureBounds() const
{
    return computeFigureTriangleBounds ((float) m_radius);
}

void Texture_Trianlge::setRadiusSize (int radius, bool redraw)
{
    // The radius is limited to 4…300, and a tile is four single-triangle bounds wide and four
    // tall.
    m_radius = juce::jlimit (4, 300, radius);
    const auto one = getOneTextureBounds();
    m_tileWidth = juce::jmax (1, 4 * one.getWidth());
    m_tileHeight = juce::jmax (1, 4 * one.getHeight());

    // Redraws at once instead of deferring to the next prepareIfNeeded.
    if (redraw)
        prepareImage();
}

void Texture_Trianlge::drawTextureAnimation (juce::Graphics& g, float progress, ANIMATION_TYPE type, int x, int y, bool fillAlphaWithCurrentBrush)
{
    Texture_Animation_Base::drawTextureAnimation (g, progress, type, x, y, fillAlphaWithCurrentBrush);
}

void Texture_Trianlge::_drawInImage()
{
    if (m_image == nullptr)
        return;

    juce::Graphics g (*m_image);
    const auto one = getOneTextureBounds();
    // The pattern repeats every half tile across and every tile down, so any tile-sized scroll is seamless.
    const int stepX = juce::jmax (1, m_tileWidth / 2);
    const int stepY = juce::jmax (1, m_tileHeight / 2);
    // The −1 start and two extra rows and columns cover partial triangles at every edge.
    const int rows = m_image->getHeight() / stepY + 2;
    const int columns = m_image->getWidth() / stepX + 2;

    for (int row = -1; row < rows; ++row)
    {
        // Row −1 gives a remainder of −1, so it is shifted like the other odd rows.
        const int shift = (row % 2 != 0) ? stepX / 2 : 0;

        for (int column = -1; column < columns; ++column)
        {
            Figure_Triangle<int> triangle ({ column * stepX + shift + stepX / 4, row * stepY - one.getY() + stepY / 4 },
                                           (float) m_radius);
            triangle._createFigurePoints();
            const auto path = triangle.createPath();

            // Half-transparent fill, opaque one-pixel outline.
            g.setColour (m_colour.withAlpha ((juce::uint8) 0x7f)); // half-transparent fill, opaque outline
            g.fillPath (path);
            g.setColour (m_colour);
            g.strokePath (path, juce::PathStrokeType (1.0f));
        }
    }
}

//==============================================================================
SingleDrawblePathComponent::SingleDrawblePathComponent()
    : m_path (std::make_unique<DrawableImage_Path>())
{
    // Repaints on hover and press, so getCurrentColor's changes show.
    setRepaintsOnMouseActivity (true);
}

SingleDrawblePathComponent::~SingleDrawblePathComponent() = default;

void SingleDrawblePathComponent::setTargetDrawablePath (DrawableImage_Path* path)
{
    // Takes ownership and deletes the previous path; with null, paint draws nothing. resized sizes
    // the new path.
    m_path.reset (path);
    resized();
}

void SingleDrawblePathComponent::setDefaultColor (juce::Colour colour, bool repaintNow)
{
    m_defaultColour = colour;

    if (repaintNow)
        repaint();
}

void SingleDrawblePathComponent::setOnMouseColor (juce::Colour colour, bool repaintNow)
{
    m_onMouseColour = colour;

    if (repaintNow)
        repaint();
}

void SingleDrawblePathComponent::setPathReduse (int x, int y)
{
    m_pathReduce = { x, y };
    resized();
}

juce::Colour SingleDrawblePathComponent::getCurrentColor() const
{
    auto colour = isMouseOver (true) ? m_onMouseColour : m_defaultColour;

    // While pressed, the colour is passed through towardWhite with a factor of two thirds.
    if (isMouseButtonDown (true))
        colour = GRAPHICS_DRAW::towardWhite (colour, 0.6666667f);

    return colour;
}

void SingleDrawblePathComponent::resized()
{
    // Bounds inset by m_pathReduce on each side, never negative. Example: 40 × 30 with (5, 5)
    // gives (5, 5, 30, 20).
    m_imageArea = { m_pathReduce.x, m_pathReduce.y,
                    juce::jmax (0, getWidth() - 2 * m_pathReduce.x),
                    juce::jmax (0, getHeight() - 2 * m_pathReduce.y) };

    if (m_path != nullptr)
        m_path->setImageSize (m_imageArea, true);
}

void SingleDrawblePathComponent::paint (juce::Graphics& g)
{
    if (m_path == nullptr || m_imageArea.isEmpty())
        return;

    // Setting the colour with redraw true redraws the path image on every paint, even when the
    // colour is unchanged.
    m_path->setColor (getCurrentColor(), true);
    m_path->prepareIfNeeded();
    m_path->drawTextureTo (g, m_pathReduce.x, m_pathReduce.y, false);

    // The hover border uses the full bounds, not the inset image area.
    if (m_needOnMouseBorder && isMouseOver (true))
    {
        g.setColour (m_onMouseColour);
        g.drawRect (getLocalBounds(), 1);
    }
}

//==============================================================================
Texture_Component_Tri::Texture_Component_Tri()
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
}

void Texture_Component_Tri::resized()
{
    // The texture image matches the component, and drawFillTextureTo tiles it over the clip.
    m_texture.setImageSize (getLocalBounds(), true);
}

void Texture_Component_Tri::paint (juce::Graphics& g)
{
    if (! g.getClipBounds().isEmpty())
        m_texture.drawFillTextureTo (g);
}

} // namespace nubo
