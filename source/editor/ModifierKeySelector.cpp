/*
 * ModifierKeySelector holds a primary and a secondary modifier key, turns them into display labels
 * and writes them as an XML element with two integer attributes. ModifierKeySelectorComponent
 * shows the two keys as side-by-side buttons: holding a modifier while the pointer is over a
 * button assigns that key, repaints and rewrites the settings file. The file sits in a folder
 * named after the running executable under the user application data directory. It is read once in
 * the constructor and replaced through a temporary file after every modifier change. Both setters
 * hand the other key the old value when the two would coincide.
 */
#include "common/Utf8Text.h"
#include "editor/ModifierKeySelector.h"

#include "common/SafeXml.h"
#include "widgets/FontManager.h"
#include "widgets/GraphicsDraw.h"
#include "widgets/RYBColor.h"

#include <cmath>

namespace nubo
{

namespace
{
} // namespace

//==============================================================================
juce::String ModifierKeySelector::getModifierKeyString (MofifierKey key)
{
    // Cast to int so that a value outside the enumerators falls to the default label.
    switch ((int) key)
    {
        case COMMAND:
            return nubo::utf8Text (u8"\u2318 Key");
        case OPTION:
            return nubo::utf8Text (u8"\u2325 Key");
        case SHIFT:
            return nubo::utf8Text (u8"\u21e7 Key");
        case NONE:
            return " Nothing ";
        default:
            return "Nothing Modifier Key";
    }
}

// Checks run in this order, so with several keys held the first wins: Command with Shift gives the
// Command label.
juce::String ModifierKeySelector::getModifierKeyString (juce::ModifierKeys mods)
{
    if (mods.isCommandDown())
        return getModifierKeyString (COMMAND);

    if (mods.isAltDown())
        return getModifierKeyString (OPTION);

    if (mods.isShiftDown())
        return getModifierKeyString (SHIFT);

    // Ctrl alone, when not reported as Command, gives an empty label.
    if (mods.isCtrlDown())
        return {};

    return "Nothing";
}

// Same order as the label, but Ctrl alone maps to COMMAND here even though its label is empty.
ModifierKeySelector::MofifierKey ModifierKeySelector::keyFromModifiers (juce::ModifierKeys mods) noexcept
{
    if (mods.isCommandDown())
        return COMMAND;

    if (mods.isAltDown())
        return OPTION;

    if (mods.isShiftDown())
        return SHIFT;

    if (mods.isCtrlDown())
        return COMMAND;

    return NONE;
}

bool ModifierKeySelector::isKeyHeld (MofifierKey key, juce::ModifierKeys mods) noexcept
{
    switch (key)
    {
        case COMMAND:
            return mods.isCommandDown();
        case OPTION:
            return mods.isAltDown();
        case SHIFT:
            return mods.isShiftDown();
        case NONE:
        default:
            return false;
    }
}

ModifierKeySelector::MofifierKey ModifierKeySelector::keyFromInt (int value) noexcept
{
    // Only 0 to 2 map to a key; -1 or 7 give NONE.
    return (value >= 0 && value <= 2) ? (MofifierKey) value : NONE;
}

// With primary COMMAND and secondary OPTION, setPrimaryKey (OPTION) leaves primary OPTION and
// secondary COMMAND.
void ModifierKeySelector::setPrimaryKey (MofifierKey key) noexcept
{
    if (key == secondaryKey)
        secondaryKey = primaryKey;

    primaryKey = key;
}

void ModifierKeySelector::setSecondaryKey (MofifierKey key) noexcept
{
    if (key == primaryKey)
        primaryKey = secondaryKey;

    secondaryKey = key;
}

// Keys are written as their integer values, with a UTF-8 header and lines wrapped at 60
// characters.
juce::String ModifierKeySelector::toXMLstring() const
{
    juce::XmlElement element (tagPrefix + settingTag);
    element.setAttribute ("primary_key", (int) primaryKey);
    element.setAttribute ("secondary_key", (int) secondaryKey);

    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.addDefaultHeader = true;
    format.lineWrapLength = 60;
    return element.toString (format);
}

namespace
{
    /** The key a settings attribute names, or nothing when it is missing or not a whole number. */
    std::optional<ModifierKeySelector::MofifierKey> readKey (const juce::XmlElement& xml, const char* name)
    {
        // Text such as "", "abc" or "1.5" is rejected here; a whole number outside 0 to 2 becomes
        // NONE through keyFromInt.
        const auto text = xml.getStringAttribute (name).trim();
        // A leading sign is stripped only for the digit check.
        const auto digits = text.startsWithChar ('-') || text.startsWithChar ('+') ? text.substring (1) : text;

        if (digits.isEmpty() || ! digits.containsOnly ("0123456789"))
            return std::nullopt;

        return ModifierKeySelector::keyFromInt (SafeXml::intAttribute (xml, name, 0));
    }
} // namespace

bool ModifierKeySelector::applyXMLstring (const juce::String& text)
{
    // On a parse failure both keys stay as they were and false is returned.
    const auto xml = SafeXml::parse (text);

    if (xml == nullptr)
        return false;

    // A missing or unreadable value is that key's own default. The default is set first, so
    // that a value read wins the swap when the two meet on one key.
    const auto p = readKey (*xml, "primary_key");
    const auto s = readKey (*xml, "secondary_key");

    // With old primary SHIFT and secondary COMMAND and only primary OPTION read: secondary becomes
    // OPTION, then setPrimaryKey (OPTION) swaps, ending with primary OPTION and secondary SHIFT.
    if (p.has_value() && ! s.has_value())
    {
        setSecondaryKey (OPTION);
        setPrimaryKey (*p);
    }
    else
    {
        // Primary is set first, so on a clash the secondary value read wins: old SHIFT and OPTION
        // with only secondary COMMAND read ends with primary OPTION and secondary COMMAND.
        setPrimaryKey (p.value_or (COMMAND));
        setSecondaryKey (s.value_or (OPTION));
    }

    return true;
}

//==============================================================================
const char* const ModifierKeySelectorComponent::settingsFileName = "nuboChord_Mod_setting.xml";

namespace
{
    // A plain file at the folder path is deleted so that a directory can be made there; the folder
    // is returned whether or not creation succeeded.
    juce::File ensureFolder (const juce::File& folder)
    {
        if (folder.exists() && ! folder.isDirectory())
            folder.deleteFile();

        if (! folder.isDirectory())
            folder.createDirectory();

        return folder;
    }
} // namespace

juce::File ModifierKeySelectorComponent::_getSavingFileDirPath()
{
    // An executable name that is empty falls back to a fixed folder name.
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFileNameWithoutExtension();
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("nubo")
                            .getChildFile (executable.isNotEmpty() ? executable : juce::String ("nuboChord2"));
    return ensureFolder (folder);
}

juce::File ModifierKeySelectorComponent::_getSavingFile() const
{
    // ensureFolder runs on every call, so a folder removed since construction is made again.
    return ensureFolder (settingsFolder).getChildFile (settingsFileName);
}

ModifierKeySelectorComponent::ModifierKeySelectorComponent (juce::File folder)
    : settingsFolder (std::move (folder))
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    // An existing file above SafeXml::maxSettingsFileBytes is ignored and left in place; when
    // there is no file, the defaults are written straight away.
    const auto file = _getSavingFile();

    if (file.existsAsFile())
    {
        if (file.getSize() <= SafeXml::maxSettingsFileBytes)
            applyXMLstring (file.loadFileAsString());
    }
    else
        _save();

    lastModifiers = juce::ModifierKeys::getCurrentModifiers();
}

void ModifierKeySelectorComponent::_save() const
{
    const auto file = _getSavingFile();

    // A directory at the file's path blocks writing, and nothing is saved.
    if (file.isDirectory())
        return;

    // The stream lives in its own block so it is closed before the target is replaced; an early
    // return leaves the target untouched.
    const juce::TemporaryFile temp (file);

    {
        juce::FileOutputStream out (temp.getFile(), 16384);

        if (! out.openedOk())
            return;

        // Written as 8-bit text without a byte-order mark, keeping the text's own line endings.
        out.writeText (toXMLstring(), false, false, nullptr);
        out.flush();

        if (out.getStatus().failed())
            return;
    }

    temp.overwriteTargetFileWithTemporary();
}

void ModifierKeySelectorComponent::resized()
{
    // An odd width gives the extra pixel to the right button: 101 splits into 50 and 51. A height
    // of 40 gives a label font height of 16.
    const int w = getWidth(), h = getHeight();
    const int half = w / 2;
    mod1Bounds = { 0, 0, half, h };
    mod2Bounds = { half, 0, w - half, h };
    labelFontHeight = (int) ((float) h / 2.5f);
}

std::optional<juce::Point<int>> ModifierKeySelectorComponent::_getPointerPosition() const
{
    // Empty while the pointer is outside this component and its children.
    if (! isMouseOver (true))
        return std::nullopt;

    return getMouseXYRelative();
}

juce::ModifierKeys ModifierKeySelectorComponent::_getCurrentModifiers() const
{
    // Reads the keys as they are now rather than as of the last event.
    return juce::ModifierKeys::getCurrentModifiersRealtime();
}

bool ModifierKeySelectorComponent::_isPointerIn (juce::Rectangle<int> bounds) const
{
    const auto pointer = _getPointerPosition();
    return pointer.has_value() && bounds.contains (*pointer);
}

void ModifierKeySelectorComponent::mouseEnter (const juce::MouseEvent&)
{
    // Taking focus lets modifier-key changes reach modifierKeysChanged while the pointer is here.
    grabKeyboardFocus();

    if (notificationStrip != nullptr)
        notificationStrip->addNotificationText ("Change Modifier Key");

    repaint();
}

void ModifierKeySelectorComponent::mouseExit (const juce::MouseEvent&)
{
    if (notificationStrip != nullptr)
        notificationStrip->addNotificationText (" information ");

    repaint();
}

void ModifierKeySelectorComponent::mouseMove (const juce::MouseEvent& e)
{
    // Starts from the last hovered button, so a move over neither button keeps it; a repaint
    // happens only on a change.
    int hovered = hoveredButton;

    if (mod1Bounds.contains (e.getPosition()))
        hovered = 0;
    else if (mod2Bounds.contains (e.getPosition()))
        hovered = 1;

    if (hovered != hoveredButton)
    {
        hoveredButton = hovered;
        repaint();
    }
}

void ModifierKeySelectorComponent::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    lastModifiers = mods;
    const auto key = keyFromModifiers (mods);

    // Only a real key with the pointer over a button assigns anything.
    if (key != NONE && _isPointerIn (mod1Bounds))
    {
        setPrimaryKey (key);

        // Secondary becomes NONE when the swap handed it a NONE primary; it then takes the next
        // value in a cycle of three, so a key of value 2 gives 0.
        if (secondaryKey == NONE)
            secondaryKey = (MofifierKey) (((int) key + 1) % 3);
    }
    else if (key != NONE && _isPointerIn (mod2Bounds))
    {
        setSecondaryKey (key);
    }

    repaint();
    // Saved on every modifier change, even when nothing was assigned.
    _save();
}

void ModifierKeySelectorComponent::_drawOneButton (juce::Graphics& g, juce::Rectangle<int> bounds) const
{
    juce::Path path;
    path.addRectangle (bounds.toFloat());

    // Gradient fill at 80 percent of the white colour's channels.
    GRAPHICS_DRAW::DrawGradiRect (g, path, GRAPHICS_DRAW::scaledChannels (RYBColorHelper::m_white_A_Col.colour, 0.8f));

    const float h = (float) bounds.getHeight();

    // Guards the division below. The highlight is squeezed vertically about the middle by (h -
    // 1.6) / h, which is 0.96 for h = 40, so it sits inside the dark outline.
    if (h > 0.0f)
    {
        const float middle = (float) bounds.getY() + h / 2.0f;
        g.setColour (juce::Colour (0x66ffffff));
        g.strokePath (path, juce::PathStrokeType (1.0f), juce::AffineTransform::scale (1.0f, (h - 1.6f) / h, 0.0f, middle));
    }

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xb3));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void ModifierKeySelectorComponent::_drawLabel (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& idleLabel,
                                               const juce::String& setLabel, MofifierKey key) const
{
    const auto font = FontManager::getFont (FontManager::OS_DEFAULT, labelFontHeight, juce::Font::bold, 0.1f);
    g.setFont (font);

    const auto idleText = idleLabel + getModifierKeyString (key);

    // Away from the pointer the button shows its label and current key.
    if (! _isPointerIn (bounds))
    {
        g.setColour (juce::Colours::black);
        g.drawFittedText (idleText, bounds, juce::Justification::centred, 2);
        return;
    }

    const auto mods = _getCurrentModifiers();
    // The hover frame is half-transparent while a mouse button is down.
    g.setColour (mods.isAnyMouseButtonDown() ? juce::Colours::black.withAlpha ((juce::uint8) 0x7f) : juce::Colours::black);
    g.drawRect (bounds, 2);

    // Hovered with no modifier held: the idle label inside the frame.
    if (! mods.isAnyModifierKeyDown())
    {
        g.setColour (juce::Colours::black);
        g.drawFittedText (idleText, bounds, juce::Justification::centred, 2);
        return;
    }

    // With a modifier held, the set label (black) and the held key's label (red) are centred as
    // one pair: width 200 with parts of 90 and 50 starts 30 pixels in.
    const auto keyText = getModifierKeyString (mods);
    const int setWidth = (int) std::ceil (font.getStringWidthFloat (setLabel));
    const int keyWidth = (int) std::ceil (font.getStringWidthFloat (keyText));
    const int left = bounds.getX() + (bounds.getWidth() - setWidth - keyWidth) / 2;
    const int y = bounds.getY() + bounds.getHeight() / 2 - labelFontHeight / 2;

    g.setColour (juce::Colours::black);
    g.drawText (setLabel, left, y, setWidth, labelFontHeight, juce::Justification::centred, false);
    g.setColour (juce::Colours::red);
    g.drawText (keyText, left + setWidth, y, keyWidth, labelFontHeight, juce::Justification::centred, false);
}

void ModifierKeySelectorComponent::paint (juce::Graphics& g)
{
    // Nothing is drawn when the clip left after limiting to the bounds is empty.
    g.reduceClipRegion (getLocalBounds());

    if (g.getClipBounds().isEmpty())
        return;

    _drawOneButton (g, mod1Bounds);
    _drawOneButton (g, mod2Bounds);
    _drawLabel (g, mod1Bounds, "Mod 1 : ", "Set Mod 1 To ", primaryKey);
    _drawLabel (g, mod2Bounds, "Mod 2 : ", "Set Mod 2 To ", secondaryKey);
}

} // namespace nubo
