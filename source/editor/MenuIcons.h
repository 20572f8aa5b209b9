#pragma once

#include "widgets/DrawableImage_Bass.h"

#include <memory>

namespace nubo
{

/** The menu bar's drawings, embedded as SVG path data (resources/icons/). */
namespace MenuIcons
{
    enum class Icon
    {
        languageEnglish,
        languageJapanese,
        defaultMode,
        circleOfFifthMode,
        analysisMode1,
        analysisMode2,
        advancedMode,
        stepSequencer,
        titleLogo
    };

    /** The drawing's path, in its own units (parsed on every call; nothing is cached). */
    juce::Path getPath (Icon icon);

    /** A new image of the drawing, for a SingleDrawblePathComponent to own. */
    std::unique_ptr<DrawableImage_Path> createDrawing (Icon icon);
} // namespace MenuIcons

} // namespace nubo
