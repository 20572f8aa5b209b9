/*
 * Implements the piano-roll key row of a chord panel. The constructor gives paint functions to two
 * key faces and four chord marks, then builds one record per key, and installClosures gives each
 * record its resize, click, wheel and paint closures. To paint a key, the code asks getKeyMarking,
 * which reads the owner panel's chord tones, root, chord name, inversion, note order and main key.
 * From these it decides the key's mark, interval, position, tag and scale function. Clicks and
 * wheel steps write the chord root back to the panel and keep the panel's chord-root roulette in
 * step.
 */
#include "panels/PianoRollButton.h"

#include "common/ValueLimits.h"
#include "panels/SettingRoulettes.h"
#include "theory/Define_PitchName.h"
#include "theory/PitchNameInfo.h"
#include "common/Utf8Text.h"
#include "widgets/FontManager.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

namespace nubo
{

using Base = NuboChordComponent_Base;
using PianoRoll = Base::_nuboChord_PitchNamePianoRollButton;

namespace
{
    // Fills the whole image with a gradient of colour and strokes its outline with a shadow; used
    // for the light and dark key faces.
    void paintWholeFace (juce::Graphics& g, DrawableImage_FunctionalImage* image, juce::Colour colour)
    {
        juce::Path face;
        face.addRectangle (0.0f, 0.0f, (float) image->getImageWidth(), (float) image->getImageHeight());
        GRAPHICS_DRAW::DrawGradiRect (g, face, colour);
        GRAPHICS_DRAW::DrawRectStroke_WithShadow (g, face);
    }

    // Marks the key from top down to the bottom; top is clamped to the image height, so the
    // rectangle's height is never negative.
    void paintLowerMark (juce::Graphics& g, DrawableImage_FunctionalImage* image, juce::Colour colour, int top)
    {
        const int w = image->getImageWidth(), h = image->getImageHeight();
        const int y = juce::jmin (top, h);
        juce::Path mark;
        mark.addRectangle (0.0f, (float) y, (float) w, (float) (h - y));
        GRAPHICS_DRAW::DrawGradiRect (g, mark, colour);
        GRAPHICS_DRAW::DrawRectStroke_WithShadow2 (g, mark);
    }

    // Every name comparison in getKeyMarking goes through these pitch-class names, so octave
    // differences disappear.
    juce::String sharpName (int pitch)
    {
        return Define_PitchName::getPitchClassName (pitchClassOf (pitch), false);
    }
} // namespace

PianoRoll::_nuboChord_PitchNamePianoRollButton (Base* panel, juce::StringArray names, int visibleCount)
    : RouletteButton (std::move (names), visibleCount, ROULETTE_TYPE_HORIZONTAL)
{
    // m_owner must stay valid for the button's life, because every query, click and wheel step
    // goes through it.
    m_owner = panel;
    m_childType = CHILD_TYPE_PIANO_ROLL;

    m_normalFace.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintWholeFace (g, image, RYBColorHelper::m_white_A_Col.colour);
    });
    m_darkFace.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintWholeFace (g, image, RYBColorHelper::m_Dark_A_Col.colour);
    });
    m_rootMark.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        // The root, bass and tone marks cover the key below its top sixth, and the omitted mark
        // starts lower. For h 120, those starts are 20 and 27.
        paintLowerMark (g, image, RYBColorHelper::m_NuboCHord_PitchColor_ChordRoot.colour, image->getImageHeight() / 6);
    });
    m_bassMark.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintLowerMark (g, image, RYBColorHelper::m_NuboChord_PitchColor_ChordBaseTone.colour, image->getImageHeight() / 6);
    });
    m_toneMark.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintLowerMark (g, image, RYBColorHelper::m_NuboChord_PitchColor_ChordTone.colour, image->getImageHeight() / 6);
    });
    m_omittedMark.setImagePaintFunk ([] (juce::Graphics& g, DrawableImage_FunctionalImage* image) {
        paintLowerMark (g, image, GRAPHICS_DRAW::towardWhite (RYBColorHelper::m_Dark_A_Col.colour, 0.7407407f),
                        (int) ((float) image->getImageHeight() / 4.3f));
    });

    _createRouletButonInfo();
    _createButtonComponent();
    setOnMouseCursor (juce::MouseCursor::PointingHandCursor);
}

PianoRoll::~_nuboChord_PitchNamePianoRollButton() = default;

void PianoRoll::_createRouletButonInfo()
{
    // Each record gets its closures as it is created.
    _createRecords ([this] (One_RouletButton_Info& record) { installClosures (record); });
}

juce::String PianoRoll::_getPitchNameString (One_RouletButton_Info* record) const
{
    return record->m_name;
}

bool PianoRoll::_isMajorScale (One_RouletButton_Info* record) const
{
    // A key is light when its name appears in the main key's major-scale name list. The match is
    // by string, so the spellings must agree.
    return PitchNameInfo::getMajorScaleStringArry (m_owner->getMainKey(), false).contains (_getPitchNameString (record));
}

namespace
{
    // Compares pitch classes, so a degree matches in any octave; key 62 plus 7 gives 69, which has
    // the same class as 57 or 81.
    bool isDegreeOfKey (const juce::String& name, int key, int semitones)
    {
        const int p = PitchNameInfo::getPitchNumberFromStringNO (name);
        return pitchClassOf (p) == pitchClassOf (key + semitones);
    }
} // namespace

bool PianoRoll::_isTonicNote (One_RouletButton_Info* record) const
{
    return isDegreeOfKey (_getPitchNameString (record), m_owner->getMainKey(), 0);
}

bool PianoRoll::_isSubDominatNote (One_RouletButton_Info* record) const
{
    return isDegreeOfKey (_getPitchNameString (record), m_owner->getMainKey(), 5);
}

bool PianoRoll::_isDominatNote (One_RouletButton_Info* record) const
{
    return isDegreeOfKey (_getPitchNameString (record), m_owner->getMainKey(), 7);
}

bool PianoRoll::_isLeadingNote (One_RouletButton_Info* record) const
{
    return isDegreeOfKey (_getPitchNameString (record), m_owner->getMainKey(), 11);
}

bool PianoRoll::isNormalNoteOrder (const juce::String& order)
{
    // Static, so the UTF-8 conversion happens only once.
    static const juce::String normalJa = utf8Text (u8"標準");
    return order == "Normal" || order == normalJa;
}

PianoRoll::KeyMarking PianoRoll::getKeyMarking (const juce::String& name) const
{
    KeyMarking marking;
    auto* panel = m_owner;

    // Names of the tones actually played, used to tell omitted chord tones from played ones.
    juce::StringArray played;
    for (auto pitch : panel->getChordTones (false))
        played.add (sharpName (pitch));

    const int root = panel->getChordRootPitchNum();
    // The chord built from the current root, name and inversion, which is compared with played to
    // find omitted tones.
    const auto chord = panel->getChordToneChoose (root, panel->getChordName(), panel->getChordInvertType(), nullptr, false);

    // The bass is the lowest pitch of that chord; an empty chord leaves it at 0 and marks nothing.
    int lowest = 0;
    for (int i = 0; i < chord.size(); ++i)
        lowest = i == 0 ? chord[i] : juce::jmin (lowest, chord[i]);

    const auto bassName = sharpName (lowest);
    const auto rootName = sharpName (root);
    const int kp = PitchNameInfo::getPitchNumberFromStringNO (name);
    // With a normal note order, no tone is ever marked omitted.
    const bool normalOrder = isNormalNoteOrder (panel->getNoteReplaceOrder());

    for (int i = 0; i < chord.size(); ++i)
    {
        const auto toneName = sharpName (chord[i]);

        // Only the first chord tone whose class name equals this key is used, because the loop
        // breaks after it.
        if (toneName != name)
            continue;

        // Omitted takes priority over bass, and bass over root, so the root of a root-position
        // chord shows as bass.
        if (! normalOrder && ! played.contains (toneName))
            marking.mark = KeyMarking::omitted;
        else if (name == bassName)
            marking.mark = KeyMarking::bass;
        else if (name == rootName)
            marking.mark = KeyMarking::root;
        else
            marking.mark = KeyMarking::tone;

        // d is a plain difference when the key's pitch is above the root; otherwise it is 12 minus
        // the absolute class difference, or 0 for the same class. For root 64 and key 0, the
        // classes are 4 and 0, so d is 8.
        int d = 0;
        if (root < kp)
            d = kp - root;
        else if (pitchClassOf (root) != pitchClassOf (kp))
            d = 12 - std::abs (pitchClassOf (root) - pitchClassOf (kp));

        marking.interval = PitchNameInfo::getDegreeName (d);
        // Positions count from 1 in the chord's order.
        marking.position = i + 1;
        // For the tag, Root takes priority over Bass, the opposite of the mark.
        marking.tag = name == rootName ? "Root" : (name == bassName ? "Bass" : juce::String());
        break;
    }

    // A scale function is given to any key, chord tone or not, taking the first match among tonic,
    // subdominant, dominant and leading tone.
    const int key = panel->getMainKey();
    if (isDegreeOfKey (name, key, 0))
        marking.function = PitchNameInfo::getTonicString();
    else if (isDegreeOfKey (name, key, 5))
        marking.function = PitchNameInfo::getSubDominantString();
    else if (isDegreeOfKey (name, key, 7))
        marking.function = PitchNameInfo::getDominantString();
    else if (isDegreeOfKey (name, key, 11))
        marking.function = PitchNameInfo::getLeadingString();

    return marking;
}

void PianoRoll::paintKey (juce::Graphics& g, One_RouletButton_Info& record, int w, int h)
{
    // Each layer is drawn over the last: the face, then the mark, the texts, the hover outline and
    // finally the key name.
    const juce::Rectangle<int> cell (0, 0, w, h);
    (_isMajorScale (&record) ? m_normalFace : m_darkFace).drawTextureToFit (g, cell, false);

    const auto name = _getPitchNameString (&record);
    const auto marking = getKeyMarking (name);

    if (marking.mark != KeyMarking::none)
    {
        auto& image = marking.mark == KeyMarking::omitted ? m_omittedMark
            : marking.mark == KeyMarking::bass            ? m_bassMark
            : marking.mark == KeyMarking::root            ? m_rootMark
                                                          : m_toneMark;
        image.drawTextureToFit (g, cell, false);

        // The interval text sits in the bottom fifth of the key, with a font 4 pixels smaller than
        // that band. For h 100, the band is 20 pixels at y 82 and the font is 16.
        const int fifth = juce::jmin (h / 5, h);
        const int s = juce::jmax (fifth - 4, 0);
        g.setColour (juce::Colours::black);
        g.setFont (FontManager::getFont (FontManager::MIG1BT, s, juce::Font::bold, 0.0f));
        g.drawFittedText (marking.interval, 2, h + 2 - fifth, w - 4, s, juce::Justification::centred, 2);

        const auto& small = FontManager::getFont (FontManager::MIG1BT, (int) ((float) s * 0.8f), juce::Font::plain, 0.0f);
        g.setFont (small);
        const int f = (int) small.getHeight();
        // q is a centred square, two thirds of the shorter side. The position number is raised
        // above its middle by f/1.5, or by f/2 - 2 for an omitted mark.
        const int q = (int) ((float) juce::jmin (w, h) / 1.5f);
        const int o = marking.mark == KeyMarking::omitted ? 2 - f / 2 : (int) (-(float) f / 1.5f);
        g.drawFittedText (juce::String::formatted (" %d", marking.position), w / 2 - q / 2, h / 2 - q / 2 + o, q, f,
                          juce::Justification::centred, 2);

        if (marking.tag.isNotEmpty())
            g.drawText (marking.tag, w / 2 - q / 2, h / 2 - q / 2 + q, q, f, juce::Justification::centred, true);
    }

    if (marking.function.isNotEmpty())
    {
        // The function text sits in the top sixth, with a font 4 pixels smaller than that band.
        const int t = juce::jmax (juce::jmin (h / 6, h) - 4, 0);
        g.setColour (juce::Colours::black);
        g.setFont (FontManager::getFont (FontManager::MIG1BT, t, juce::Font::bold, 0.0f));
        g.drawFittedText (marking.function, 2, 2, w - 4, t, juce::Justification::centred, 1);
    }

    // isMouseOver (true) also counts the pointer over child components.
    const bool over = record.m_component != nullptr && record.m_component->isMouseOver (true);

    if (over)
    {
        g.setColour (juce::Colours::black);
        g.drawRect (cell, 2);
    }

    g.setColour (over ? juce::Colours::red : juce::Colours::black);
    g.setFont (FontManager::getFont (FontManager::MIG1BT, juce::jmin (w, h) / 2, juce::Font::bold, 0.0f));
    // The name is spelled by the panel's current pitch-name rule, drawn over everything else, and
    // turns red under the mouse.
    g.drawFittedText (m_owner->getPitchNameStringByPitchNameRoule (name), cell, juce::Justification::centred, 3);
}

void PianoRoll::installClosures (One_RouletButton_Info& record)
{
    auto* r = &record;

    record.m_movedOrResizedFunc = [this] (juce::Component&, bool, bool wasResized) {
        // Moves alone are ignored; on a resize, all four mark images follow the size of one
        // button.
        if (! wasResized)
            return;

        const auto size = getOneButtonBounds();

        for (auto* image : { &m_rootMark, &m_bassMark, &m_toneMark, &m_omittedMark })
            image->setImageSize (size.getWidth(), size.getHeight(), true);
    };

    record.m_mouseDownFunc = [this, r] (const juce::MouseEvent& e) {
        // Right clicks do nothing.
        if (e.mods.isRightButtonDown())
            return;

        const auto name = r->m_name;
        // Sets the panel's chord root, then moves the chord-root roulette to the same name so that
        // the two agree.
        m_owner->setChordRootPitchNum (PitchNameInfo::getPitchNumberFromString (name));

        if (auto* root = m_owner->_getCurentChordRootButton())
            root->setCurrentStartIndexFromButtonName (name, true, true);

        repaint();
    };

    record.m_mouseWheelFunc = [this] (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) {
        auto* root = m_owner->_getCurentChordRootButton();

        if (root == nullptr)
            return;

        // Wheel up steps the root roulette back one entry and wheel down steps it forward. The
        // panel root then follows the roulette's current entry, not the key under the mouse.
        root->addCurrentStartIndex (wheel.deltaY > 0.0f ? -1 : 1);
        m_owner->setChordRootPitchNum (PitchNameInfo::getPitchNumberFromString (currentEntryName (*root)));
        repaint();
    };

    record.m_paintFunc = [this, r] (juce::Graphics& g) {
        // There is nothing to paint without a component or with an empty clip.
        if (r->m_component == nullptr || g.getClipBounds().isEmpty())
            return;

        paintKey (g, *r, r->m_component->getWidth(), r->m_component->getHeight());
    };
}

} // namespace nubo
