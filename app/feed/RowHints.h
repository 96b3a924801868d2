#pragma once

// What the user is told of a row beyond its title: the full title, where it came from and how
// old it is, in one text that is both the row's tooltip and its bullet's description for screen
// readers. Qt Core only.

#include "HeadlineRow.h"

#include <QString>
#include <chrono>
#include <string>

struct RowFacts {
    QString Title;  // as it reads, whole
    QString Source; // SourceName of the row's source; empty for the compiled-in page
    ItemTime Date;
    bool New = false;
};

// A source's name: the feed's own title, else the host of its address.
QString SourceName(const std::string& feedTitle, const std::string& address);

// "just now", "5 min ago", "3 h ago" within a day, else the item's date in the user's locale;
// empty for an item without a date. A date ahead of the clock counts as just now.
QString AgeText(ItemTime date, std::chrono::sys_seconds now);

// The title on its first line; "New", the source and the age on the second, each when there is
// one. Empty for a row without a title.
QString RowHint(const RowFacts& row, std::chrono::sys_seconds now);
