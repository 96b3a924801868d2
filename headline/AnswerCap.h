#pragma once

// The most bytes any answer's body may have once decoded, and any file read as a feed is (an OPML
// subscription list): what a hostile server or file can cost stays near an ordinary feed's. The
// readers count the text it expands to by the same number.

#include <cstddef>

inline constexpr std::size_t MaxAnswerBytes = 8u << 20;
