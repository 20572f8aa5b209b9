/*
 * Checks that text is a single-root XML document before it is handed to juce::parseXML, and offers
 * helpers for reading the parsed tree. Scanner walks the UTF-8 bytes forward with a position that
 * only grows. plainDocumentDepth accepts only an optional declaration, comments, elements, quoted
 * attributes, text and entity or character references, with a stack of open names and a nesting
 * limit. parse combines an emptiness check, a UTF-8 check and this scan. The numeric readers clamp
 * out-of-range values instead of overflowing.
 */
#include "common/SafeXml.h"

#include <cstring>
#include <limits>
#include <vector>

namespace nubo::SafeXml
{

namespace
{
    // Only these four count as XML white space; a form feed or vertical tab does not.
    bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool isNameStart (char c) noexcept
    {
        const auto u = static_cast<unsigned char> (c);
        // Every byte from 0x80 up passes here, so a multibyte lead byte reaches nameCharBytes,
        // which checks the whole character.
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
    }

    bool isNameChar (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    /** A bounded reader over the UTF-8 bytes of a document. */
    struct Scanner
    {
        const char* text;
        size_t size;
        // Stays at most size; the subtractions size - pos in startsWith and skipPast rely on that.
        size_t pos = 0;

        bool atEnd() const noexcept { return pos >= size; }
        // Returns 0 past the end, so callers can look ahead without bounds checks.
        char peek (size_t ahead = 0) const noexcept { return pos + ahead < size ? text[pos + ahead] : 0; }

        bool startsWith (const char* literal) const noexcept
        {
            const auto length = std::strlen (literal);
            // Written as size - pos rather than pos + length, so the sum cannot wrap.
            return size - pos >= length && std::memcmp (text + pos, literal, length) == 0;
        }

        bool skipSpace() noexcept
        {
            const auto start = pos;
            while (! atEnd() && isSpace (text[pos]))
                ++pos;
            // True only if at least one character was skipped; readOpenTag needs this to demand
            // space before each attribute.
            return pos > start;
        }

        /** At "<!--": moves behind the comment. JUCE's parser looks for the closing "-->" only
            after the opening "<!--", so "<!-->" and "<!--->" are not whole comments. */
        bool skipComment() noexcept
        {
            // Callers test startsWith ("<!--") first, so the 4-byte skip stays within size.
            pos += 4;
            return skipPast ("-->");
        }

        /** Moves behind the next occurrence of literal; false when there is none. */
        bool skipPast (const char* literal) noexcept
        {
            const auto length = std::strlen (literal);
            for (; size - pos >= length; ++pos)
            {
                if (std::memcmp (text + pos, literal, length) == 0)
                {
                    pos += length;
                    return true;
                }
            }
            // On failure every caller gives up on the document, so the position left near the end
            // is never used.
            return false;
        }

        /** The bytes of the name character at pos, or 0 when there is none. Beyond ASCII a name
            holds letters and digits only, as JUCE's parser reads names: it would end the name
            earlier at any other character. */
        size_t nameCharBytes (bool first) const noexcept
        {
            const auto lead = static_cast<unsigned char> (peek());

            if (lead < 0x80)
                return (first ? isNameStart ((char) lead) : isNameChar ((char) lead)) ? 1 : 0;

            // Continuation bytes 0x80–0xbf give 0, so a name can neither start nor continue in the
            // middle of a character.
            const size_t bytes = lead >= 0xf0 && lead < 0xf8 ? 4 : lead >= 0xe0 ? 3
                : lead >= 0xc0                                                  ? 2
                                                                                : 0;

            // A sequence cut off by the end of the text is not a name character.
            if (bytes == 0 || size - pos < bytes)
                return 0;

            // Each following byte must have the form 10xxxxxx before the character is decoded.
            for (size_t i = 1; i < bytes; ++i)
                if ((static_cast<unsigned char> (text[pos + i]) & 0xc0) != 0x80)
                    return 0;

            const auto c = juce::CharPointer_UTF8 (text + pos).operator*();
            return juce::CharacterFunctions::isLetterOrDigit (c) ? bytes : 0;
        }

        // Sets start and length only on success; on failure pos is unchanged.
        bool readName (size_t& start, size_t& length) noexcept
        {
            auto bytes = nameCharBytes (true);

            if (bytes == 0)
                return false;

            start = pos;

            do
            {
                pos += bytes;
                bytes = atEnd() ? 0 : nameCharBytes (false);
            } while (bytes > 0);

            length = pos - start;
            return true;
        }

        /** At "&": one predefined entity or character reference. */
        bool readReference() noexcept
        {
            ++pos;

            // Each name includes its semicolon, so "&amp;" passes while "&amp" and "&nbsp;" fail.
            for (const auto* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                if (startsWith (entity))
                {
                    pos += std::strlen (entity);
                    return true;
                }
            }

            if (peek() != '#')
                return false;

            ++pos;
            // Both 'x' and 'X' mark a hexadecimal reference.
            const bool hex = (peek() == 'x' || peek() == 'X');
            if (hex)
                ++pos;

            juce::int64 value = 0;
            int digits = 0;

            for (;; ++pos)
            {
                const auto c = peek();
                // The byte is cast to unsigned char first, so a high byte cannot become a negative
                // code.
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c)
                                      : (c >= '0' && c <= '9' ? c - '0' : -1);
                if (digit < 0)
                    break;

                value = value * (hex ? 16 : 10) + digit;

                // Leading zeros count toward the eight digits, so "&#000000065;" is rejected. The
                // early stop also keeps value far from overflow; for "&#x110000;", the sixth digit
                // pushes the value past 0x10ffff and fails.
                if (++digits > 8 || value > 0x10ffff)
                    return false;
            }

            // Rejects "&#;", "&#0;" and a reference with no closing semicolon.
            if (digits == 0 || value == 0 || peek() != ';')
                return false;

            ++pos;
            return true;
        }

        bool readAttributeValue() noexcept
        {
            // Only the opening quote closes the value, so the other quote may appear inside it.
            const auto quote = peek();
            if (quote != '"' && quote != '\'')
                return false;

            for (++pos; ! atEnd();)
            {
                const auto c = text[pos];

                if (c == quote)
                {
                    ++pos;
                    return true;
                }

                // A raw '<' in a value is rejected, while '>' passes as an ordinary byte.
                if (c == '<')
                    return false;

                if (c == '&')
                {
                    if (! readReference())
                        return false;
                }
                else
                {
                    ++pos;
                }
            }

            return false;
        }

        /** At "<" followed by a name: the tag up to its ">" or "/>". */
        bool readOpenTag (size_t& nameStart, size_t& nameLength, bool& selfClosing) noexcept
        {
            ++pos;
            if (! readName (nameStart, nameLength))
                return false;

            for (;;)
            {
                // Because space is required before an attribute, 'a="1"b="2"' fails.
                const bool hadSpace = skipSpace();

                if (peek() == '>')
                {
                    ++pos;
                    selfClosing = false;
                    return true;
                }

                if (peek() == '/' && peek (1) == '>')
                {
                    pos += 2;
                    selfClosing = true;
                    return true;
                }

                size_t attributeStart = 0, attributeLength = 0;

                if (! hadSpace || ! readName (attributeStart, attributeLength))
                    return false;

                skipSpace();
                // Every attribute needs '=' and a quoted value; a bare name is rejected.
                if (peek() != '=')
                    return false;
                ++pos;
                skipSpace();

                if (! readAttributeValue())
                    return false;
            }
        }
    };
} // namespace

// A document that passes always has depth 1 or more, because a root is required.
bool isPlainDocument (const juce::String& text, int maxDepth)
{
    return plainDocumentDepth (text, maxDepth) >= 0;
}

// Returns the deepest nesting reached, or -1 when the text breaks any rule here or nests deeper
// than maxDepth.
int plainDocumentDepth (const juce::String& text, int maxDepth)
{
    Scanner in { text.toRawUTF8(), text.getNumBytesAsUTF8() };

    in.skipSpace();
    // The declaration is accepted only at the start, after white space, and only its closing "?>"
    // is checked.
    if (in.startsWith ("<?xml") && ! in.skipPast ("?>"))
        return -1;

    // Names are kept as byte offsets into the text and compared byte by byte when the matching
    // close tag arrives.
    std::vector<std::pair<size_t, size_t>> openElements; // name start and length
    bool rootSeen = false;
    int deepest = 0;

    for (;;)
    {
        if (openElements.empty())
        {
            // Outside the root: only white space and comments, then exactly one root element.
            in.skipSpace();

            if (in.startsWith ("<!--"))
            {
                if (! in.skipComment())
                    return -1;
                continue;
            }

            // Text that is empty or holds only comments has no root and gives -1.
            if (in.atEnd())
                return rootSeen ? deepest : -1;

            // A second root fails: in "<a/><b/>", rootSeen is already true when "<b" is reached.
            // Text outside the root fails too.
            if (rootSeen || in.peek() != '<' || ! isNameStart (in.peek (1)))
                return -1;
        }

        if (in.atEnd())
            return -1; // an element is still open

        const auto c = in.peek();

        if (c == '&')
        {
            if (! in.readReference())
                return -1;
        }
        else if (c != '<')
        {
            // Any other byte of character data, including '>', passes unchecked.
            ++in.pos;
        }
        else if (in.startsWith ("<!--"))
        {
            if (! in.skipComment())
                return -1;
        }
        else if (in.peek (1) == '/')
        {
            in.pos += 2;
            size_t start = 0, length = 0;

            if (! in.readName (start, length) || openElements.empty())
                return -1;

            const auto [openStart, openLength] = openElements.back();

            // Matching is case-sensitive, so "<a></A>" is rejected.
            if (length != openLength || std::memcmp (in.text + start, in.text + openStart, length) != 0)
                return -1;

            in.skipSpace();
            if (in.peek() != '>')
                return -1;

            ++in.pos;
            openElements.pop_back();
            rootSeen = true;
        }
        else if (isNameStart (in.peek (1)))
        {
            size_t start = 0, length = 0;
            bool selfClosing = false;

            if (! in.readOpenTag (start, length, selfClosing))
                return -1;

            // A self-closing element counts as well. With maxDepth 3, "<a><b><c><d/>" fails at d,
            // whose depth is 4.
            const auto depth = (int) openElements.size() + 1;

            if (depth > maxDepth)
                return -1;

            deepest = juce::jmax (deepest, depth);

            if (selfClosing)
                rootSeen = rootSeen || openElements.empty();
            else
                openElements.emplace_back (start, length);
        }
        else
        {
            return -1; // processing instructions, DOCTYPE, CDATA, a stray "<"
        }
    }
}

// Returns null for empty text, bytes that are not UTF-8, or a document the scan rejects. Otherwise
// it returns whatever juce::parseXML gives.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    if (text.isEmpty())
        return nullptr;

    // Text made from bytes that are not UTF-8 would let JUCE's parser read past its end.
    if (! juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()))
        return nullptr;

    if (! isPlainDocument (text))
        return nullptr;

    return juce::parseXML (text);
}

// Removes text children only from elements that also have element children, after processing those
// children first. Elements holding only text keep it.
void removeMixedContentText (juce::XmlElement& element)
{
    bool hasElementChild = false;

    for (auto* child : element.getChildIterator())
    {
        if (! child->isTextElement())
        {
            hasElementChild = true;
            removeMixedContentText (*child); // depth is bounded by parse()
        }
    }

    if (! hasElementChild)
        return;

    // Walks backwards so that each removal cannot shift the indices still to be visited. The
    // second argument deletes the removed child.
    for (int i = element.getNumChildElements(); --i >= 0;)
        if (auto* child = element.getChildElement (i); child->isTextElement())
            element.removeChildElement (child, true);
}

// Returns the first child in document order whose tag equals name in any letter case, or nullptr
// if none does.
juce::XmlElement* findChildIgnoreCase (const juce::XmlElement& parent, juce::StringRef name) noexcept
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;

    return nullptr;
}

// Works like atoi but saturates. It skips leading space and \t to \r, takes one optional sign, and
// reads digits up to the first non-digit; no digits give 0. For example, "  +12abc" gives 12,
// "99999999999" gives 2147483647, and "-99999999999" gives -2147483648.
int atoiOf (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    long long value = 0;
    constexpr long long limit = static_cast<long long> (std::numeric_limits<int>::max()) + 1;

    while (*p >= '0' && *p <= '9')
    {
        // Clamping to 2^31 on every step keeps value * 10 + 9 far inside long long.
        value = juce::jmin (limit, value * 10 + (p.getAndAdvance() - '0'));
    }

    if (negative)
        return static_cast<int> (-value);

    // A negative value may reach -2^31, which fits in int, so only the positive result is capped
    // one lower.
    return static_cast<int> (juce::jmin (value, limit - 1));
}

double doubleOf (const juce::String& text) noexcept
{
    const auto exponentAt = text.indexOfAnyOf ("eE");

    if (exponentAt < 0)
        return text.getDoubleValue();

    auto digitsAt = exponentAt + 1;
    if (text[digitsAt] == '-' || text[digitsAt] == '+')
        ++digitsAt;

    // Leading zeros of the exponent are skipped, so "1e0000005" counts one digit and is parsed
    // unchanged.
    while (text[digitsAt] == '0')
        ++digitsAt;

    auto digitsEnd = digitsAt;
    while (text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
        ++digitsEnd;

    // An exponent of up to six significant digits is parsed as written.
    if (digitsEnd - digitsAt <= 6)
        return text.getDoubleValue();

    // Beyond any double's range anyway: keep the sign of the exponent, cap its size.
    return text.replaceSection (digitsAt, digitsEnd - digitsAt, "999999").getDoubleValue();
}

// Uses the first attribute whose name matches exactly, case included; the fallback is used only
// when no such attribute exists.
double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback) noexcept
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i) == name)
            return doubleOf (element.getAttributeValue (i));

    return fallback;
}

// A present attribute goes through atoiOf, so a non-numeric value gives 0 rather than the
// fallback.
int intAttribute (const juce::XmlElement& element, juce::StringRef name, int fallback) noexcept
{
    // Attribute names are matched exactly.
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i) == name)
            return atoiOf (element.getAttributeValue (i));

    return fallback;
}

} // namespace nubo::SafeXml
