#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "widgets/RoulletCircleButton.h"

#include <functional>
#include <vector>

namespace nubo
{

/**
    The circle-of-fifths wheel: twelve segments in fifths order, the major keys on the outer band
    and their relative minors on the inner band, C and Am at twelve o'clock.

    A left click makes the clicked key the panel's chord root; turning the mouse wheel turns the
    circle and makes the key at the top the panel's main key; a right click switches to the next
    of thirteen colour styles. The style index and the sub-sector count are saved with the plug-in
    state and brought back with applyStyleFromIndex.
*/
class NuboChordComponent_Base::_nuboChord_CircleOfFifth final : public RoulletCircleButton_Double
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    using StyleFunction = std::function<void (_nuboChord_CircleOfFifth*)>;

    /** Builds the thirteen colour styles as function objects. */
    class _nuboChord_CircleOfFifth_Style
    {
    public:
        struct Values
        {
            float innerRadiusRatio;
            float splitRatio;
            float hueStart;
            float hueRange;
            float saturation;
            float brightness;
            bool greyscale;
            juce::Colour labelColour;
        };

        /** The values of style index (0 … 12). */
        static Values getValues (int index);
        /** A function that gives a wheel these values; styles 0 to 2 also reset every segment to
            two sub-sectors. */
        static StyleFunction makeStyle (int index);
        /** All thirteen, in order. */
        static std::vector<StyleFunction> createAllStyles();

        static constexpr int styleCount = 13;
    };

    static constexpr int childTypeCode = 12;
    static constexpr int maxSubSectors = 10;

    explicit _nuboChord_CircleOfFifth (NuboChordComponent_Base* panel);
    ~_nuboChord_CircleOfFifth() override;

    /** Style = |index mod 13|, sub-sector count = max (subSectorCount, 1), drawn with at most 10
        sub-sectors per segment. */
    void applyStyleFromIndex (int index, int subSectorCount);

    int getStyleIndex() const noexcept { return m_styleIndex; }
    int getSubSectorCount() const noexcept { return m_subSectorCount; }
    int getStyleCount() const noexcept { return (int) m_styles.size(); }
    juce::Colour getLabelColour() const noexcept { return m_textColour; }

    /** The outer name of the entry at the top of the wheel. */
    juce::String getTopEntryName() const;

    void _createButtonComponentsInfo() override;

    /** Draws the wheel from a picture of the whole wheel (segments, labels, outlines, centre
        text), composed again only when something it shows has changed. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** How often the whole-wheel picture has been composed. */
    int getComposeCount() const noexcept { return m_composeCount; }

    /** Called after a right click has switched the style (not after applyStyleFromIndex). */
    std::function<void()> onStyleChanged;

    //==============================================================================
    // What the styles set.
    /** Sets the outer, then the inner radius ratio, each re-placing the segments. */
    void setRadiusRatioPair (float outerRatio, float innerRatio);
    /** The sub-sector count of every segment (limited to 1 … 10), rebuilt and re-placed. */
    void setSubSectorsOfAllSegments (int count);
    void setLabelColour (juce::Colour colour) { m_textColour = colour; }

private:
    void installClosures (One_CircleButtonInfo& record);
    void onLeftClick (const One_CircleButtonInfo& record);
    void onRightClick();
    void onWheel (const juce::MouseWheelDetails& wheel);
    /** Runs the current style, applies the sub-sector count and renders the picture again. */
    void runCurrentStyle();
    void paintCentreName (juce::Graphics& g);

    /** What the composed picture depends on besides the records' fixed names. */
    struct ComposeKey
    {
        int width, height, startIndex, hovered, generation;
        bool redrawPending;
        juce::uint32 labelColour;
        float angle, scaleX, scaleY;

        bool operator== (const ComposeKey& o) const noexcept
        {
            return width == o.width && height == o.height && startIndex == o.startIndex && hovered == o.hovered
                && generation == o.generation && redrawPending == o.redrawPending && labelColour == o.labelColour && angle == o.angle
                && scaleX == o.scaleX && scaleY == o.scaleY;
        }
    };
    ComposeKey currentComposeKey() const noexcept;

    std::vector<StyleFunction> m_styles;
    int m_styleIndex = 0;
    int m_subSectorCount = 2;

    juce::Image m_composed;
    ComposeKey m_composedKey {};
    int m_generation = 0;
    int m_composeCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_CircleOfFifth)
};

} // namespace nubo
