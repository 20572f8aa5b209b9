#pragma once

// Shared by the fuzz targets: the XML pre-check and JUCE's parser must read whatever the
// pre-check lets through to the same element depth, or they read the text differently (and a
// hostile text could choose how deep JUCE recurses).

#include "common/SafeXml.h"

#include <cstdlib>

namespace nubo::fuzz
{

/** The element depth of a parsed tree (text nodes do not count), at most limit + 1. */
inline int parsedDepth (const juce::XmlElement& element, int limit)
{
    int deepest = 0;

    if (limit > 0)
        for (auto* child : element.getChildIterator())
            if (! child->isTextElement())
                deepest = juce::jmax (deepest, parsedDepth (*child, limit - 1));

    return 1 + deepest;
}

/** Aborts when text passes the pre-check and JUCE's parser reads it to another depth. */
inline void checkParsedDepth (const juce::String& text)
{
    const auto expected = SafeXml::plainDocumentDepth (text);

    if (expected < 0)
        return;

    const auto xml = juce::parseXML (text); // the pre-check let it through: JUCE may read it

    if (xml == nullptr || parsedDepth (*xml, SafeXml::maxNestingDepth + 1) != expected)
        std::abort();
}

} // namespace nubo::fuzz
