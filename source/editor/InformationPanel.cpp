/*
 * Lays out and paints the information page: a version line, the export-kind and keyboard-mode
 * option strips with their labels, an eight-line gesture guide, and the modifier-key selector
 * along the bottom. resized computes every area from the panel height and stores it in members
 * that paint reads. Text is Japanese when m_laguageMode is 0 and English otherwise, and the guide
 * names whichever keys the selector currently holds.
 */
#include "editor/InformationPanel.h"

#include "theory/PitchNameInfo.h"
#include "common/Utf8Text.h"
#include "widgets/FontManager.h"
#include "widgets/RYBColor.h"

namespace nubo
{

const char* const InformationPanel::versionText = "2.10a";

namespace
{
    // Any mode other than 0 selects English for every text in this file.
    bool isJapanese() noexcept
    {
        return PitchNameInfo::m_laguageMode == 0;
    }

    // The guide names the keys in words: the text fonts have no glyphs for the option and shift
    // signs.
    juce::String getKeyWord (ModifierKeySelector::MofifierKey key)
    {
        switch (key)
        {
            case ModifierKeySelector::COMMAND:
                return "command";
            case ModifierKeySelector::OPTION:
                return "option";
            case ModifierKeySelector::SHIFT:
                return "shift";
            case ModifierKeySelector::NONE:
                break;
        }

        return "none";
    }

    juce::String exportLabel()
    {
        return isJapanese() ? utf8Text (u8"書き出し : ") : juce::String ("Export : ");
    }
} // namespace

//==============================================================================
InformationPanel::ExportKindSelector::ExportKindSelector()
    : OptionStrip (
        2,
        [] (int i) {
            // Option 0 stands for the MIDI file and option 1 for the STUDIOONE kind; setKind,
            // getKind and getBoundsOfKind all use this same mapping.
            return ExportKindSetting::getKindName (i == 1 ? PitchChordManager::EXPORT_FILEMODE_STUDIOONE : PitchChordManager::EXPORT_FILEMODE_MIDI);
        },
        [] { return juce::String ("Export : "); })
{
    // The chosen index is passed on as a kind read back through getKind, so onKindChange never
    // sees the raw index.
    onChange = [this] (int i) {
        if (onKindChange)
            onKindChange (getKind());
        juce::ignoreUnused (i);
    };
}

void InformationPanel::ExportKindSelector::setKind (ExportKindSetting::Kind kind, bool notify)
{
    if (kind == PitchChordManager::EXPORT_FILEMODE_MIDI || kind == PitchChordManager::EXPORT_FILEMODE_STUDIOONE)
        setChosenIndex (kind == PitchChordManager::EXPORT_FILEMODE_STUDIOONE ? 1 : 0, notify);
}

ExportKindSetting::Kind InformationPanel::ExportKindSelector::getKind() const noexcept
{
    // Every index other than 1 reads as the MIDI file.
    return getChosenIndex() == 1 ? PitchChordManager::EXPORT_FILEMODE_STUDIOONE : PitchChordManager::EXPORT_FILEMODE_MIDI;
}

juce::Rectangle<int> InformationPanel::ExportKindSelector::getBoundsOfKind (ExportKindSetting::Kind kind) const
{
    return getBoundsOfOption (kind == PitchChordManager::EXPORT_FILEMODE_STUDIOONE ? 1 : 0);
}

//==============================================================================
InformationPanel::KeyboardChordSelector::KeyboardChordSelector()
    : OptionStrip (4, getModeName, getTitle)
{
}

// Mode 0, negative modes and anything above 3 all show as "Off".
juce::String InformationPanel::KeyboardChordSelector::getModeName (int mode)
{
    if (isJapanese())
    {
        switch (mode)
        {
            case 1:
                return utf8Text (u8"キーごとにコード");
            case 2:
                return utf8Text (u8"音階の度数");
            case 3:
                return utf8Text (u8"コード進行");
            default:
                return utf8Text (u8"オフ");
        }
    }

    switch (mode)
    {
        case 1:
            return "Chord per key";
        case 2:
            return "Scale degrees";
        case 3:
            return "Progression";
        default:
            return "Off";
    }
}

juce::String InformationPanel::KeyboardChordSelector::getTitle()
{
    return isJapanese() ? utf8Text (u8"MIDI鍵盤 : ") : juce::String ("MIDI Keyboard : ");
}

//==============================================================================
InformationPanel::InformationPanel (juce::File settingsFolder)
    : m_selector (std::move (settingsFolder))
{
    addAndMakeVisible (m_exportKind);
    addAndMakeVisible (m_keyboardChords);
    addAndMakeVisible (m_selector);
}

InformationPanel::~InformationPanel() = default;

juce::StringArray InformationPanel::getGuideLines (bool japanese, const ModifierKeySelector& keys)
{
    // The key words are read from the selector on each call, so a reassigned key shows in the
    // guide at the next paint.
    const auto mod1 = "Mod 1 (" + getKeyWord (keys.getPrimaryKey()) + ")";
    const auto mod2 = "Mod 2 (" + getKeyWord (keys.getSecondaryKey()) + ")";

    if (japanese)
        return { utf8Text (u8"演奏のしかた"),
                 utf8Text (u8"コードのマスを指す : そのコードを選ぶ (音は出ません)"),
                 utf8Text (u8"押す : 和音を鳴らす　　離す : 止める"),
                 utf8Text (u8"右クリック : 和音を保存して比べる (鳴らしもします)"),
                 utf8Text (u8"設定の上でホイール : 値を変える"),
                 mod1 + utf8Text (u8" + ホイール : ルート音　　") + mod2 + utf8Text (u8" + ホイール : 転回形"),
                 mod2 + utf8Text (u8" + クリック : 次のコードリスト"),
                 mod1 + utf8Text (u8" + ドラッグ : 和音をファイルに書き出してホストへ") };

    return { "How to play",
             "Point at a chord cell : choose that chord (no sound)",
             "Press : play the chord    Release : stop it",
             "Right-click : save the chord to compare (it plays too)",
             "Wheel over a setting : change it",
             mod1 + " + wheel : chord root    " + mod2 + " + wheel : inversion",
             mod2 + " + click : next chord list",
             mod1 + " + drag : export the chord as a file to the host" };
}

// All three selectors share the one notification strip; the two option strips keep it in their
// strip field.
void InformationPanel::setNotificationTextComponent (NotificationText_Base* strip)
{
    m_selector.setNotificationTextComponent (strip);
    m_exportKind.strip = strip;
    m_keyboardChords.strip = strip;
}

void InformationPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Line height is an eighteenth of the height, kept within 11…34 px. For example, H = 360 gives
    // 20 px and a 10 px margin, and the selector then gets jlimit (24, 80, 51) = 51 px at y = 309.
    m_lineHeight = juce::jlimit (11, 34, H / 18);
    const int margin = juce::jmax (4, m_lineHeight / 2);

    auto area = getLocalBounds().reduced (margin, 0);
    area.removeFromTop (margin);

    const int selectorHeight = juce::jlimit (24, 80, H / 7);
    m_selector.setBounds (0, juce::jmax (0, H - selectorHeight), W, juce::jmin (H, selectorHeight));
    // The text area stops half a margin above the selector (at 304 in that example) and never
    // above its own top, so a very short panel yields an empty area instead of a negative one.
    area.setBottom (juce::jmax (area.getY(), m_selector.getY() - margin / 2));

    m_versionArea = area.removeFromTop (m_lineHeight);
    area.removeFromTop (margin / 2);

    auto exportRow = area.removeFromTop ((int) ((float) m_lineHeight * 1.5f));
    // Labels take a third of the row or six line heights, whichever is less, and the keyboard row
    // reuses that width so both strips start at the same x.
    m_exportLabelArea = exportRow.removeFromLeft (juce::jmin (exportRow.getWidth() / 3, m_lineHeight * 6));
    m_exportKind.setBounds (exportRow.withWidth (juce::jmin (exportRow.getWidth(), m_lineHeight * 22)));
    area.removeFromTop (margin / 2);

    auto keyboardRow = area.removeFromTop ((int) ((float) m_lineHeight * 1.5f));
    m_keyboardLabelArea = keyboardRow.removeFromLeft (m_exportLabelArea.getWidth());
    m_keyboardChords.setBounds (keyboardRow.withWidth (juce::jmin (keyboardRow.getWidth(), m_lineHeight * 27)));
    area.removeFromTop (margin / 2);

    m_guideArea = area;
    // Eight is the number of lines getGuideLines returns in either language.
    const int lineCount = 8;
    // Leaves room for eight lines at 1.25 line heights each, clamped to 6…m_lineHeight. For
    // example, a 200 px guide gives 200 / 10 = 20, kept at 20 when m_lineHeight is 20.
    m_guideFontHeight = juce::jlimit (6, m_lineHeight, (int) ((float) m_guideArea.getHeight() / ((float) lineCount * 1.25f)));
}

void InformationPanel::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty())
        return;

    g.fillAll (RYBColorHelper::m_Dark_A_Col.colour);

    g.setColour (juce::Colours::white);
    g.setFont (FontManager::getFont (FontManager::NOTO_SANS_CJK, m_lineHeight, juce::Font::bold, 0.0f));
    g.drawFittedText (juce::String ("version : ") + versionText, m_versionArea, juce::Justification::centredLeft, 1);

    g.setFont (FontManager::getFont (FontManager::NOTO_SANS_CJK, m_lineHeight, juce::Font::plain, 0.0f));
    g.drawFittedText (exportLabel(), m_exportLabelArea, juce::Justification::centredLeft, 1);
    // The keyboard title may be squeezed horizontally to 70 percent to stay on one line in the
    // shared label width.
    g.drawFittedText (KeyboardChordSelector::getTitle(), m_keyboardLabelArea, juce::Justification::centredLeft, 1, 0.7f);

    const auto lines = getGuideLines (isJapanese(), m_selector);
    // Rows step 1.2 font heights. Since the font is at most a tenth of the guide height, eight
    // rows use at most 96 percent of it, unless the 6 px floor applies.
    const int step = (int) ((float) m_guideFontHeight * 1.2f);
    auto row = m_guideArea.withHeight (step);

    for (int i = 0; i < lines.size(); ++i)
    {
        const bool heading = i == 0;
        g.setColour (heading ? juce::Colours::yellow : juce::Colours::white);
        g.setFont (FontManager::getFont (FontManager::NOTO_SANS_CJK, m_guideFontHeight, heading ? juce::Font::bold : juce::Font::plain,
                                         0.0f));
        g.drawFittedText (lines[i], row, juce::Justification::centredLeft, 1, 0.6f);
        row.translate (0, step);
    }
}

} // namespace nubo
