#pragma once

// A bound on the attributes of start tags, checked before a parser sees the text. Qt's XML reader
// and libxml2's HTML parser both compare each attribute of a tag with every one before it, so one
// tag of 80,000 attributes takes them seconds, and 700,000 minutes; this scan is linear.

#include <cstddef>
#include <stdexcept>
#include <string_view>

// Feeds and pages set a few attributes on a tag, a feed's root some twenty namespaces at most.
inline constexpr std::size_t MaxAttributesPerTag = 64;

// Raised by a parse that refuses a text holding a crowded tag.
struct CrowdedTagError : std::runtime_error {
    CrowdedTagError() : std::runtime_error("a start tag with too many attributes") {}
};

enum class TagSyntax {
    Xml,  // names may hold any character from U+0080 up
    Html, // names are ASCII, as libxml2's HTML parser reads them
};

// True when some start tag of text may hold more than limit attributes. Every "<" is taken for
// the start of a tag, also inside comments, scripts and quoted values, and each is followed by the
// rules the parser reads attributes with (a quote opens a value only after "="; HTML values may
// hold "<" and ">"); so no construct hides a tag from the count, and what the parser does not
// take for a tag can only count too much. Bytes from 0x80 up count as text of the tag, never as a
// "<", a quote or a blank, so the text must be UTF-16 or an ASCII-compatible encoding.
bool HoldsCrowdedTag(std::u16string_view text, TagSyntax syntax, std::size_t limit);
bool HoldsCrowdedTag(std::string_view text, TagSyntax syntax, std::size_t limit);
