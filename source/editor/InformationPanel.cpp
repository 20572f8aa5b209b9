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
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setRepaintsOnMouseActivity (true);
}

void InformationPanel::ExportKindSelector::setKind (ExportKindSetting::Kind kind, bool notify)
{
    if (kind != PitchChordManager::EXPORT_FILEMODE_MIDI && kind != PitchChordManager::EXPORT_FILEMODE_STUDIOONE)
        return;

    const bool changed = kind != m_kind;
    m_kind = kind;
    repaint();

    if (changed && notify && onChange)
        onChange (kind);
}

juce::Rectangle<int> InformationPanel::ExportKindSelector::getBoundsOfKind (ExportKindSetting::Kind kind) const
{
    auto area = getLocalBounds();
    const auto left = area.removeFromLeft (area.getWidth() / 2);
    return kind == PitchChordManager::EXPORT_FILEMODE_STUDIOONE ? area : left;
}

void InformationPanel::ExportKindSelector::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty())
        return;

    const int fontHeight = juce::jlimit (8, 22, (int) ((float) getHeight() * 0.55f));
    g.setFont (FontManager::getFont (FontManager::NOTO_SANS_CJK, fontHeight, juce::Font::bold, 0.0f));

    for (auto kind : { PitchChordManager::EXPORT_FILEMODE_MIDI, PitchChordManager::EXPORT_FILEMODE_STUDIOONE })
    {
        const auto area = getBoundsOfKind (kind);
        const bool chosen = kind == m_kind;
        const bool hovered = isMouseOver() && area.contains (getMouseXYRelative());

        g.setColour (chosen ? juce::Colours::yellow : RYBColorHelper::m_Dark_B_Col.colour);
        g.fillRect (area.reduced (1));
        g.setColour (hovered ? juce::Colours::red : juce::Colours::black.withAlpha ((juce::uint8) 0xB3));
        g.drawRect (area.reduced (1), hovered ? 2 : 1);
        g.setColour (chosen ? juce::Colours::black : juce::Colours::white);
        g.drawFittedText (ExportKindSetting::getKindName (kind), area.reduced (4, 1), juce::Justification::centred, 1, 0.7f);
    }
}

void InformationPanel::ExportKindSelector::mouseUp (const juce::MouseEvent& e)
{
    if (! getLocalBounds().contains (e.getPosition()))
        return;

    const auto kind = getBoundsOfKind (PitchChordManager::EXPORT_FILEMODE_STUDIOONE).contains (e.getPosition())
        ? PitchChordManager::EXPORT_FILEMODE_STUDIOONE
        : PitchChordManager::EXPORT_FILEMODE_MIDI;
    setKind (kind, true);

    if (strip != nullptr)
        strip->addNotificationText ("Export : " + ExportKindSetting::getKindName (kind));
}

void InformationPanel::ExportKindSelector::mouseEnter (const juce::MouseEvent&)
{
    if (strip != nullptr)
        strip->addNotificationText ("Export : " + ExportKindSetting::getKindName (m_kind));
}

//==============================================================================
InformationPanel::InformationPanel (juce::File settingsFolder)
    : m_selector (std::move (settingsFolder))
{
    addAndMakeVisible (m_exportKind);
    addAndMakeVisible (m_selector);
}

InformationPanel::~InformationPanel() = default;

juce::StringArray InformationPanel::getGuideLines (bool japanese, const ModifierKeySelector& keys)
{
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

void InformationPanel::setNotificationTextComponent (NotificationText_Base* strip)
{
    m_selector.setNotificationTextComponent (strip);
    m_exportKind.strip = strip;
}

void InformationPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    m_lineHeight = juce::jlimit (11, 34, H / 18);
    const int margin = juce::jmax (4, m_lineHeight / 2);

    auto area = getLocalBounds().reduced (margin, 0);
    area.removeFromTop (margin);

    const int selectorHeight = juce::jlimit (24, 80, H / 7);
    m_selector.setBounds (0, juce::jmax (0, H - selectorHeight), W, juce::jmin (H, selectorHeight));
    area.setBottom (juce::jmax (area.getY(), m_selector.getY() - margin / 2));

    m_versionArea = area.removeFromTop (m_lineHeight);
    area.removeFromTop (margin / 2);

    auto exportRow = area.removeFromTop ((int) ((float) m_lineHeight * 1.5f));
    m_exportLabelArea = exportRow.removeFromLeft (juce::jmin (exportRow.getWidth() / 3, m_lineHeight * 6));
    m_exportKind.setBounds (exportRow.withWidth (juce::jmin (exportRow.getWidth(), m_lineHeight * 22)));
    area.removeFromTop (margin / 2);

    m_guideArea = area;
    const int lineCount = 8;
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

    const auto lines = getGuideLines (isJapanese(), m_selector);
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
