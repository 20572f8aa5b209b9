#pragma once

#include "panels/NuboChordComponent_Base.h"

namespace nubo
{

/**
    The one-octave keyboard of a chord panel: a row of twelve keys starting at the main key's
    tonic. Keys of the key's major scale are light, the others dark; the current chord is marked
    (bass red, root blue, other tones green) with its intervals and positions, the "Root" and
    "Bass" tags and the scale functions. Clicking a key makes it the chord root; the wheel steps
    the root.
*/
class NuboChordComponent_Base::_nuboChord_PitchNamePianoRollButton : public RouletteButton
    , public NuboChordComponent_Base::_nuboChord_ChildComponent_Base
{
public:
    _nuboChord_PitchNamePianoRollButton (NuboChordComponent_Base* panel, juce::StringArray names, int visibleCount);
    ~_nuboChord_PitchNamePianoRollButton() override;

    void _createRouletButonInfo() override;

    virtual juce::String _getPitchNameString (One_RouletButton_Info* record) const;
    virtual bool _isMajorScale (One_RouletButton_Info* record) const;
    virtual bool _isTonicNote (One_RouletButton_Info* record) const;
    virtual bool _isSubDominatNote (One_RouletButton_Info* record) const;
    virtual bool _isDominatNote (One_RouletButton_Info* record) const;
    virtual bool _isLeadingNote (One_RouletButton_Info* record) const;

    DrawableImage_FunctionalImage& getRootMarkImage() noexcept { return m_rootMark; }
    DrawableImage_FunctionalImage& getBassMarkImage() noexcept { return m_bassMark; }
    DrawableImage_FunctionalImage& getToneMarkImage() noexcept { return m_toneMark; }
    DrawableImage_FunctionalImage& getOmittedMarkImage() noexcept { return m_omittedMark; }

    /** What one key shows of the current chord. */
    struct KeyMarking
    {
        enum Mark
        {
            none,
            root,
            bass,
            tone,
            omitted
        };

        Mark mark = none;
        juce::String interval;
        int position = 0;
        juce::String tag;
        juce::String function;
    };

    /** Whether a note-order name keeps every tone ("Normal" or "標準"). */
    static bool isNormalNoteOrder (const juce::String& order);

    /** The marking of the key named name, from the panel's chord state. */
    KeyMarking getKeyMarking (const juce::String& name) const;

protected:
    /** Paints the key of record into a cell of w × h pixels. */
    void paintKey (juce::Graphics& g, One_RouletButton_Info& record, int w, int h);
    void installClosures (One_RouletButton_Info& record);

private:
    DrawableImage_FunctionalImage m_rootMark { 256, 256, juce::Image::ARGB };
    DrawableImage_FunctionalImage m_bassMark { 256, 256, juce::Image::ARGB };
    DrawableImage_FunctionalImage m_toneMark { 256, 256, juce::Image::ARGB };
    DrawableImage_FunctionalImage m_omittedMark { 256, 256, juce::Image::ARGB };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (_nuboChord_PitchNamePianoRollButton)
};

} // namespace nubo
