// One refresh of several sources at once, as the program runs it, for refresh_heap.sh, which runs
// this under heaptrack: once with `read` and once without, so the difference of the two heap
// peaks is the refresh's own.
// Usage: refresh_heap URL... [read]

#include "SourceRefresh.h"
#include "SourcesAtOnce.h"
#include "TNMHTTP.h"
#include "Turns.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    ReturnLargeBlocksAtOnce();
    TNMHTTP::PrepareProgram();
    QCoreApplication application(argc, argv);
    const QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    const bool read = argc > 1 && std::string(argv[argc - 1]) == "read";
    std::vector<std::unique_ptr<SourceRefresh>> sources;
    for (int n = 1; n < argc - (read ? 1 : 0); ++n)
        sources.push_back(std::make_unique<SourceRefresh>(argv[n]));
    TNMHTTP http;
    if (!read)
        return 0;
    int failed = 0;
    for (const std::string& failure : RefreshAtOnce(sources, http, std::nullopt)->Failures())
        failed += failure.empty() ? 0 : 1;
    std::printf("%zu sources, %d failed\n", sources.size(), failed);
    return failed == 0 ? 0 : 1;
}
