// One refresh of several sources at once, as the program runs it, for refresh_heap.sh, which runs
// this under heaptrack: once with `read` and once without, so the difference of the two heap
// peaks is the refresh's own.
// Usage: refresh_heap URL... [read]

#include "HttpEngine.h"
#include "RunToEnd.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    const bool read = argc > 1 && std::string(argv[argc - 1]) == "read";
    std::vector<std::unique_ptr<SourceRefresh>> sources;
    for (int n = 1; n < argc - (read ? 1 : 0); ++n)
        sources.push_back(std::make_unique<SourceRefresh>(argv[n]));
    HttpEngine engine;
    if (!read)
        return 0;
    const std::vector<SourceHealth> healths = RunToEnd(sources, engine);
    const auto failed = std::ranges::count_if(healths, [](const SourceHealth& health) {
        return health.What == SourceHealth::State::Failing;
    });
    std::printf("%zu sources, %td failed\n", sources.size(), failed);
    return failed == 0 ? 0 : 1;
}
