#pragma once

// What browsers and feed readers make of the faults that real feeds carry, for a reader that is
// otherwise strict XML: HTML's named references, a bare "&", characters that XML forbids, prefixes
// used without a declaration.

#include <optional>
#include <string>
#include <string_view>

// text with what no XML reader accepts mended where it stands: a "&" that starts no reference
// becomes "&amp;", a character that XML forbids is dropped, and so is a character reference to
// one. Comments, CDATA sections, processing instructions and the DOCTYPE are kept as written but
// for forbidden characters. A prefix that names use and the root element does not declare is
// declared there: as the namespace feeds customarily mean by it (atom, a10, dc, rdf), else as one
// of its own. Nothing when text needs no mending. The mended text may be longer:
// once it passes limit characters, the reading stops and gives what it has, longer than limit.
std::optional<std::u16string> MendedXml(std::u16string_view text, std::size_t limit);
