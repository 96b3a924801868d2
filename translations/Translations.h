#pragma once

// The program's texts in the user's language, with Qt's own for its dialogs and the command-line
// parser. The language is the one messages are asked in, as other programs take it: LANGUAGE
// (a list), then LC_ALL, LC_MESSAGES, LANG; the C or POSIX locale means English whatever LANGUAGE
// says. Japanese for a Japanese language, English for every other.

#include <QStringList>

class QCoreApplication;

// Loads the translations for the environment's language into the application; call it right after
// the application object is made.
void InstallTranslations(QCoreApplication& application);

// The languages messages are asked in, most wanted first, for the given environment variables
// (empty when unset); none in the C or POSIX locale.
QStringList MessageLanguages(const QString& language, const QString& lcAll,
                             const QString& lcMessages, const QString& lang);
