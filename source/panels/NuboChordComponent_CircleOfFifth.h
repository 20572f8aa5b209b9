#pragma once

#include "panels/NuboChordComponent_Base.h"
#include "panels/PanelChordReactions.h"

namespace nubo
{

/**
    Circle Of Fifth Mode: a left column with the settings block above the circle-of-fifths wheel,
    which sits on a framed, textured plate; three chord buttons to its right; the piano roll along
    the bottom. The wheel picks the main key (turned) and the chord root (clicked).

    The plate is painted once per size into an off-screen image and afterwards only drawn.
*/
class NuboChordComponent_CircleOfFifth : public NuboChordComponent_Base
    , public ChordStateReactions
{
public:
    NuboChordComponent_CircleOfFifth (MidiMessageManager* scheduler, int visibleEntries);
    ~NuboChordComponent_CircleOfFifth() override;

    void paint (juce::Graphics& g) override;

    //==============================================================================
    /** The plate behind the wheel: drawn at the wheel area's corner through its translation. */
    DrawableImage_FunctionalImage& getBackdropImage() noexcept { return m_backdrop; }
    Texture_Trianlge& getBackdropTexture() noexcept { return m_texture; }
    /** Where the plate goes: the left column below the settings block, 1 pixel in. */
    juce::Rectangle<int> getWheelArea() const noexcept { return m_wheelArea; }

    /** Paints the plate into an image of size w × h: frame, gradient plate with highlight and
        outline, texture, the disc behind the wheel and the corner dots. */
    void paintBackdrop (juce::Graphics& g, int w, int h);

private:
    /** The wheel turns to a new main key before the shared reaction, and is repainted after it. */
    void beforeChordReaction (Change change) override;
    void afterChordReaction (Change change) override;
    void layoutCircleOfFifth();

    DrawableImage_FunctionalImage m_backdrop { 256, 256, juce::Image::ARGB };
    Texture_Trianlge m_texture;
    juce::Rectangle<int> m_wheelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NuboChordComponent_CircleOfFifth)
};

} // namespace nubo
