#pragma once

// Every text of the program is held as code page 932 bytes; Qt draws Unicode. This is the one
// crossing point.

#include <QString>
#include <string_view>

// Decodes code page 932 bytes; a byte that starts no valid character shows as U+FFFD.
QString FromCp932(std::string_view bytes);
