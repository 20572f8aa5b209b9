/*
 * Lets an ARGB image be drawn at whole pixels by copying its fully opaque pixels and blending only
 * the rest, which gives the same result as juce::Graphics::drawImageAt. The OpaqueRuns constructor
 * scans each row once and stores [begin, end) column pairs, with a per-row index into that list.
 * drawAt reads the software renderer's saved state through softwareRendererStateOf and returns
 * false whenever that state rules out the shortcut. Otherwise it walks each clip rectangle row by
 * row, blending the gaps and copying each opaque run with memcpy.
 */
#include "widgets/ExactBlit.h"

#include <cstring>

namespace nubo
{

namespace
{
    using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;
    using RectangleListClip = juce::RenderingHelpers::ClipRegions<SoftwareState>::RectangleListRegion;

    // The software renderer keeps its state to itself; this reads it through the protected stack.
    struct SoftwareRendererStack final : juce::LowLevelGraphicsSoftwareRenderer
    {
        // Naming the protected member through a derived class gives a member pointer that can be
        // applied to any software renderer; dereferencing the stack yields its current saved
        // state.
        static const SoftwareState* of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
        {
            return &*(renderer.*(&SoftwareRendererStack::stack));
        }
    };
} // namespace

const juce::RenderingHelpers::SoftwareRendererSavedState* softwareRendererStateOf (juce::Graphics& g)
{
    // The dynamic_cast yields null for any other kind of low-level context, so callers fall back
    // to normal drawing.
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? SoftwareRendererStack::of (*renderer) : nullptr;
}

OpaqueRuns::OpaqueRuns (const juce::Image& image)
{
    // An invalid or non-ARGB image leaves m_rowStarts empty, and drawAt treats that as "cannot
    // draw".
    if (! image.isValid() || image.getFormat() != juce::Image::ARGB)
        return;

    m_width = image.getWidth();
    m_height = image.getHeight();
    // There is one entry per row plus a closing one, so the runs of row y are always the entries
    // from m_rowStarts[y] up to m_rowStarts[y + 1].
    m_rowStarts.reserve ((size_t) m_height + 1);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < m_height; ++y)
    {
        m_rowStarts.push_back ((int) m_runs.size());
        const auto* row = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));

        for (int x = 0; x < m_width;)
        {
            if (row[x].getAlpha() != 0xff)
            {
                ++x;
                continue;
            }

            // For alphas 0xff 0xff 0x80 0xff the row stores the pairs (0, 2) and (3, 4).
            const int begin = x;

            while (x < m_width && row[x].getAlpha() == 0xff)
                ++x;

            m_runs.push_back (begin);
            m_runs.push_back (x);
        }
    }

    m_rowStarts.push_back ((int) m_runs.size());
}

bool OpaqueRuns::drawAt (juce::Graphics& g, const juce::Image& image, int x, int y) const
{
    const auto* state = softwareRendererStateOf (g);

    if (state == nullptr || m_rowStarts.empty() || image.getWidth() != m_width || image.getHeight() != m_height
        || image.getFormat() != juce::Image::ARGB || ! state->transform.isOnlyTranslated
        || state->fillType.colour.getAlpha() != 0xff || state->image.getFormat() != juce::Image::ARGB)
        return false;

    // A null clip means everything is clipped away, so nothing is drawn and the draw counts as
    // done.
    if (state->clip == nullptr)
        return true; // nothing is visible: drawImageAt draws nothing either

    const auto* clip = dynamic_cast<const RectangleListClip*> (state->clip.get());

    if (clip == nullptr)
        return false;

    // For a 10 by 10 image at (5, 5) under an offset of (100, 0), device is (105, 5, 10, 10);
    // target is that rectangle cut to the canvas.
    const auto device = juce::Rectangle<int> (x, y, m_width, m_height) + state->transform.offset;
    const auto target = device.getIntersection (state->image.getBounds());

    if (target.isEmpty() || ! clip->clip.intersectsRectangle (target))
        return true;

    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    auto canvas = state->image; // the same pixels
    juce::Image::BitmapData dest (canvas, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                                  juce::Image::BitmapData::readWrite);

    // If device starts at x = -3, target starts at 0 and offset is 3, so image column 3 lands on
    // dest column 0.
    const int offset = target.getX() - device.getX(); // of the first target column in the image

    for (auto r : clip->clip)
    {
        // Rectangles outside the target become empty and contribute no rows.
        r = r.getIntersection (target);

        for (int dy = r.getY(); dy < r.getBottom(); ++dy)
        {
            const int sy = dy - device.getY();
            const auto* src = reinterpret_cast<const juce::PixelARGB*> (source.getLinePointer (sy));
            auto* dst = reinterpret_cast<juce::PixelARGB*> (dest.getLinePointer (dy - target.getY()));
            const int right = r.getRight() - device.getX();
            int sx = r.getX() - device.getX();

            // Columns are the image's: source pixel sx lands on dst[sx - offset].
            const auto blend = [src, dst, offset] (int from, int to) {
                for (int i = from; i < to; ++i)
                    dst[i - offset].blend (src[i]);
            };

            // Runs that end before sx produce begin >= end and are skipped. Each kept run blends
            // the gap up to it and copies its own pixels, and sx moves past it.
            for (int i = m_rowStarts[(size_t) sy]; i < m_rowStarts[(size_t) sy + 1] && sx < right; i += 2)
            {
                const int begin = juce::jmax (sx, m_runs[(size_t) i]), end = juce::jmin (right, m_runs[(size_t) i + 1]);

                if (begin >= end)
                    continue;

                blend (sx, begin);
                std::memcpy (dst + (begin - offset), src + begin, (size_t) (end - begin) * sizeof (juce::PixelARGB));
                sx = end;
            }

            // Blends whatever lies after the last opaque run, up to the clip rectangle's right
            // edge.
            blend (sx, right);
        }
    }

    return true;
}

} // namespace nubo
