#pragma once

// Which of the program's two kinds of text a caption's bytes hold. The compiled-in page's rows,
// links and messages are code page 932 bytes, read back unchanged; the titles of a source the user
// sets are UTF-8, so that every character of the feed survives to the screen.

enum class TextEncoding { Cp932, Utf8 };
