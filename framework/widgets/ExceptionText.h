#pragma once

// Texts of the standard exception display, computed on Shift_JIS bytes. No Qt here.

#include <string>
#include <string_view>

// The message as the error box shows it: a "." is appended when the text is not empty and its last
// character (one byte, or both bytes of a double-byte character) compares greater than "." byte by
// byte. So "...!" and "a -" stay as they are, while a letter, a digit or a Japanese character at
// the end gets the full stop.
std::string WithFullStop(std::string_view message);

// The application title from the program file's path: the file name without its directory and
// without everything from its first full stop on, the first character kept and the rest in lower
// case ("/usr/bin/MARQUEL.bin" gives "Marquel"; "marquel" stays "marquel").
std::string ApplicationTitleFromPath(std::string_view path);
