/*
 * Hands out cached juce::Font objects keyed by family, size, style and kerning, and loads four
 * embedded typefaces from compiled-in font data on first use. The map and the faces live in a
 * function-local static FontStore. A DeletedAtShutdown hook, created on first use in each JUCE
 * lifetime, empties both when JUCE shuts down. The store's alive flag stops that hook from
 * touching a store already destroyed at process exit. getFont returns a reference into the map,
 * which stays valid until the cache is cleared.
 */
#include "widgets/FontManager.h"

#include "NuboFontData.h"
#include "theory/Define_ChordName.h"

#include <array>
#include <cstdio>

namespace nubo
{

// These strings only build cache keys; they are never passed to the font system.
const juce::String FontManager::m_FontName_MIG1BT ("M1T");
const juce::String FontManager::m_FontName_GENEI_ANTIQUE ("GEAQ");
const juce::String FontManager::m_FontName_NOTO_SANS_CJK ("NTK");
const juce::String FontManager::m_FontName_OS_DEFAULT ("OS_DEF");

const juce::String FontManager::m_STR_ID_PLAIN ("PLAIN");
const juce::String FontManager::m_STR_ID_BOLD ("BOLD");
const juce::String FontManager::m_STR_ID_ITALIC ("ITALIC");

namespace
{
    /** The cache and the embedded faces. It may die (at exit) before JUCE shuts down, or after:
        the shutdown hook checks that it still lives. */
    struct FontStore
    {
        // alive is true for exactly as long as the store exists, which is what releaseAll checks.
        FontStore() noexcept { alive = true; }
        ~FontStore() { alive = false; }

        std::map<juce::String, juce::Font> map;
        std::array<juce::Typeface::Ptr, 4> faces;
        static inline bool alive = false;
    };

    FontStore& store()
    {
        // Built on the first call, so the map and faces exist before any font is requested.
        static FontStore s;
        return s;
    }

    std::array<juce::Typeface::Ptr, 4>& embeddedFaces()
    {
        return store().faces;
    }

    struct FontCacheShutdown;

    // The shutdown hook of the current JUCE lifetime, or nullptr. A plain pointer (no destructor):
    // JUCE may start and shut down several times in one process, and the hook is made again for
    // every lifetime in which fonts are used. A process that exits with JUCE running keeps it
    // reachable here.
    FontCacheShutdown* shutdownHook = nullptr;

    /** Empties the font cache when JUCE shuts down, before the typeface machinery goes away. */
    struct FontCacheShutdown final : public juce::DeletedAtShutdown
    {
        ~FontCacheShutdown() override
        {
            // Releases cached fonts and faces while the typeface machinery is still running, then
            // clears the pointer so the next lifetime registers a new hook.
            FontManager::releaseAll();
            shutdownHook = nullptr;
        }
    };

    void registerShutdownOnce()
    {
        // Only one hook exists per JUCE lifetime; JUCE deletes it at shutdown.
        if (shutdownHook == nullptr)
            shutdownHook = new FontCacheShutdown();
    }

    juce::Font embeddedFont (FontManager::EmbeddedFace face, int size, float extraKerning)
    {
        juce::Font font (FontManager::getEmbeddedTypeface (face));
        font.setHeight ((float) size);
        font.setExtraKerningFactor (extraKerning);
        return font;
    }
} // namespace

std::map<juce::String, juce::Font>& FontManager::fontMap()
{
    return store().map;
}

juce::Typeface::Ptr FontManager::getEmbeddedTypeface (EmbeddedFace face)
{
    // The enum value indexes the four slots; slot is a reference, so assigning it fills the cache.
    auto& slot = embeddedFaces()[(size_t) face];

    // Each face is created once and reused until releaseAll resets it.
    if (slot == nullptr)
    {
        registerShutdownOnce();

        switch (face)
        {
            case EmbeddedFace::miguRegular:
                slot = juce::Typeface::createSystemTypefaceFor (NuboFontData::MiguRegular_ttf, (size_t) NuboFontData::MiguRegular_ttfSize);
                break;
            case EmbeddedFace::miguBold:
                slot = juce::Typeface::createSystemTypefaceFor (NuboFontData::MiguBold_ttf, (size_t) NuboFontData::MiguBold_ttfSize);
                break;
            case EmbeddedFace::notoRegular:
                slot = juce::Typeface::createSystemTypefaceFor (NuboFontData::NotoSansCJKjpRegular_otf, (size_t) NuboFontData::NotoSansCJKjpRegular_otfSize);
                break;
            case EmbeddedFace::notoMedium:
                slot = juce::Typeface::createSystemTypefaceFor (NuboFontData::NotoSansCJKjpMedium_otf, (size_t) NuboFontData::NotoSansCJKjpMedium_otfSize);
                break;
        }
    }

    return slot;
}

juce::String FontManager::makeKey (FONT_NAMES family, int size, int style, float extraKerning)
{
    juce::String key;

    switch (family)
    {
        case MIG1BT:
            key = m_FontName_MIG1BT;
            break;
        case GENEI_ANTIQUE:
            key = m_FontName_GENEI_ANTIQUE;
            break;
        case NOTO_SANS_CJK:
            key = m_FontName_NOTO_SANS_CJK;
            break;
        case OS_DEFAULT:
            key = m_FontName_OS_DEFAULT;
            break;
        default:
            break;
    }

    // For MIG1BT, size 18, plain and kerning 0, the key becomes "M1T_18_PLAIN_0.000000".
    key << "_" << size;

    // Any other style value, such as bold with italic (3), adds no style part to the key.
    if (style == 0)
        key << "_" << m_STR_ID_PLAIN;
    else if (style == 1)
        key << "_" << m_STR_ID_BOLD;
    else if (style == 2)
        key << "_" << m_STR_ID_ITALIC;

    // Kerning is printed with six decimals, so values that differ only beyond that map to the same
    // key.
    char kerning[64] {};
    std::snprintf (kerning, sizeof (kerning), "%.6f", (double) extraKerning);
    key << "_" << kerning;
    return key;
}

juce::Font& FontManager::getFont (FONT_NAMES family, int size, juce::Font::FontStyleFlags style, float extraKerning)
{
    auto& map = fontMap();
    const auto key = makeKey (family, size, (int) style, extraKerning);

    // std::map keeps references valid across later insertions, so a returned font survives other
    // lookups until the cache is cleared.
    if (auto found = map.find (key); found != map.end())
        return found->second;

    registerShutdownOnce();

    const bool plain = style == juce::Font::plain;
    const bool bold = style == juce::Font::bold;

    // Embedded families have only plain and bold faces; their other styles fall through to the
    // end.
    if (family == MIG1BT && (plain || bold))
        return map.emplace (key, embeddedFont (plain ? EmbeddedFace::miguRegular : EmbeddedFace::miguBold, size, extraKerning)).first->second;

    if (family == NOTO_SANS_CJK && (plain || bold))
        return map.emplace (key, embeddedFont (plain ? EmbeddedFace::notoRegular : EmbeddedFace::notoMedium, size, extraKerning)).first->second;

    if (family == GENEI_ANTIQUE)
        return map.emplace (key, juce::Font ("Calibri", (float) size, style).withExtraKerningFactor (extraKerning)).first->second;

    if (family == OS_DEFAULT)
    {
        // Clamps the height to 0.1 … 10000, so a size of 0 or below still gives a usable font.
        const auto height = juce::jlimit (0.1f, 10000.0f, (float) size);
        return map.emplace (key, juce::Font (juce::Font::getDefaultSansSerifFontName(), height, style).withExtraKerningFactor (extraKerning)).first->second;
    }

    // Inserts and returns a default-constructed font for any combination not handled above.
    return map[key];
}

size_t FontManager::getCacheSize()
{
    return fontMap().size();
}

void FontManager::clearCache()
{
    fontMap().clear();
}

void FontManager::releaseAll()
{
    // Does nothing if static destruction has already destroyed the store.
    if (! FontStore::alive)
        return;

    clearCache();

    // Dropping the references lets getEmbeddedTypeface create the faces again on next use.
    for (auto& face : embeddedFaces())
        face = nullptr;
}

juce::Font _PopUpMenu_LookAndFeel_ByLanguage::getPopupMenuFont()
{
    // Language mode 0 uses the Migu plain face; every other mode uses Noto bold.
    if (Define_ChordName::m_laguageMode == 0)
        return FontManager::getFont (FontManager::MIG1BT, 18, juce::Font::plain, 0.0f);

    return FontManager::getFont (FontManager::NOTO_SANS_CJK, 18, juce::Font::bold, 0.0f);
}

juce::Font _PopUpMenu_LookAndFeel_NotoBold::getPopupMenuFont()
{
    return FontManager::getFont (FontManager::NOTO_SANS_CJK, 18, juce::Font::bold, 0.0f);
}

} // namespace nubo
