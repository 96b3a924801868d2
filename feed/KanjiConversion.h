#pragma once

// Conversion of the portal page from EUC-JP into Shift_JIS (code page 932), by arithmetic on the
// two bytes of each JIS X 0208 character; no table and no knowledge of EUC-JP's single shifts.

#include <cstdint>
#include <string>

// Shift_JIS code (lead byte high, trail byte low) of a JIS X 0208 code (row byte high, cell byte
// low, each 0x21 to 0x7E); 0 when the row or cell is out of range. Unassigned codes inside the
// grid get the same arithmetic as assigned ones.
std::uint32_t JisToSjis(std::uint32_t code);

// Shift_JIS form of an EUC-JP text. Bytes below 0x80 pass unchanged; a byte 0x80 to 0xFF takes
// the next byte, whatever it is, as its partner, and the pair becomes one JIS code (top bits
// cleared) that is written out when JisToSjis accepts it and dropped otherwise. So half-width
// katakana vanish, a JIS X 0212 character drops its first two bytes and shifts the pairing by
// one, and a top-bit byte swallows a following ASCII byte. A top-bit byte at the very end is
// dropped, and the result ends before the first NUL byte that is not the second of a pair.
// Never fails; the result is never longer than the input. The conversion runs inside the text it
// is given, so a caller that hands its text over with std::move pays for no copy.
std::string EucToSjis(std::string text);
