/*
 * Turns per-source health into text. FailingSourcesSummary gives one line saying how many sources
 * fail, or nothing. FailingSourcesDetails starts from that line and adds each failing source's
 * reason, so the two texts agree on when there is nothing to say. SourceStatusText gives one
 * source's status.
 */
#include "FailingSources.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

bool Fails(const NamedHealth& source) {
    return source.Health.What == SourceHealth::State::Failing;
}

} // namespace

QString FailingSourcesSummary(const std::vector<NamedHealth>& sources) {
    const auto failing = std::ranges::count_if(sources, Fails);
    if (failing == 0)
        return {};
    // Only reached with at least one failing source, so a single source here must be the failing
    // one, and its count is left out.
    if (sources.size() == 1)
        return QCoreApplication::translate("FailingSources", "The source is failing");
    return QCoreApplication::translate("FailingSources", "%1 of %2 sources failing")
        .arg(failing)
        .arg(sources.size());
}

QString FailingSourcesDetails(const std::vector<NamedHealth>& sources) {
    QString details = FailingSourcesSummary(sources);
    for (const NamedHealth& source : sources)
        if (Fails(source))
            details += '\n' + QString::fromStdString(NamedReason(source.Name, source.Health));
    return details;
}

QString SourceStatusText(const SourceHealth& health) {
    if (health.What == SourceHealth::State::Unknown)
        return QCoreApplication::translate("FailingSources", "Not read yet");
    // A source that has been read and has no reason reads as OK; any reason is shown as given.
    if (health.Why.empty())
        return QCoreApplication::translate("FailingSources", "OK");
    return QString::fromStdString(health.Why);
}
