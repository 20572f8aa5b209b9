/*
 * PitchChordManager keeps one chord set-up and passes it to a chord generator to get tones, names
 * and MIDI messages. Every setter stores its value and then notifies the listeners. Tones are
 * generated into the shared memory sink, which each query clears first, so a query's result covers
 * only its own chord. Note-ons remember what they sent, so the matching note-offs switch off
 * exactly those notes. XML reading goes through the setters, and it may build a saved second chord
 * as a copy of this one.
 */
#include "performance/PitchChordManager.h"

#include "common/MidiValues.h"
#include "common/SafeXml.h"
#include "common/ValueLimits.h"
#include "engine/MidiMessageManager.h"
#include "performance/StepSequencer_Bass.h"
#include "theory/ChordGenerator.h"
#include "theory/ChordGenerator_Base.h"
#include "theory/Define_PitchName.h"
#include "theory/PitchNameInfo.h"

#include <cmath>

namespace nubo
{

namespace
{
    // Comparisons with NaN are false, so clamping alone would let NaN through. Examples: 1.5 gives
    // 1.0, -0.2 gives 0.0, NaN gives 0.0.
    float limitVelocity (double v) noexcept
    {
        if (std::isnan (v))
            return 0.0f;

        return static_cast<float> (juce::jlimit (0.0, 1.0, v));
    }

    juce::String velocityText (float v)
    {
        return FileCreator_StudioOne::formatFloat (v);
    }

    // These names count as root position in getFullChordName, which then adds no bass part.
    bool isNormalInversionName (const juce::String& name)
    {
        static const juce::String normalJa (juce::CharPointer_UTF8 (u8"基本形"));
        return name == normalJa || name == "Normal";
    }

    // These note orders add no "[...]" tag to the full chord name.
    bool isPlainNoteOrderName (const juce::String& name)
    {
        static const juce::String standardJa (juce::CharPointer_UTF8 (u8"標準"));
        static const juce::String syncJa (juce::CharPointer_UTF8 (u8"同期"));
        return name == standardJa || name == "Normal" || name == syncJa || name == "Sync";
    }
} // namespace

//==============================================================================
PitchChordManager::PitchChordManager (MidiMessageManager* newTarget)
    : saveFilePathGetter (*this)
    , target (newTarget)
{
    // The default inversion type "Normal" is bound before any setter runs.
    currentGenerator = inversionTypeSelector.getChordGeneratorFromTypeString (chordInvertType);
    bindFileWriter();
}

// Members not listed here, such as the saved chord, scale and held notes, start from their
// defaults. Because the copy has no saved chord, readState can copy itself without nesting saved
// chords.
PitchChordManager::PitchChordManager (const PitchChordManager& other)
    : chordName (other.chordName)
    , chordInvertType (other.chordInvertType)
    , durationType (other.durationType)
    , noteReplaceOrder (other.noteReplaceOrder)
    , pitchNameRoule (other.pitchNameRoule)
    , midiChannel (juce::jlimit (1, 16, other.midiChannel))
    , mainRootKey (pitchClassOf (other.mainRootKey))
    , chordRootNum (other.chordRootNum)
    , octaveOffset (other.octaveOffset)
    , startPos (other.startPos < 0.0f ? 0.0f : other.startPos)
    , lastStartPos (other.lastStartPos)
    , velocity (limitVelocity (other.velocity))
    , exportType (other.exportType)
    , saveFilePathGetter (*this)
    , target (other.target)
    , listeners (other.listeners)
{
    // The generator is looked up in this object's own selector rather than copied from the other
    // object.
    currentGenerator = inversionTypeSelector.getChordGeneratorFromTypeString (chordInvertType);
    // currentFileWriter is still null at this point, so an unknown export mode falls back to the
    // MIDI writer.
    bindFileWriter();
}

PitchChordManager::~PitchChordManager() = default;

void PitchChordManager::bindFileWriter() noexcept
{
    if (exportType == EXPORT_FILEMODE_MIDI)
        currentFileWriter = &midiFileWriter;
    else if (exportType == EXPORT_FILEMODE_STUDIOONE)
        currentFileWriter = &studioOneWriter;
    else if (currentFileWriter == nullptr)
        currentFileWriter = &midiFileWriter; // a copy of an unknown mode starts with the default writer
}

//==============================================================================
void PitchChordManager::setMidiChannel (int channel)
{
    // Example: 0 becomes 1 and 20 becomes 16.
    midiChannel = juce::jlimit (1, 16, channel);
    notifyListeners ([this] (Listener& l) { l.onChangedMidiChannel (this, midiChannel); });
}

void PitchChordManager::setChordRootPitchNum (int rootPitch)
{
    // The root is not limited here; getGenerationRoot limits it when a chord is generated.
    chordRootNum = rootPitch;
    notifyListeners ([this] (Listener& l) { l.onChangedChordRootPitchNum (this, chordRootNum); });
}

void PitchChordManager::setChordName (juce::String name)
{
    chordName = std::move (name);
    notifyListeners ([this] (Listener& l) { l.onChangedChordName (this, chordName); });
}

void PitchChordManager::setDurationType (juce::String name)
{
    durationType = std::move (name);
    notifyListeners ([this] (Listener& l) { l.onChangedDurationType (this, durationType); });
}

void PitchChordManager::setNoteOrderReplace (juce::String name)
{
    noteReplaceOrder = std::move (name);
    notifyListeners ([this] (Listener& l) { l.onChangedNoteOrderReplace (this, noteReplaceOrder); });
}

void PitchChordManager::setMainKey (int key)
{
    // Example: 14 is stored as 2.
    mainRootKey = pitchClassOf (key);
    notifyListeners ([this] (Listener& l) { l.onChangedMainKey (this, mainRootKey); });
}

void PitchChordManager::setOctaveOffset (int offset)
{
    octaveOffset = offset;
    notifyListeners ([this] (Listener& l) { l.onChangedOctaveOffset (this, octaveOffset); });
}

void PitchChordManager::setStartPos (float position)
{
    // Unlike the copy constructor, this setter does not raise a negative position to 0.
    startPos = position;
    notifyListeners ([this] (Listener& l) { l.onChangedStartPos (this, startPos); });
}

void PitchChordManager::setLastStartPos (float position)
{
    lastStartPos = position;
    notifyListeners ([this] (Listener& l) { l.onChangedLastStartPos (this, lastStartPos); });
}

void PitchChordManager::setVelocity (float newVelocity)
{
    velocity = limitVelocity (newVelocity);
    notifyListeners ([this] (Listener& l) { l.onChangedVelocity (this, velocity); });
}

void PitchChordManager::setPitchNameRoule (PITCHNAME_SF_Roule rule)
{
    pitchNameRoule = rule;
    notifyListeners ([this] (Listener& l) { l.onChangedPitchNameRoule (this, pitchNameRoule); });
}

void PitchChordManager::setChordInvertType (juce::String name, bool notify)
{
    chordInvertType = std::move (name);
    // The generator is rebound even when notify is false, so generated tones follow the new type
    // silently.
    currentGenerator = inversionTypeSelector.getChordGeneratorFromTypeString (chordInvertType);

    if (notify)
        notifyListeners ([this] (Listener& l) { l.onChangedChordInvertType (this, chordInvertType); });
}

void PitchChordManager::setPitchNameRouleFromString (juce::String name, bool)
{
    // A name's index in the display array is its enum value: 0 KEY, 1 SHARP, 2 FLAT.
    const auto index = getPitchNameRouleNameStringArray().indexOf (name);

    if (index >= 0)
        setPitchNameRoule (static_cast<PITCHNAME_SF_Roule> (index));
}

void PitchChordManager::setSavedPitchChordManager (PitchChordManager* saved)
{
    // Resetting to the pointer already owned would delete it, so the same pointer is kept.
    // Listeners are still notified.
    if (saved != savedPitchChordMgr.get())
        savedPitchChordMgr.reset (saved);

    notifyListeners ([this, saved] (Listener& l) { l.onChangeSavedPitchChordManager (this, saved); });
}

void PitchChordManager::setExportType (EXPORT_FILEMODE mode)
{
    exportType = mode;
    // The writer is rebound before notifying, so listeners already see the new file creator.
    bindFileWriter();
    notifyListeners ([this] (Listener& l) { l.onChangedExportType (this, exportType); });
}

void PitchChordManager::setPitchScale (const PitchScale& scale)
{
    pitchScaleInfo = scale;
    notifyListeners ([this] (Listener& l) { l.onChangedPitchScale (this, pitchScaleInfo); });
}

//==============================================================================
float PitchChordManager::getLengthOfDurationType (const juce::String& name) noexcept
{
    // Lengths are in quarter notes.
    if (name == "BAR")
        return 4.0f;
    if (name == "2ND")
        return 2.0f;
    if (name == "4TH")
        return 1.0f;
    if (name == "8TH")
        return 0.5f;
    return 1.0f;
}

juce::StringArray PitchChordManager::getPitchNameRouleNameStringArray()
{
    static const juce::StringArray names { "KEY",
                                           juce::String (" SHARP ") + juce::String (juce::CharPointer_UTF8 (u8"＃")),
                                           juce::String (" FLAT ") + juce::String (juce::CharPointer_UTF8 (u8"♭")) };
    return names;
}

int PitchChordManager::getGenerationRoot() const noexcept
{
    // The sum is computed in 64 bits so that a large offset cannot overflow. Example: offset 1 and
    // root 60 give 72. The result is limited to ±maxRootMagnitude.
    const auto root = static_cast<juce::int64> (octaveOffset) * 12 + chordRootNum;
    const auto limit = static_cast<juce::int64> (ChordGenerator_Base::maxRootMagnitude);
    return static_cast<int> (juce::jlimit (-limit, limit, root));
}

int PitchChordManager::generateCurrentChord (FileCreator_Base* sink)
{
    // The re-voicing is looked up by name on each call. The returned value is what checkAndExecute
    // returns, and the header treats it as the bass pitch.
    auto* reorder = noteOrderSelector.getNoteReplaceByTypeString (noteReplaceOrder);
    return ChordGenerator::checkAndExecute (currentGenerator, sink, reorder, chordName, getGenerationRoot(),
                                            startPos, getLengthOfDurationType (durationType), velocity, midiChannel);
}

int PitchChordManager::writeCurrentChordTo (FileCreator_Base* sink)
{
    return generateCurrentChord (sink);
}

juce::Array<int> PitchChordManager::getChordTones (bool sorted)
{
    // The sink is cleared first so that only this chord's notes are read back.
    memoryNoteSink.clear();
    generateCurrentChord (&memoryNoteSink);
    return memoryNoteSink.getNotesAsPitchNumber (sorted);
}

juce::Array<int> PitchChordManager::getChordToneChoose (int root, juce::String name, juce::String invertType,
                                                        NotesOrderReplace_Base* reorder, bool sorted)
{
    // This shares memoryNoteSink with the state queries, so it replaces whatever they left there.
    // Only velocity comes from the state.
    memoryNoteSink.clear();
    auto* generator = inversionTypeSelector.getChordGeneratorFromTypeString (invertType);
    ChordGenerator::checkAndExecute (generator, &memoryNoteSink, reorder, name, root, 0.0f, 1.0f, velocity, 1);
    return memoryNoteSink.getNotesAsPitchNumber (sorted);
}

int PitchChordManager::getBassPitchNumberFromChordTone()
{
    memoryNoteSink.clear();
    // The bass is the return value; the chord's notes remain in the memory sink.
    return generateCurrentChord (&memoryNoteSink);
}

juce::String PitchChordManager::getMainRootKeyPitchStr() const
{
    return PitchNameInfo::convertPitchStringToCircleofFifth (Define_PitchName::getPitchClassName (pitchClassOf (mainRootKey), false));
}

juce::String PitchChordManager::_getPitchNameByMainKey (juce::String text) const
{
    static const juce::String flatSign (juce::CharPointer_UTF8 (u8"♭"));
    static const juce::String sharpSign (juce::CharPointer_UTF8 (u8"＃"));
    const auto keyName = getMainRootKeyPitchStr();

    // A main key whose name contains ♭, or F without ＃, spells flat. So the key F spells flat
    // while F＃ keeps sharps.
    if (keyName.contains (flatSign))
        return PitchNameInfo::convertSharpFlatPitchNameToF (text, false);

    if (keyName.contains ("F") && ! keyName.contains (sharpSign))
        return PitchNameInfo::convertSharpFlatPitchNameToF (text, false);

    return text;
}

juce::String PitchChordManager::getPitchNameStringByPitchNameRoule (juce::String text) const
{
    switch (static_cast<int> (pitchNameRoule))
    {
        case PITCHNAME_ROULE_KEY:
            return _getPitchNameByMainKey (text);
        case PITCHNAME_ROULE_SHARP:
            return PitchNameInfo::convertSharpFlatPitchNameToS (text, false);
        case PITCHNAME_ROULE_FLAT:
            return PitchNameInfo::convertSharpFlatPitchNameToF (text, false);
        // A rule outside 0 … 2, which readState can store from XML, yields an empty name.
        default:
            return {};
    }
}

juce::String PitchChordManager::getFullChordName()
{
    const auto rootName = Define_PitchName::getPitchClassName (chordRootNum, false);

    // "---" stands for no chord and gets no root, bass or order part.
    if (chordName == "---")
        return "---";

    juce::String bassPart;

    if (! isNormalInversionName (chordInvertType))
    {
        // The bass is always spelled by the main key, whatever the spelling rule. Example: C,
        // "Maj", first inversion, default order gives "CMaj(E)".
        const auto bass = getBassPitchNumberFromChordTone();
        bassPart = "(" + _getPitchNameByMainKey (Define_PitchName::getPitchClassName (bass, false)) + ")";
    }

    juce::String orderPart;

    if (! isPlainNoteOrderName (noteReplaceOrder))
        orderPart = "[" + noteReplaceOrder + "]";

    return getPitchNameStringByPitchNameRoule (rootName) + chordName + bassPart + orderPart;
}

//==============================================================================
void PitchChordManager::sendMidiNoteAllReset()
{
    if (target == nullptr)
        return;

    target->requestAllMidiReset();
    // The reset switches every note off. Without this clear, the next note-off would send those
    // notes again.
    heldNotes.clear(); // the reset switches every note off
}

void PitchChordManager::sendMidiNoteOn_CurrentChord()
{
    if (target == nullptr)
        return;

    const auto velocityByte = velocityToMidiByte (velocity);

    for (auto tone : getChordTones (false))
    {
        const auto noteOn = makeNoteOn (midiChannel, tone, velocityByte);
        target->addMidiMessageQue (noteOn);
        // The channel and note are read back from the message that was built, so the later
        // note-off matches what was sent.
        heldNotes.push_back ({ noteOn.getChannel(), noteOn.getNoteNumber(), velocityByte });
    }
}

void PitchChordManager::sendMidiNoteOff_CurrentChord()
{
    if (target == nullptr)
        return;

    // Held notes take priority, and they are cleared once released so a second note-off sends
    // nothing for them.
    if (! heldNotes.empty())
    {
        // Exactly the notes the note-ons sent, whatever changed in the state since.
        for (const auto& n : heldNotes)
            target->addMidiMessageQue (makeNoteOff (n.channel, n.noteNumber, n.velocityByte));

        heldNotes.clear();
        return;
    }

    // Nothing is held, so the chord as the state describes it now is switched off.
    const auto velocityByte = velocityToMidiByte (velocity);

    for (auto tone : getChordTones (false))
        target->addMidiMessageQue (makeNoteOff (midiChannel, tone, velocityByte));
}

void PitchChordManager::sendSequenceMidiNote (StepSequencer_Bass* pattern)
{
    namespace Names = STEPSEQUNCER_ONESTEP_VARIATION_TYPE_NAME;

    if (target == nullptr || pattern == nullptr)
        return;

    // Each record is one step of the pattern. The state's chord name, root, start, duration and
    // channel are applied to every step.
    const auto records = pattern->getQnTimingData();
    juce::Array<One_SequenceMidiNote> events;
    // This is the state's own re-voicing, used for steps that name none the selector knows.
    auto* ownReorder = noteOrderSelector.getNoteReplaceByTypeString (noteReplaceOrder);

    for (const auto& record : records)
    {
        if (record.name == Names::STEP_VARIATION_NOTE_OFF)
            continue; // a rest produces no event

        // The sink is cleared for each step so that a step's notes never include those of the step
        // before.
        memoryNoteSink.clear();

        ChordGenerator_Base* generator = nullptr;

        // The step variation picks the inversion: Inversion 1 to 3 explicitly, Depend the state's
        // current generator, anything else root position.
        if (record.name == Names::STEP_VARIATION_NOTE_Inversion1)
            generator = inversionTypeSelector.getChordGeneratorFromTypeString ("Inversion 1");
        else if (record.name == Names::STEP_VARIATION_NOTE_Inversion2)
            generator = inversionTypeSelector.getChordGeneratorFromTypeString ("Inversion 2");
        else if (record.name == Names::STEP_VARIATION_NOTE_Inversion3)
            generator = inversionTypeSelector.getChordGeneratorFromTypeString ("Inversion 3");
        else if (record.name == Names::STEP_VARIATION_NOTE_Depend)
            generator = currentGenerator;
        else
            generator = inversionTypeSelector.getChordGeneratorFromTypeString ("Normal");

        const auto option = record.getStringVectorValue ("NOTE_ORDER_TYPENAME");
        // The option is taken as UTF-8 text and looked up as a note-order name; a null result
        // falls back below.
        auto* reorder = noteOrderSelector.getNoteReplaceByTypeString (juce::String::fromUTF8 (option.c_str(), static_cast<int> (option.size())));

        if (reorder == nullptr)
            reorder = ownReorder;

        ChordGenerator::checkAndExecute (generator, &memoryNoteSink, reorder, chordName, getGenerationRoot(),
                                         startPos, getLengthOfDurationType (durationType), velocity, midiChannel);

        // The step value scales the state's velocity. Examples: 0.79 × 0.5 gives 0.395, and 0.79 ×
        // 2 gives 1.58, which is limited to 1.0.
        const auto noteVelocity = limitVelocity (static_cast<double> (velocity) * record.value);
        juce::Array<MidiNoteInfo> notes;

        for (auto tone : memoryNoteSink.getNotesAsPitchNumber (false))
            notes.add (MidiNoteInfo (tone, noteVelocity, midiChannel));

        One_SequenceMidiNote event;
        // setMidiNotes marks the event's message caches stale, so they are built from these notes
        // when prepared.
        event.setMidiNotes (notes);
        event.timing = record;
        events.add (event);
    }

    // The events are linked in order by the sequencer when it takes them over.
    target->getSequencer().loadAndStartSequence (events);
}

void PitchChordManager::stopSequenceMidiNote()
{
    if (target != nullptr)
        target->getSequencer().stopSequence();
}

//==============================================================================
juce::String PitchChordManager::toXMLString() const
{
    juce::XmlElement root ("PitchNameString");
    // This child is always written, left empty when there is no saved chord; isHasSavedInfo tells
    // readState whether to use it.
    auto* savedElement = root.createNewChildElement ("SavedPitchChordMgr");

    // Only these fields are written for the saved chord. When it is read back it therefore gets
    // the default note order "Normal" and the default scale.
    const auto writeValues = [] (juce::XmlElement& e, const PitchChordManager& m) {
        e.setAttribute ("chordName", m.chordName);
        e.setAttribute ("chordInvertType", m.chordInvertType);
        e.setAttribute ("durationType", m.durationType);
        e.setAttribute ("midiChannel", m.midiChannel);
        e.setAttribute ("mainRootKey", m.mainRootKey);
        e.setAttribute ("chordRootNum", m.chordRootNum);
        e.setAttribute ("octaveOffset", m.octaveOffset);
        e.setAttribute ("velocity", velocityText (m.velocity));
        e.setAttribute ("pitchNameRoule", static_cast<int> (m.pitchNameRoule));
    };

    writeValues (root, *this);
    root.setAttribute ("noteReplaceOrder", noteReplaceOrder);
    // release hands ownership of the scale element to root.
    root.addChildElement (pitchScaleInfo.toXmlElement().release());

    if (savedPitchChordMgr != nullptr)
    {
        root.setAttribute ("isHasSavedInfo", 1);
        writeValues (*savedElement, *savedPitchChordMgr);
    }
    else
    {
        root.setAttribute ("isHasSavedInfo", 0);
    }

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return root.toString (format);
}

void PitchChordManager::fromXMLString (juce::String text)
{
    // Unparsable text gives null and leaves every value and listener untouched.
    const auto document = SafeXml::parse (text);

    if (document == nullptr)
        return;

    readState (*document, true);
}

void PitchChordManager::readState (const juce::XmlElement& e, bool readSavedChord)
{
    // Each setter below notifies at once, so listeners may see a half-read state between calls.
    // Start positions are not stored and come back as 0.
    setMidiChannel (SafeXml::intAttribute (e, "midiChannel", 1));
    setChordName (e.getStringAttribute ("chordName", "Maj"));
    setDurationType (e.getStringAttribute ("durationType", "BAR"));
    setMainKey (SafeXml::intAttribute (e, "mainRootKey", 0));
    // Stored values are limited so the generation root stays within the int range.
    setOctaveOffset (juce::jlimit (-maxStoredOctaveOffset, maxStoredOctaveOffset, SafeXml::intAttribute (e, "octaveOffset", 0)));
    setChordRootPitchNum (juce::jlimit (minStoredChordRoot, maxStoredChordRoot, SafeXml::intAttribute (e, "chordRootNum", 0)));
    setStartPos (0.0f);
    setLastStartPos (0.0f);
    setVelocity (limitVelocity (SafeXml::doubleAttribute (e, "velocity", 0.79)));
    setChordInvertType (e.getStringAttribute ("chordInvertType", "Normal"), true);
    // The rule is not range-checked; a value outside 0 … 2 later gives empty pitch names.
    setPitchNameRoule (static_cast<PITCHNAME_SF_Roule> (SafeXml::intAttribute (e, "pitchNameRoule", 0)));
    setNoteOrderReplace (e.getStringAttribute ("noteReplaceOrder", "Normal"));

    if (auto* scale = SafeXml::findChildIgnoreCase (e, "pitchScaleInfo"))
        pitchScaleInfo.fromXmlElement (*scale);

    if (! readSavedChord)
        return; // a saved chord keeps no saved chord of its own

    auto* savedElement = SafeXml::findChildIgnoreCase (e, "SavedPitchChordMgr");

    // The flag and the element are both required.
    if (e.getBoolAttribute ("isHasSavedInfo") && savedElement != nullptr)
    {
        // A copy with the values just read; its own reading notifies the same listeners.
        savedPitchChordMgr = std::make_unique<PitchChordManager> (*this);
        savedPitchChordMgr->readState (*savedElement, false);
    }
    else if (savedPitchChordMgr == nullptr)
    {
        // There was no saved chord before and there is none now, so there is nothing to announce.
        return;
    }
    else
    {
        // The file has no saved chord, so the previous one is deleted.
        savedPitchChordMgr.reset();
    }

    // Whoever showed the previous saved chord lets go of it.
    auto* saved = savedPitchChordMgr.get();
    // The new saved chord, or null, is announced.
    notifyListeners ([this, saved] (Listener& l) { l.onChangeSavedPitchChordManager (this, saved); });
}

} // namespace nubo
