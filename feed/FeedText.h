#pragma once

// The text rules of the feed reader: how an answer's bytes become text, and how a title and a
// link become a row's caption bytes.

#include "Cp932Text.h"

#include <QString>
#include <QUrl>
#include <optional>
#include <string>
#include <string_view>

// The answer's text, decoded by its byte-order mark, else by charset (the server's, given only
// for an XML media type) when it names an encoding known here, else by its XML declaration's
// encoding (UTF-8 when it names none); bytes that form no character of that encoding become "〓"
// (U+3013), as does a U+FFFD in the answer, and white space and comments before the XML
// declaration are dropped.
// Nothing when the encoding is unknown here; its name then goes into unknownEncoding.
std::optional<QString> DecodeAnswer(std::string_view answer, std::string_view charset,
                                    std::string& unknownEncoding);

// True when the answer, decoded, begins with an XML declaration.
bool DeclaresXml(QStringView text);

// XML white space runs folded to one blank and trimmed. Other spaces, such as the ideographic
// space that Japanese titles set on purpose, are kept.
QString FoldWhiteSpace(const QString& text);

// A title as a label caption: white space folded, in UTF-8 with every character kept, every "&"
// doubled so the label draws it rather than taking it for an accelerator mark.
std::string TitleCaption(const QString& title);

// text with its control characters (C0, DEL, C1) and line and paragraph separators written as
// escapes ("\n", "\t", "\x1b", "\u2028"), so that a value echoed in a message stays on its line
// and sends nothing to the terminal.
QString EscapeControls(const QString& text);

// url in ASCII, non-ASCII percent-encoded as UTF-8 and the host in its ASCII form, when it is an
// absolute http or https URL with a host: the only addresses Marquel fetches or opens. Nothing
// otherwise.
std::optional<std::string> WebUrl(const QUrl& url);

// reference resolved against base, as ASCII with non-ASCII percent-encoded as UTF-8 (the host in
// its ASCII form); empty unless the result is an absolute http or https URL with a host.
std::string KeptLink(const QUrl& base, const QString& reference);
