#pragma once

// What screen readers see of the program's windows, through Qt's accessibility (AT-SPI on Linux):
// a picture box is a push button named by the label that captions it (TLabel::NameWidget), with a
// Press action that clicks it; labels are left out, since their text is already the name of the
// button they caption, and a hidden link label has nothing to say.

// Puts the program's accessible interfaces in place of Qt's generic ones; once is enough, more
// calls do nothing.
void InstallAccessibility();
