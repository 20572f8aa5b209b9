#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// Non-ASCII text in a string literal is only portable as a u8 literal: without the prefix, a
// compiler whose source character set is not UTF-8 (MSVC without /utf-8) stores other bytes.
// Every C++ file of the repository is read as a compiler reads it (comments, character literals
// and raw strings skipped) and each plain or wide literal holding a byte above 0x7F is named.

namespace
{

struct Literal
{
    int line;
    std::string text;
};

bool isIdentifierChar (char c)
{
    return std::isalnum (static_cast<unsigned char> (c)) != 0 || c == '_';
}

/** Whether the quote at i separates digits of a number (1'000, 0xFF'FF). */
bool isDigitSeparator (const std::string& s, size_t i)
{
    size_t start = i;
    while (start > 0 && isIdentifierChar (s[start - 1]))
        --start;
    return start < i && std::isdigit (static_cast<unsigned char> (s[start])) != 0;
}

/** The string literals of a C++ text that carry non-ASCII bytes without a u8 prefix. */
std::vector<Literal> nonAsciiLiteralsWithoutU8 (const std::string& s)
{
    std::vector<Literal> found;
    int line = 1;
    size_t i = 0;
    const auto n = s.size();

    const auto advanceTo = [&] (size_t end) {
        for (; i < end && i < n; ++i)
            if (s[i] == '\n')
                ++line;
    };

    while (i < n)
    {
        const char c = s[i];

        if (c == '/' && i + 1 < n && s[i + 1] == '/')
        {
            const auto end = s.find ('\n', i);
            advanceTo (end == std::string::npos ? n : end);
            continue;
        }

        if (c == '/' && i + 1 < n && s[i + 1] == '*')
        {
            const auto end = s.find ("*/", i + 2);
            advanceTo (end == std::string::npos ? n : end + 2);
            continue;
        }

        if (c == '\'' && ! isDigitSeparator (s, i))
        {
            size_t j = i + 1;
            while (j < n && s[j] != '\'' && s[j] != '\n')
                j += s[j] == '\\' ? 2 : 1;
            advanceTo (j + 1);
            continue;
        }

        if (c != '"')
        {
            if (c == '\n')
                ++line;
            ++i;
            continue;
        }

        // The prefix: the identifier characters right before the quote.
        size_t p = i;
        while (p > 0 && isIdentifierChar (s[p - 1]))
            --p;
        const auto prefix = s.substr (p, i - p);
        const bool raw = ! prefix.empty() && prefix.back() == 'R';
        const bool utf8 = prefix == "u8" || prefix == "u8R";
        const int startLine = line;
        size_t end = i + 1;

        if (raw)
        {
            const auto open = s.find ('(', i);
            const auto delimiter = ")" + s.substr (i + 1, open - i - 1) + "\"";
            const auto close = s.find (delimiter, open);
            end = close == std::string::npos ? n : close + delimiter.size();
        }
        else
        {
            while (end < n && s[end] != '"' && s[end] != '\n')
                end += s[end] == '\\' ? 2 : 1;
            end = std::min (n, end + 1);
        }

        const auto body = s.substr (i, end - i);
        bool nonAscii = false;

        for (auto b : body)
            nonAscii = nonAscii || static_cast<unsigned char> (b) > 0x7F;

        if (nonAscii && ! utf8)
            found.push_back ({ startLine, prefix + body });

        advanceTo (end);
    }

    return found;
}

TEST (SourceLiterals, TheScannerFindsOnlyPlainLiteralsWithNonAsciiText)
{
    const std::string text = u8"// \"注釈\" in a comment\n"
                             u8"/* \"注釈\"\n */\n"
                             u8"auto a = u8\"標準\";\n"
                             u8"auto b = \"標準\";\n"
                             u8"auto c = '\"'; auto d = 0x1'000; auto e = \"plain\"; auto i = u'x';\n"
                             u8"auto f = R\"x(\"♭\")x\";\n"
                             u8"auto g = u8R\"(♭)\"; auto h = L\"♭\";\n";
    const auto found = nonAsciiLiteralsWithoutU8 (text);
    ASSERT_EQ (found.size(), 3u);
    EXPECT_EQ (found[0].line, 5);
    EXPECT_EQ (found[1].line, 7);
    EXPECT_EQ (found[1].text, u8"R\"x(\"♭\")x\"");
    EXPECT_EQ (found[2].line, 8);
    EXPECT_EQ (found[2].text, u8"L\"♭\"");
}

TEST (SourceLiterals, EveryNonAsciiLiteralOfTheRepositoryIsAUtf8Literal)
{
    const juce::File root (NUBO_SOURCE_DIR);
    int scanned = 0;

    for (const auto* folder : { "source", "tests", "tools", "benchmarks" })
    {
        for (const auto& entry : juce::RangedDirectoryIterator (root.getChildFile (folder), true, "*.cpp;*.h", juce::File::findFiles))
        {
            const auto& file = entry.getFile();
            juce::MemoryBlock bytes;
            ASSERT_TRUE (file.loadFileAsData (bytes));
            ++scanned;

            const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

            for (const auto& literal : nonAsciiLiteralsWithoutU8 (text))
                ADD_FAILURE() << file.getRelativePathFrom (root) << ":" << literal.line << ": " << literal.text;
        }
    }

    EXPECT_GT (scanned, 100); // the folders were found
}

} // namespace
