#pragma once

// Helpers shared by the feed tests: byte texts written in hex, and the sample portal page.

#include "Iconv.h"

#include <string>
#include <string_view>

// "41 A4 A2" -> the bytes 0x41 0xA4 0xA2.
std::string FromHex(std::string_view hex);

// The bytes as "41 A4 A2", so that failures show what went wrong.
std::string ToHex(std::string_view bytes);

// The EUC-JP sample portal page of tests/fixtures.
std::string ReadSamplePage();
