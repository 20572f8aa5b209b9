/*
 * A piano keyboard of real pitches firstKey … lastKey, built on the piano-roll roulette, with one
 * record per key whose mouse, wheel and paint closures are installed here. It shows either a
 * target chord handed in by updateTargetChordTone or a chord played at the input through
 * showPlayedChord. Every such change goes through rebuildOverlay, which maps tones to key records
 * and collects pairs a fifth, a third or an octave apart. paintAnalysisKey then draws each key
 * with its root, bass and tone marks and degree names, and paintOverChildren draws the brackets,
 * bars and name box on top. A click on a key sets the panel's chord root; a click on the name box
 * hands a played chord back to the panel.
 */
#include "panels/AnalysisKeyboard.h"

#include "common/ValueLimits.h"
#include "panels/NuboChordComponent_Analysis.h"
#include "panels/SettingRoulettes.h"
#include "theory/Define_PitchName.h"
#include "theory/PitchNameInfo.h"
#include "widgets/FontManager.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

#include <cmath>

namespace nubo
{

using Base = NuboChordComponent_Base;
using Keyboard = Base::_nuboChord_PitchNameAnalysisButton;

namespace
{
    // One button name per key, the pitch number as text ("24" … "115"). Records are later read
    // back by parsing these names with getIntValue.
    juce::StringArray keyNames()
    {
        juce::StringArray names;

        for (int pitch = Keyboard::firstKey; pitch <= Keyboard::lastKey; ++pitch)
            names.add (juce::String (pitch));

        return names;
    }
} // namespace

//==============================================================================
Keyboard::_PairButtonForDegree::_PairButtonForDegree (One_RouletButton_Info* lower, One_RouletButton_Info* upper, int distance,
                                                      juce::Array<int> sortedTones)
    : m_lower (lower)
    , m_upper (upper)
    , m_distance (distance)
    , m_tones (std::move (sortedTones))
{
}

void Keyboard::_PairButtonForDegree::drawAsThirdDegree (juce::Graphics& g, int, int, const juce::Rectangle<int>& area) const
{
    // The keyboard is found through the lower record's owner; with no lower record, or an owner of
    // another type, nothing is drawn.
    auto* keyboard = m_lower != nullptr ? dynamic_cast<Keyboard*> (m_lower->m_owner) : nullptr;

    if (keyboard == nullptr)
        return;

    const auto bar = keyboard->getThirdBar (*this);

    if (bar.isEmpty())
        return;

    juce::Path path;
    path.addRectangle (bar);
    GRAPHICS_DRAW::DrawGradiRect (g, path, RYBColorHelper::m_white_B_Col.colour);

    const int b = (int) bar.getHeight();
    g.setColour (juce::Colours::black);
    // The interval name is set at 85% of the bar height and clipped to the bar less 3 px on each
    // side, with its size kept non-negative.
    g.setFont (FontManager::getFont (FontManager::MIG1BT, (int) (0.85f * (float) b), juce::Font::plain, 0.0f));
    const auto text = bar.toNearestInt().reduced (3);
    g.drawText (PitchNameInfo::getDegreeName (m_distance),
                juce::Rectangle<int> (text.getX(), text.getY(), juce::jmax (0, text.getWidth()), juce::jmax (0, text.getHeight())),
                juce::Justification::centred, true);
    juce::ignoreUnused (area);
}

//==============================================================================
Keyboard::_nuboChord_PitchNameAnalysisButton (Base* panel)
    : _nuboChord_PitchNamePianoRollButton (panel, keyNames(), 70)
{
    // The records and their closures are created before the button components, and both exist
    // before the roulette type, visible count and start key are set.
    m_childType = CHILD_TYPE_ANALYSIS_KEYBOARD;
    _createRouletButonInfo();
    _createButtonComponent();
    setRoulletType (ROULETTE_TYPE_HORIZONTAL_CENTRED, false);
    setVisibleNum (startVisibleKeys, true, false);
    // The view starts at the key named "57".
    setCurrentStartIndexFromButtonName ("57", true, false);
    setOnMouseCursor (juce::MouseCursor::PointingHandCursor);

    // addChildComponent leaves the target hidden until a played chord is shown. It stays on top so
    // the key cells cannot cover it.
    m_nameBoxTarget.setAlwaysOnTop (true);
    m_nameBoxTarget.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addChildComponent (m_nameBoxTarget);
}

Keyboard::~_nuboChord_PitchNameAnalysisButton() = default;

void Keyboard::_createRouletButonInfo()
{
    // Each record gets the analysis closures as it is created.
    _createRecords ([this] (One_RouletButton_Info& record) { installAnalysisClosures (record); });
}

juce::String Keyboard::_getPitchNameString (One_RouletButton_Info* record) const
{
    // The record name is the pitch number, so the name comes from that pitch's pitch class.
    return Define_PitchName::getPitchClassName (pitchClassOf (record->m_name.getIntValue()), false);
}

One_RouletButton_Info* Keyboard::recordOfPitch (int pitch) const
{
    // Records are in pitch order from firstKey: 24 is index 0 and 115 is index 91. A pitch outside
    // the range gives nullptr.
    const int index = pitch - firstKey;
    return index >= 0 && index < m_infos.size() ? m_infos[index] : nullptr;
}

void Keyboard::updateTargetChordTone (PitchChordManager* manager, juce::Array<int> tones)
{
    // A played chord stays on show while the target chord is the same (a scroll hands it in again).
    if (m_showingPlayed && (manager != m_target || tones != m_targetTones))
        m_showingPlayed = false;

    // The overlay is rebuilt on every call, even when the tones are unchanged, so a played chord
    // that is ended here is replaced at once.
    m_targetTones = tones;
    m_target = manager;
    rebuildOverlay();
}

void Keyboard::showPlayedChord (juce::Array<int> pitches, int rootClass, const juce::String& name)
{
    // Sorted so that getFirst is the lowest key, which paintAnalysisKey treats as the bass.
    pitches.sort();
    m_playedTones = pitches;
    // An out-of-range root class is stored as −1, which marks the chord as unrecognised: its keys
    // are shown plainly.
    m_playedRoot = rootClass >= 0 && rootClass < 12 ? rootClass : -1;
    m_playedName = name;
    m_showingPlayed = true;
    rebuildOverlay();
}

void Keyboard::clearPlayedChord()
{
    // When the target chord is already on show there is nothing to rebuild.
    if (! m_showingPlayed)
        return;

    m_showingPlayed = false;
    rebuildOverlay();
}

void Keyboard::rebuildOverlay()
{
    // Everything is cleared first, so each call reflects only the tones now on show.
    m_fifthPairs.clear();
    m_minorThirdPairs.clear();
    m_majorThirdPairs.clear();
    m_octavePairs.clear();
    m_targetKeys.clear();

    const auto& tones = m_showingPlayed ? m_playedTones : m_targetTones;

    // A tone outside firstKey … lastKey has no record and gets no mark.
    for (auto tone : tones)
        if (auto* record = recordOfPitch (tone))
            m_targetKeys.add (record);

    // The name box is placed and a repaint is requested before the early return, so an
    // unrecognised played chord still shows its keys and name.
    placeNameBoxTarget();
    repaint();

    // Held keys that name no chord are shown plainly: no brackets, no bars.
    if (m_showingPlayed && m_playedRoot < 0)
        return;

    // Interval distances in semitones: 7 for a fifth, 3 for a minor third, 4 for a major third, 12
    // for an octave.
    const struct
    {
        int distance;
        std::vector<_PairButtonForDegree>* pairs;
    } kinds[] = { { 7, &m_fifthPairs }, { 3, &m_minorThirdPairs }, { 4, &m_majorThirdPairs }, { 12, &m_octavePairs } };

    for (const auto& kind : kinds)
    {
        for (const auto& info : ChordDegreeDetector::getDegreeInfo_Order (tones, kind.distance))
        {
            // Each detected pair names its lower and upper tones by index into info.tones.
            auto* lower = recordOfPitch (info.tones[info.lowerIndex]);
            auto* upper = recordOfPitch (info.tones[info.upperIndex]);

            // A pair is kept only when both of its keys lie on the keyboard.
            if (lower != nullptr && upper != nullptr)
                kind.pairs->emplace_back (lower, upper, info.distance, info.tones);
        }
    }
}

juce::String Keyboard::getNameBoxText() const
{
    // While a played chord is on show, its name takes the place of the target's name; with no
    // target the text is empty.
    if (m_showingPlayed)
        return m_playedName;

    return m_target != nullptr ? m_target->getFullChordName() : juce::String();
}

juce::Rectangle<int> Keyboard::getNameBoxBounds() const
{
    const auto name = getNameBoxText();

    if (name.isEmpty())
        return {};

    const auto& font = FontManager::getFont (FontManager::MIG1BT, 14, juce::Font::plain, 0.0f);
    // Text width and height are capped at the component size. The box starts at (2, 2) with 2 px
    // of padding on each side, so a 60 px wide name gives a box 64 px wide.
    const int tw = juce::jmin ((int) std::ceil (font.getStringWidthFloat (name)), getWidth());
    const int th = juce::jmin ((int) std::ceil (font.getHeight()), getHeight());
    return { 2, 2, tw + 4, th + 4 };
}

void Keyboard::placeNameBoxTarget()
{
    m_nameBoxTarget.setBounds (getNameBoxBounds());
    // The target is clickable only for a played chord. A target chord's name box is drawn but
    // cannot be clicked.
    m_nameBoxTarget.setVisible (m_showingPlayed && ! m_nameBoxTarget.getBounds().isEmpty());
}

void Keyboard::resized()
{
    _nuboChord_PitchNamePianoRollButton::resized();
    // Placed again because the name box's size is capped by the component's size.
    placeNameBoxTarget();
}

void Keyboard::NameBoxTarget::mouseUp (const juce::MouseEvent& e)
{
    // Fires only when the button is released inside the box, so dragging out of it cancels the
    // click.
    if (getLocalBounds().contains (e.getPosition()))
        keyboard.nameBoxClicked();
}

void Keyboard::nameBoxClicked()
{
    // Only an analysis panel can adopt the chord; any other owner ignores the click.
    if (auto* panel = dynamic_cast<NuboChordComponent_Analysis*> (m_owner))
        panel->adoptPlayedChord();
}

juce::Component* Keyboard::shownCellOf (const One_RouletButton_Info* record) const
{
    if (record == nullptr || record->m_component == nullptr)
        return nullptr;

    auto* cell = record->m_component;
    // A cell scrolled out of view still exists but lies outside the local bounds, so it counts as
    // not shown and the overlay shapes run to the edge.
    return cell->getBounds().intersects (getLocalBounds()) ? cell : nullptr;
}

juce::String Keyboard::getKeyLabel (int pitch) const
{
    auto name = m_owner->getPitchNameStringByPitchNameRoule (Define_PitchName::getPitchClassName (pitchClassOf (pitch), false));

    // C gets the octave number floor (pitch / 12) − 2: pitch 60 gives "C3" and pitch 24 gives
    // "C0".
    if (pitchClassOf (pitch) == 0)
        name << juce::String ((int) std::floor ((double) pitch / 12.0) - 2);

    return name;
}

juce::Path Keyboard::getFifthBracket (const _PairButtonForDegree& pair, int index) const
{
    juce::Path bracket;
    auto* lower = shownCellOf (pair.m_lower);
    auto* upper = shownCellOf (pair.m_upper);

    // With both keys off screen the path stays empty and nothing is drawn.
    if (lower == nullptr && upper == nullptr)
        return bracket;

    const float W = (float) getWidth(), H = (float) getHeight();
    // An end off screen moves to the left edge (x 0) or the right edge (x W), so a pair that is
    // partly scrolled out still shows its bracket.
    const auto start = lower != nullptr ? juce::Point<float> ((float) lower->getBounds().getCentreX(), (float) lower->getBounds().getCentreY() / 6.0f)
                                        : juce::Point<float> (0.0f, 0.0f);
    const auto end = upper != nullptr ? juce::Point<float> ((float) upper->getBounds().getCentreX(), (float) upper->getBounds().getCentreY() / 6.0f)
                                      : juce::Point<float> (W, 0.0f);

    // The bracket rises from each key to y 0 and joins across the top, so its legs hang down
    // toward the keys.
    bracket.startNewSubPath (start);
    bracket.lineTo (start.x, 0.0f);
    bracket.lineTo (end.x, 0.0f);
    bracket.lineTo (end);
    // Each fifth is pushed down by index × H / 12 + 10 so that stacked brackets do not overlap.
    // For example, H 120 and index 2 give a shift of 30.
    bracket.applyTransform (juce::AffineTransform::translation (0.0f, (float) index * H / 12.0f + 10.0f));
    return bracket;
}

juce::Path Keyboard::getOctaveBracket (const _PairButtonForDegree& pair) const
{
    juce::Path bracket;
    auto* lower = shownCellOf (pair.m_lower);
    auto* upper = shownCellOf (pair.m_upper);

    if (lower == nullptr && upper == nullptr)
        return bracket;

    const float W = (float) getWidth(), H = (float) getHeight();
    // The y used for an end that is off screen; for H 120 it is 60 + 20 = 80.
    const float missingY = H / 2.0f + 2.0f * (H / 12.0f);
    const auto endOf = [] (juce::Component* cell, float fraction) {
        const float c = (float) cell->getBounds().getCentreY();
        // Scales a y offset from the centre. A centre of 60 with fraction 1/6 gives 70, and with
        // 2/6 gives 80.
        return juce::Point<float> ((float) cell->getBounds().getCentreX(), c + c * fraction);
    };

    const auto start = lower != nullptr ? endOf (lower, 1.0f / 6.0f) : juce::Point<float> (0.0f, missingY);
    const auto end = upper != nullptr ? endOf (upper, 1.0f / 6.0f) : juce::Point<float> (W, missingY);
    // The crossbar runs at the deeper of the two 2/6 points, so the legs hang down to a single
    // line below the keys. The whole shape is then shifted by H / 12.
    const float bottom = juce::jmax (lower != nullptr ? endOf (lower, 2.0f / 6.0f).y : missingY,
                                     upper != nullptr ? endOf (upper, 2.0f / 6.0f).y : missingY);

    bracket.startNewSubPath (start);
    bracket.lineTo (start.x, bottom);
    bracket.lineTo (end.x, bottom);
    bracket.lineTo (end);
    bracket.applyTransform (juce::AffineTransform::translation (0.0f, H / 12.0f));
    return bracket;
}

juce::Rectangle<float> Keyboard::getThirdBar (const _PairButtonForDegree& pair) const
{
    auto* lower = shownCellOf (pair.m_lower);
    auto* upper = shownCellOf (pair.m_upper);

    if (lower == nullptr && upper == nullptr)
        return {};

    const int W = getWidth(), H = getHeight();
    const float left = lower != nullptr ? (float) lower->getRight() : 0.0f;
    const float right = upper != nullptr ? (float) upper->getX() : (float) W;
    // The bar is 60% of half the smaller side, centred vertically. W 800 and H 120 give b = 60 ×
    // 0.6 = 36 and a top of 42. Its width is clamped to 0 when the keys' edges cross.
    const float b = (float) (juce::jmin (W, H) / 2) * 0.6f;
    return { left, (float) H / 2.0f - b / 2.0f, juce::jmax (0.0f, right - left), b };
}

void Keyboard::paintOverChildren (juce::Graphics& g)
{
    // Skipped when nothing in the clip region needs painting.
    if (g.getClipBounds().isEmpty())
        return;

    g.setColour (juce::Colours::black);

    // The index j stacks each fifth bracket lower than the one before it.
    for (size_t j = 0; j < m_fifthPairs.size(); ++j)
        g.strokePath (getFifthBracket (m_fifthPairs[j], (int) j), juce::PathStrokeType (2.0f));

    // Major thirds are drawn first, so minor-third bars paint over them where they overlap.
    for (const auto* pairs : { &m_majorThirdPairs, &m_minorThirdPairs })
        for (const auto& pair : *pairs)
            pair.drawAsThirdDegree (g, 0, 0, getLocalBounds());

    g.setColour (juce::Colours::black);

    for (const auto& pair : m_octavePairs)
        g.strokePath (getOctaveBracket (pair), juce::PathStrokeType (2.0f));

    // The name box is drawn for the target chord as well as the played one; only its click target
    // depends on a played chord.
    const auto box = getNameBoxBounds();

    if (box.isEmpty())
        return;

    g.setColour (RYBColorHelper::m_white_B_Col.colour);
    g.fillRect (box);
    g.setColour (juce::Colours::black);
    g.setFont (FontManager::getFont (FontManager::MIG1BT, 14, juce::Font::plain, 0.0f));
    g.drawFittedText (getNameBoxText(), box.reduced (2), juce::Justification::centred, 1);
}

void Keyboard::paintAnalysisKey (juce::Graphics& g, One_RouletButton_Info& record, int w, int h)
{
    const juce::Rectangle<int> cell (0, 0, w, h);
    (_isMajorScale (&record) ? m_normalFace : m_darkFace).drawTextureToFit (g, cell, false);

    // M is this key's pitch, taken from its record name.
    const int M = record.m_name.getIntValue();

    // An unrecognised played chord marks only its keys, with no root, bass or degree.
    if (m_showingPlayed && m_playedRoot < 0 && m_targetKeys.contains (&record))
    {
        getToneMarkImage().drawTextureToFit (g, cell, false); // held keys that name no chord
    }
    else if ((m_showingPlayed || m_target != nullptr) && m_targetKeys.contains (&record))
    {
        // The root as sounded (a built chord's octave offset moves it with the other tones; of a
        // played chord, its lowest key of the root's pitch class).
        int root = 0, bass = 0;
        juce::Array<int> played;
        bool normalOrder = true;

        // For a played chord, bass is the lowest tone and root is the lowest tone in the root's
        // pitch class; if no tone has that class, root falls back to the bass.
        if (m_showingPlayed)
        {
            played = m_playedTones;
            bass = m_playedTones.getFirst();
            root = bass;

            for (auto tone : m_playedTones)
                if (pitchClassOf (tone) == m_playedRoot)
                {
                    root = tone;
                    break;
                }
        }
        else
        {
            root = m_target->getOctaveOffset() * 12 + m_target->getChordRootPitchNum();
            bass = m_target->getBassPitchNumberFromChordTone();
            played = m_target->getChordTones (false);
            // Omitted tones are only detected when the target uses a note order other than the
            // normal one.
            normalOrder = isNormalNoteOrder (m_target->getNoteReplaceOrder());
        }

        // i is the key's position in m_targetKeys, which follows the order of the tones, so keys
        // are numbered 1, 2 … in that order.
        for (int i = 0; i < m_targetKeys.size(); ++i)
        {
            if (m_targetKeys[i] != &record)
                continue;

            // A marked key missing from getChordTones (false) counts as omitted. Marks are chosen
            // in priority order: omitted, then bass, then root, then plain tone.
            const bool omitted = ! normalOrder && ! played.contains (M);
            auto& mark = omitted ? getOmittedMarkImage() : M == bass ? getBassMarkImage()
                : M == root                                          ? getRootMarkImage()
                                                                     : getToneMarkImage();
            mark.drawTextureToFit (g, cell, false);

            // Above the root, d is the plain distance, so 7 semitones up gives 7. Below the root
            // it is 12 minus the pitch-class gap: root 60 with M 55 gives 12 − 7 = 5. A key below
            // the root in the same pitch class gets 0.
            int d = 0;
            if (root < M)
                d = M - root;
            else if (pitchClassOf (root) != pitchClassOf (M))
                d = 12 - std::abs (pitchClassOf (root) - pitchClassOf (M));

            // The degree name fills the bottom fifth of the key, using a font 4 px smaller than
            // that strip.
            const int fifth = juce::jmin (h / 5, h);
            const int s = juce::jmax (fifth - 4, 0);
            g.setColour (juce::Colours::black);
            g.setFont (FontManager::getFont (FontManager::MIG1BT, s, juce::Font::bold, 0.0f));
            g.drawFittedText (PitchNameInfo::getDegreeName (d), 2, h + 2 - fifth, w - 4, s, juce::Justification::centred, 2);

            const auto& small = FontManager::getFont (FontManager::MIG1BT, (int) ((float) s * 0.8f), juce::Font::plain, 0.0f);
            g.setFont (small);
            const int f = (int) small.getHeight();
            const int q = (int) ((float) juce::jmin (w, h) / 1.5f);
            // The order number sits above the centre; on an omitted key its offset depends on the
            // small font's height.
            const int o = omitted ? 2 - f / 2 : (int) (-(float) f / 1.5f);
            g.drawFittedText (juce::String::formatted (" %d", i + 1), w / 2 - q / 2, h / 2 - q / 2 + o, q, f, juce::Justification::centred, 2);
        }
    }

    g.setColour (juce::Colours::black);

    // Heavy 2 px edges mark the two ends of the range.
    if (M == firstKey)
        g.fillRect (0, 0, 2, h);

    if (M == lastKey)
        g.fillRect (w - 2, 0, 2, h);

    // A key under the mouse, or with the mouse over one of its children, gets a 2 px border and a
    // red label.
    const bool over = record.m_component != nullptr && record.m_component->isMouseOver (true);

    if (over)
        g.drawRect (cell, 2);

    g.setColour (over ? juce::Colours::red : juce::Colours::black);
    g.setFont (FontManager::getFont (FontManager::MIG1BT, (int) ((float) (juce::jmin (w, h) / 2) * 1.2f), juce::Font::bold, 0.0f));
    g.drawFittedText (getKeyLabel (M), cell, juce::Justification::centred, 3);
}

void Keyboard::wheelStep (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const bool up = wheel.deltaY > 0.0f;

    if (isPrimaryKeyHeld (e.mods))
    {
        // Zooming changes the count by 4 keys within minVisibleKeys … maxVisibleKeys; wheel up
        // shows fewer keys. At a limit the function returns without refreshing anything.
        const int count = juce::jlimit (minVisibleKeys, maxVisibleKeys, getVisibleNum() + (up ? -4 : 4));

        if (count == getVisibleNum())
            return;

        // The start moves by half of the 4-key change, which keeps the view roughly centred.
        setCurrentStartIndex (getCurrentStartIndex() + (up ? 2 : -2), true, true);
        setVisibleNum (count, true, true);
    }
    else
    {
        addCurrentStartIndex (up ? -1 : 1);
    }

    // After every scroll or zoom, the owner is asked to update and store its chord tone.
    m_owner->UpdateAndStoreChordTone();
    repaint();
}

void Keyboard::installAnalysisClosures (One_RouletButton_Info& record)
{
    installClosures (record); // the key images follow the cell size
    auto* r = &record;

    // A click makes the key's pitch the chord root with octave offset 0, so the root sounds
    // exactly at that key. The root and octave roulettes are then moved to match. The
    // MessageManagerLock guards the component calls.
    record.m_mouseDownFunc = [this, r] (const juce::MouseEvent&) {
        const juce::MessageManagerLock mml;
        const int pitch = r->m_name.getIntValue();
        m_owner->setOctaveOffset (0);
        m_owner->setChordRootPitchNum (pitch);

        if (auto* root = m_owner->_getCurentChordRootButton())
            root->setCurrentStartIndexFromButtonName (Define_PitchName::getPitchClassName (pitchClassOf (pitch), false), true, true);

        if (auto* octave = m_owner->_getCurrentOctaveButton())
        {
            octave->setCurrentStartIndexFromButtonName ("0", true, true);
            octave->repaint();
        }

        repaint();
    };

    record.m_mouseWheelFunc = [this] (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) { wheelStep (e, wheel); };

    record.m_paintFunc = [this, r] (juce::Graphics& g) {
        // Skipped when the record has no cell or when nothing needs painting.
        if (r->m_component == nullptr || g.getClipBounds().isEmpty())
            return;

        paintAnalysisKey (g, *r, r->m_component->getWidth(), r->m_component->getHeight());
    };
}

} // namespace nubo
