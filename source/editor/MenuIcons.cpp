/*
 * Maps each menu icon to the name of an embedded text resource, reads that resource through the
 * generated icon data and parses it as SVG path data into a juce::Path. createDrawing wraps the
 * path in a new DrawableImage_Path.
 */
#include "editor/MenuIcons.h"

#include "NuboIconData.h"

namespace nubo::MenuIcons
{

namespace
{
    const char* resourceName (Icon icon) noexcept
    {
        switch (icon)
        {
            case Icon::languageEnglish:
                return "menu_language_en_svgpath";
            case Icon::languageJapanese:
                return "menu_language_ja_svgpath";
            case Icon::defaultMode:
                return "menu_default_mode_svgpath";
            case Icon::circleOfFifthMode:
                return "menu_circle_of_fifth_mode_svgpath";
            case Icon::analysisMode1:
                return "menu_analysis_mode_1_svgpath";
            case Icon::analysisMode2:
                return "menu_analysis_mode_2_svgpath";
            case Icon::advancedMode:
                return "menu_advanced_mode_svgpath";
            case Icon::stepSequencer:
                return "menu_step_sequencer_svgpath";
            case Icon::titleLogo:
                return "title_logo_svgpath";
        }

        // Reached only for a value outside the listed enumerators.
        return "";
    }
} // namespace

juce::Path getPath (Icon icon)
{
    int size = 0;
    const auto* data = NuboIconData::getNamedResource (resourceName (icon), size);

    // Missing or empty data gives an empty path instead of a parse of nothing.
    if (data == nullptr || size <= 0)
        return {};

    // Exactly size bytes are decoded, and surrounding whitespace is trimmed before parsing.
    return juce::Drawable::parseSVGPath (juce::String::fromUTF8 (data, size).trim());
}

std::unique_ptr<DrawableImage_Path> createDrawing (Icon icon)
{
    // A resource that cannot be read still yields a drawing, holding an empty path.
    return std::make_unique<DrawableImage_Path> (getPath (icon));
}

} // namespace nubo::MenuIcons
