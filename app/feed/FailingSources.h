#pragma once

// What the user is told of failing sources: the icon's tooltip, the window's mark and its
// accessible description, and the Sources dialog's status column all take their words from here.

#include "SourceHealth.h"

#include <QString>
#include <string>
#include <vector>

// A source by the name the user knows it by, and how it fared.
struct NamedHealth {
    std::string Name;
    SourceHealth Health;
};

// "2 of 5 sources failing"; empty when none fails.
QString FailingSourcesSummary(const std::vector<NamedHealth>& sources);

// The summary, then one line for each failing source: its name and why it fails. Empty when none
// fails.
QString FailingSourcesDetails(const std::vector<NamedHealth>& sources);

// One source's state in a few words: "OK", or why it fails or waits.
QString SourceStatusText(const SourceHealth& health);
