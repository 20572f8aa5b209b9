#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace nubo
{

/** The drawing state of a software-rendered context (its device transform, clip, fill, resampling
    quality and target image), or null for any other context. */
const juce::RenderingHelpers::SoftwareRendererSavedState* softwareRendererStateOf (juce::Graphics& g);

/**
    Where each row of an ARGB image is opaque. Drawn at whole pixels, an opaque pixel simply
    replaces what is under it, so those runs are copied and only the others blended: the very
    pixels juce::Graphics::drawImageAt gives, without its per-pixel blend where none is needed.
*/
class OpaqueRuns
{
public:
    OpaqueRuns() = default;
    /** Finds the runs of image; an image that is not ARGB gets none and is never drawn by drawAt. */
    explicit OpaqueRuns (const juce::Image& image);

    /** Draws image (the one these runs were found in) with its top left at (x, y) and returns
        true; or returns false, drawing nothing, where the quick way would not give drawImageAt's
        pixels: anything but a software context onto an ARGB image, translating by whole pixels
        with an opaque fill colour and a rectangle-list clip. */
    bool drawAt (juce::Graphics& g, const juce::Image& image, int x, int y) const;

private:
    int m_width = 0, m_height = 0;
    std::vector<int> m_rowStarts; // per row, where its runs begin in m_runs; one more at the end
    std::vector<int> m_runs;      // per row, [begin, end) pairs of opaque columns
};

} // namespace nubo
