/*
 * Builds the tray hint text one line at a time: the program name, then when the last refresh ran
 * and how many sources are set, then any failing-sources text, each source's requested wait and
 * any settings problem.
 */
#include "TrayHint.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString Time(const QDateTime& time) {
    // Only the clock time is shown, so a refresh on an earlier day reads like one today.
    return QLocale().toString(time.time(), QLocale::ShortFormat);
}

} // namespace

QString TrayHint(const TrayHintFacts& facts) {
    // Cast to int because the %n plural count takes an int.
    const int sources = static_cast<int>(facts.SourceCount);
    QStringList lines{QStringLiteral("Marquel")};
    lines << (facts.LastRefreshed.isValid()
                  ? QCoreApplication::translate("TrayHint", "Refreshed at %1 from %n source(s)",
                                                nullptr, sources)
                        .arg(Time(facts.LastRefreshed))
                  : QCoreApplication::translate("TrayHint", "Not refreshed yet; %n source(s) set",
                                                nullptr, sources));
    if (!facts.Failing.isEmpty())
        lines << facts.Failing;
    for (const TrayHintFacts::Wait& wait : facts.Waits)
        lines << QCoreApplication::translate("TrayHint", "%1 asks to wait until %2")
                     .arg(wait.Source, Time(wait.Until));
    if (!facts.SettingsProblem.isEmpty())
        lines << QCoreApplication::translate("TrayHint", "Settings not applied: %1")
                     .arg(facts.SettingsProblem);
    return lines.join(u'\n');
}
