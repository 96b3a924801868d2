#pragma once

// The text of the notification-area icon's tooltip in feed mode: when the rows were last
// refreshed, from how many sources, how many fail, which servers asked to wait and until when, and
// why an edit of the settings file was not applied. Built here alone, from facts the form gathers.

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <vector>

struct TrayHintFacts {
    std::size_t SourceCount = 0;
    QDateTime LastRefreshed; // invalid before the first refresh
    struct Wait {
        QString Source;
        QDateTime Until;
    };
    std::vector<Wait> Waits; // the sources whose servers asked not to be asked before a time
    QString SettingsProblem; // empty when the settings file's last edit applied
    QString Failing;         // "2 of 5 sources failing"; empty when none fails
};

QString TrayHint(const TrayHintFacts& facts);
