#pragma once

// JSON Feed 1.0 and 1.1, read with Qt's JSON parser under the bounds the XML reading keeps.

#include "FeedReader.h"

#include <QUrl>
#include <optional>
#include <string_view>

// The reading of an answer that the server declared as mediaType (lower case, empty when none)
// and that may be JSON: a JSON Feed's first seven items (title, else the first line of
// content_text; url, else external_url; date_published, else date_modified), or the failure of
// JSON that is no JSON Feed, nests too deep or, declared as JSON, is not well-formed. Nothing for
// an undeclared answer that is no JSON at all, which the other readings then try.
std::optional<SourceReading> JsonFeedReading(std::string_view answer, const QUrl& base,
                                             std::string_view mediaType);
