#pragma once

// Texts of ours that the user reads, from the libraries without Qt. Each is written in English
// where it is used and marked there for the translation tools by its context; the program installs
// a translator at start, so the text comes out in the user's language, or in English without one.
// The Parts' own texts are never passed through here. No Qt.

#include <initializer_list>
#include <string>
#include <string_view>

// Returns UTF-8. Where a text becomes the message of an exception (Exception.h), whose messages
// are code page 932 bytes, it is converted there (Utf8ToCp932). `text` is a pattern when parts are
// filled in later (FillIn), so that a language may put them elsewhere.
std::string TextOf(const char* context, const char* text);

// The translator for TextOf: context and English text in, UTF-8 out. Set once at start,
// before any thread runs; nullptr for English.
using TextTranslator = std::string (*)(const char* context, const char* text);
void SetTextTranslator(TextTranslator translator);

// The pattern with %1 to %9 replaced by the parts, first to ninth; a part is not searched again.
std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> parts);
