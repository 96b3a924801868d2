#pragma once

// HTML's own text rules, for what feeds carry of HTML: its named character references and the
// text of a fragment. Pure, no Qt; linear in the text, whatever its markup.

#include <optional>
#include <string>
#include <string_view>

// The characters of an HTML5 named character reference (name without "&" and ";"), UTF-16;
// nothing for a name HTML does not know. Names are case-sensitive.
std::optional<std::u16string> HtmlNamedCharacters(std::u16string_view name);

// True when text holds a start or end tag of an element that titles written in HTML use (b, p,
// a, img, ...), its name in lower case as feeds write it: what tells a title of HTML from one of
// plain text when its feed does not say.
bool HoldsHtmlTag(std::u16string_view text);

// The text a browser shows of an HTML fragment: tags, comments and the content of script and
// style elements dropped, character references decoded (a "&" that starts none stays), every
// other character kept. Stray end tags and unclosed elements lose no text.
std::u16string HtmlFragmentText(std::u16string_view fragment);
