#pragma once

// The form's start for the start's choice: the compiled-in page, or feed mode with its controls;
// and the first run, when nothing is set and the compiled-in page's host does not resolve, which
// asks for a source instead of failing.

#include "SourceChoice.h"

#include <memory>

class FeedMode;
class TApplication;

// Creates Form1 for choice (a Run), and feed mode's controller in `feed` when sources are set or
// a later start hands some to the compiled-in page's window. False when the first run's dialog
// was cancelled: the program then ends as a failed start does, without a box. Raises as the
// form's start does.
bool StartForm(TApplication& application, const StartChoice& choice,
               std::unique_ptr<FeedMode>& feed);
