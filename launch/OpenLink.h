#pragma once

// Opening a link in the desktop's browser: the work of a click on a row's bullet, without the form,
// so that tests can call it directly.

#include <string>

// Starts the browser that the registry names for http on the link (Shift_JIS bytes), through its
// registered command; where the registry names none, or the link is too long for the registered
// command line, the desktop's own handler is started its own way. Returns whether a browser was
// started; a click does not report a failed start, except of a link too long for the command
// line, which raises Exception when the desktop's way fails too (it would otherwise be lost
// without a word). Raises ERegistryException when the registered value is not text.
bool OpenLink(const std::string& link);
