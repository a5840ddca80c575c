// SPDX-License-Identifier: GPL-3.0-or-later
// The XML reader behind the two documents the plug-in reads back: the saved state and the
// settings file. Both may arrive damaged or hostile (a host's project, a file on disk), so the
// reader makes one forward pass over the text, in time linear in its length, with bounded depth
// and bounded numbers of elements and attributes. It expands no entities but the five predefined
// ones and character references; a document type is skipped, never interpreted. The result is a
// plain tree that owns its strings, so reading a document leaves nothing behind in the process.
//
// Two syntaxes: ElementsOnly is what the state holds (elements, attributes and text, nothing
// after the root but blanks); Tolerant adds what a hand-edited file may hold (an XML declaration,
// comments, processing instructions, CDATA sections, a document type, a stray '&' taken
// literally) and ignores whatever follows the root element.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlNode
{
    std::string tag; // empty for a text node
    std::vector<std::pair<std::string, std::string>> attributes; // document order, each name once
    std::vector<XmlNode> children;
    std::string text; // a text node's text

    bool IsText() const { return tag.empty(); }
    // The value of the attribute name, or null.
    const std::string* Attribute(std::string_view name) const;
};

class XmlReader
{
public:
    enum class Syntax
    {
        ElementsOnly,
        Tolerant,
    };

    struct Limits
    {
        int maxDepth;      // elements nested inside each other, the root counting 1
        int maxElements;   // elements in the document
        int maxAttributes; // attributes in the document
    };

    enum class Outcome
    {
        Read,
        NotWellFormed,
        BeyondLimits,
    };

    struct Result
    {
        Outcome outcome = Outcome::NotWellFormed;
        std::optional<XmlNode> root;
    };

    // Reads the document element of text, which must be valid UTF-8 (TextEncoding); a byte of
    // value 0 ends the text. Names are ASCII XML names.
    static Result Parse(std::string_view text, Syntax syntax, const Limits& limits);
};
