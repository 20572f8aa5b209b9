#pragma once

// Shared by the fuzz targets: whatever the XML pre-check lets through must be parsed by JUCE no
// deeper than the pre-check's limit, or the two read the text differently.

#include "common/SafeXml.h"

#include <cstdlib>

namespace nubo::fuzz
{

inline int parsedDepth (const juce::XmlElement& element, int limit)
{
    if (limit <= 0)
        return 1;

    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = juce::jmax (deepest, parsedDepth (*child, limit - 1));

    return 1 + deepest;
}

/** Aborts when text passes the pre-check but JUCE nests it deeper than the pre-check allows. */
inline void checkParsedDepth (const juce::String& text)
{
    if (const auto xml = SafeXml::parse (text))
        if (parsedDepth (*xml, SafeXml::maxNestingDepth + 1) > SafeXml::maxNestingDepth)
            std::abort();
}

} // namespace nubo::fuzz
