#pragma once

// The form's start for the start's choice: the compiled-in page, or feed mode with its controls;
// and the first run, when nothing is set and the compiled-in page's host does not resolve, which
// asks for a source instead of failing.

#include "SourceChoice.h"

class TApplication;

// Creates Form1 for choice (a Run). False when the first run's dialog was cancelled: the program
// then ends as a failed start does, without a box. Raises as the form's start does.
bool StartForm(TApplication& application, const StartChoice& choice);
