/*
 * Works out the user's message languages from the environment and, for the first that is Japanese
 * or English, loads the program's translations and Qt's into the application. MessageLanguages
 * takes the locale from LC_ALL, then LC_MESSAGES, then LANG, and puts LANGUAGE's entries ahead of
 * it unless that locale is C or POSIX. Once translators are installed, TranslatedToUtf8 is handed
 * to SetTextTranslator so that TextOf texts go through the same Qt translation.
 */
#include "Translations.h"

#include "TextOf.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QString Variable(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

// A language code for QTranslator: "ja_JP.UTF-8@x" gives "ja_JP".
QString WithoutCodeset(const QString& locale) {
    return locale.section(u'.', 0, 0).section(u'@', 0, 0);
}

void Install(QCoreApplication& application, const QLocale& locale, const QString& file,
             const QString& folder) {
    // Parented to the application so an installed translator lives as long as it does; one that
    // fails to load is deleted at once.
    auto* translator = new QTranslator(&application);
    if (translator->load(locale, file, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

std::string TranslatedToUtf8(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

} // namespace

QStringList MessageLanguages(const QString& language, const QString& lcAll,
                             const QString& lcMessages, const QString& lang) {
    const QString locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
    const QString base = WithoutCodeset(locale);
    // An unset locale counts like C: with all four variables empty the result is empty, and
    // "C.UTF-8" reduces to "C" here.
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        return {};
    QStringList languages;
    for (const QString& wanted : language.split(u':', Qt::SkipEmptyParts))
        languages << WithoutCodeset(wanted);
    return languages << base;
}

void InstallTranslations(QCoreApplication& application) {
    const QStringList languages = MessageLanguages(Variable("LANGUAGE"), Variable("LC_ALL"),
                                                   Variable("LC_MESSAGES"), Variable("LANG"));
    if (languages.isEmpty())
        return;
    // The first language that the program speaks picks Qt's texts too, so that a box never
    // mixes two languages.
    for (const QString& language : languages) {
        const QLocale locale(language);
        if (locale.language() != QLocale::Japanese && locale.language() != QLocale::English)
            continue;
        Install(application, locale, QStringLiteral("marquel"), QStringLiteral(":/translations"));
        Install(application, locale, QStringLiteral("qtbase"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        SetTextTranslator(&TranslatedToUtf8);
        return;
    }
}
