#pragma once

// One refresh of the sources as the program runs it, waited for on an event loop of its own.

#include "HttpGet.h"
#include "SourcesRun.h"

#include <QEventLoop>
#include <memory>
#include <vector>

inline std::vector<SourceHealth> RunToEnd(std::vector<std::unique_ptr<SourceRefresh>>& sources,
                                          HttpGets& gets, RunOptions options = {}) {
    SourcesRun run(sources, gets, options);
    QEventLoop loop;
    QObject::connect(&run, &SourcesRun::finished, &loop, &QEventLoop::quit);
    run.Start();
    loop.exec();
    return run.Healths();
}
