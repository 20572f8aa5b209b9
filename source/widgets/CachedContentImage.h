#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nubo
{

/**
    The opaque picture of a component's content: drawn again only after markStale() or when the
    component's size changed, so a repaint of an unchanged control is one image blit.
*/
class CachedContentImage
{
public:
    void markStale() noexcept { stale = true; }
    bool isStale() const noexcept { return stale; }

    /** The picture at width × height, drawn by paintContent (a callable taking juce::Graphics&)
        first when it is stale or of another size. */
    template <typename PaintContent>
    const juce::Image& get (int width, int height, PaintContent&& paintContent)
    {
        const bool resized = image.getWidth() != width || image.getHeight() != height;

        if (resized)
            image = juce::Image (juce::Image::RGB, width, height, false);

        if (stale || resized)
        {
            juce::Graphics g (image);
            paintContent (g);
            stale = false;
        }

        return image;
    }

private:
    juce::Image image;
    bool stale = true;
};

} // namespace nubo
