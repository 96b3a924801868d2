#pragma once

// The date of a feed item, as RSS and Atom write it. Qt Core only; no GUI.

#include "HeadlineRow.h"

#include <QString>

// The moment text names: an RFC 822 date (RSS pubDate: two- or four-digit year, a numeric zone
// or a zone name such as "GMT" or "EST", the day name optional and not checked) or an RFC 3339
// date-time (Atom, dc:date: "Z" or a numeric offset). A time without a zone counts as UTC, and a
// date alone as its midnight in UTC. Nothing for any other text, and for a moment outside the
// years 1970 to 9999. Never raises.
ItemTime ParseItemDate(const QString& text);
