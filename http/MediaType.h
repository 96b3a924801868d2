#pragma once

// The parts of a Content-Type value that a reader of the answer needs. Pure, no Qt.

#include <string>
#include <string_view>

struct MediaType {
    std::string Essence; // "type/subtype" in lower case; empty when the value names none
    std::string Charset; // the charset parameter, unquoted, as written; empty when there is none
};

// The media type of a Content-Type field value such as `text/xml; charset="ISO-8859-1"`.
MediaType ParseMediaType(std::string_view contentType);
