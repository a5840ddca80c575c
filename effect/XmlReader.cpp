// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlReader.h"

#include "TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// A character reference longer than this (leading zeros included) is no reference; the bound
// keeps the search for its ';' from running on through the text at every '&'.
constexpr size_t kMaxReferenceLength = 32;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The code points a character reference may stand for: what the XML library takes (control
// characters included, which the writer escapes again), but no zero, which would end the text,
// and no surrogate, which has no UTF-8 form.
bool IsReferable(uint32_t cp)
{
    return cp >= 1 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

bool HasNonBlank(const std::string& s)
{
    for (char c : s)
        if (!IsBlank(c))
            return true;
    return false;
}

// The code point of a character reference's body ("#65", "#x41"), or -1. Values beyond Unicode
// saturate, so no digit string overflows.
int64_t CharacterReference(std::string_view body)
{
    if (body.size() < 2 || body[0] != '#')
        return -1;
    const bool hex = body[1] == 'x';
    const size_t first = hex ? 2 : 1;
    if (first >= body.size())
        return -1;
    int64_t v = 0;
    for (size_t i = first; i < body.size(); ++i)
    {
        const char c = body[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        v = v * (hex ? 16 : 10) + digit;
        if (v > 0x10FFFF)
            v = 0x110000;
    }
    return v;
}

class Parser
{
public:
    Parser(std::string_view t, XmlReader::Syntax s, const XmlReader::Limits& l)
        : text(t.substr(0, t.find('\0'))), tolerant(s == XmlReader::Syntax::Tolerant), limits(l)
    {
    }

    XmlReader::Result Run()
    {
        XmlReader::Result result;
        XmlNode root;
        if (!SkipProlog() || !ReadElement(root, 1))
        {
            result.outcome = beyondLimits ? XmlReader::Outcome::BeyondLimits : XmlReader::Outcome::NotWellFormed;
            return result;
        }
        // After the root a hand-edited file may hold anything (trailing zeros, a second
        // element, notes); none of it is read. A state ends with its root.
        if (!tolerant)
        {
            SkipBlanks();
            if (!AtEnd())
                return result;
        }
        result.outcome = XmlReader::Outcome::Read;
        result.root = std::move(root);
        return result;
    }

private:
    bool AtEnd() const { return pos >= text.size(); }

    bool StartsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return text.size() - pos >= n && std::memcmp(text.data() + pos, s, n) == 0;
    }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(text[pos]))
            ++pos;
    }

    // Moves past the next occurrence of terminator; false (at the end) when there is none.
    bool SkipPast(std::string_view terminator)
    {
        const size_t at = text.find(terminator, pos);
        if (at == std::string_view::npos)
        {
            pos = text.size();
            return false;
        }
        pos = at + terminator.size();
        return true;
    }

    // Blanks, an XML declaration, processing instructions, comments and one document type
    // before the root element, which is then at pos.
    bool SkipProlog()
    {
        bool docType = false;
        for (;;)
        {
            SkipBlanks();
            if (AtEnd())
                return false;
            if (StartsWith("<?"))
            {
                pos += 2;
                if (!tolerant || !SkipPast("?>"))
                    return false;
            }
            else if (StartsWith("<!--"))
            {
                pos += 4;
                if (!tolerant || !SkipPast("-->"))
                    return false;
            }
            else if (StartsWith("<!DOCTYPE"))
            {
                pos += 9;
                if (!tolerant || docType || !SkipDocType())
                    return false;
                docType = true;
            }
            else
                return text[pos] == '<';
        }
    }

    // Past the '>' that closes a document type, its internal subset included. Declarations
    // in the subset are skipped unread: entities they define stay undefined.
    bool SkipDocType()
    {
        char quote = 0;
        bool subset = false;
        while (!AtEnd())
        {
            const char c = text[pos];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
                ++pos;
                continue;
            }
            if (subset && StartsWith("<!--"))
            {
                pos += 4;
                if (!SkipPast("-->"))
                    return false;
                continue;
            }
            ++pos;
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '[')
            {
                if (subset)
                    return false;
                subset = true;
            }
            else if (c == ']')
                subset = false;
            else if (c == '>' && !subset)
                return true;
        }
        return false;
    }

    bool ReadName(std::string& out)
    {
        if (AtEnd() || !IsNameStart(text[pos]))
            return false;
        const size_t start = pos;
        while (!AtEnd() && IsNameChar(text[pos]))
            ++pos;
        out.assign(text.data() + start, pos - start);
        return true;
    }

    // At '&': appends what the reference stands for and moves past it. Anything that is not a
    // reference is an error, or in a tolerant reading a literal '&'.
    bool ReadReference(std::string& out)
    {
        const size_t limit = std::min(text.size(), pos + 1 + kMaxReferenceLength);
        size_t semi = pos + 1;
        while (semi < limit && text[semi] != ';')
            ++semi;
        if (semi < limit)
        {
            const std::string_view body = text.substr(pos + 1, semi - pos - 1);
            const char* named = body == "lt" ? "<" : body == "gt" ? ">" : body == "amp" ? "&"
                              : body == "quot" ? "\"" : body == "apos" ? "'" : nullptr;
            const int64_t cp = named != nullptr ? -1 : CharacterReference(body);
            if (named != nullptr || cp >= 0)
            {
                if (named != nullptr)
                    out += named;
                else
                    TextEncoding::AppendUtf8(out, IsReferable((uint32_t) cp) ? (uint32_t) cp : 0xFFFDu);
                pos = semi + 1;
                return true;
            }
        }
        if (!tolerant)
            return false;
        out += '&';
        ++pos;
        return true;
    }

    bool ReadAttributeValue(char quote, std::string& out)
    {
        while (!AtEnd())
        {
            const char c = text[pos];
            if (c == quote)
            {
                ++pos;
                return true;
            }
            if (c == '&')
            {
                if (!ReadReference(out))
                    return false;
                continue;
            }
            out += c;
            ++pos;
        }
        return false;
    }

    // At '<' of a start tag.
    bool ReadElement(XmlNode& node, int depth)
    {
        if (depth > limits.maxDepth || ++elements > limits.maxElements)
        {
            beyondLimits = true;
            return false;
        }
        ++pos;
        if (!ReadName(node.tag))
            return false;
        for (;;)
        {
            SkipBlanks();
            if (AtEnd())
                return false;
            if (StartsWith("/>"))
            {
                pos += 2;
                return true;
            }
            if (text[pos] == '>')
            {
                ++pos;
                return ReadContent(node, depth);
            }
            std::string name, value;
            if (!ReadName(name))
                return false;
            SkipBlanks();
            if (AtEnd() || text[pos] != '=')
                return false;
            ++pos;
            SkipBlanks();
            if (AtEnd() || (text[pos] != '"' && text[pos] != '\''))
                return false;
            const char quote = text[pos++];
            if (!ReadAttributeValue(quote, value))
                return false;
            if (++attributes > limits.maxAttributes)
            {
                beyondLimits = true;
                return false;
            }
            // A repeated name keeps its first value, as a lookup by name would find it.
            if (node.Attribute(name) == nullptr)
                node.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    // After the '>' of node's start tag, up to and past its end tag. Text that is only blanks
    // is dropped; other text becomes a text node.
    bool ReadContent(XmlNode& node, int depth)
    {
        std::string pending;
        const auto flush = [&] {
            if (HasNonBlank(pending))
            {
                XmlNode t;
                t.text = std::move(pending);
                node.children.push_back(std::move(t));
            }
            pending.clear();
        };
        for (;;)
        {
            if (AtEnd())
                return false;
            const char c = text[pos];
            if (c == '&')
            {
                if (!ReadReference(pending))
                    return false;
                continue;
            }
            if (c != '<')
            {
                pending += c;
                ++pos;
                continue;
            }
            if (StartsWith("</"))
            {
                pos += 2;
                std::string name;
                if (!ReadName(name) || name != node.tag)
                    return false;
                SkipBlanks();
                if (AtEnd() || text[pos] != '>')
                    return false;
                ++pos;
                flush();
                return true;
            }
            if (StartsWith("<!--"))
            {
                pos += 4;
                if (!tolerant || !SkipPast("-->"))
                    return false;
                continue;
            }
            if (StartsWith("<![CDATA["))
            {
                pos += 9;
                const size_t end = text.find("]]>", pos);
                if (!tolerant || end == std::string_view::npos)
                    return false;
                pending.append(text.data() + pos, end - pos);
                pos = end + 3;
                continue;
            }
            if (StartsWith("<?"))
            {
                pos += 2;
                if (!tolerant || !SkipPast("?>"))
                    return false;
                continue;
            }
            if (StartsWith("<!"))
                return false;
            flush();
            XmlNode child;
            if (!ReadElement(child, depth + 1))
                return false;
            node.children.push_back(std::move(child));
        }
    }

    const std::string_view text;
    const bool tolerant;
    const XmlReader::Limits limits;
    size_t pos = 0;
    int elements = 0;
    int attributes = 0;
    bool beyondLimits = false;
};
} // namespace

const std::string* XmlNode::Attribute(std::string_view name) const
{
    for (const auto& a : attributes)
        if (a.first == name)
            return &a.second;
    return nullptr;
}

XmlReader::Result XmlReader::Parse(std::string_view text, Syntax syntax, const Limits& limits)
{
    return Parser(text, syntax, limits).Run();
}
