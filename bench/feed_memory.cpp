// Reads one answer from a file as a refresh reads the answer of a set source, and prints the
// outcome and the process's peak resident memory before and after. A fresh process per answer
// keeps one case's peak out of the next one's figure.
// Usage: feed_memory FILE

#include "Exception.h"
#include "RefreshRows.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

std::string Outcome(std::string body) {
    try {
        const SourceAnswerRows rows =
            SourceRowsToPublish(200, std::move(body), "http://news.example.jp/feed");
        if (!rows.FeedUrl.empty())
            return "names a feed";
        return rows.Rows ? "rows" : "no rows";
    } catch (const Exception& e) {
        return "fails: " + e.Message.substr(0, 80);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: feed_memory FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const long before = PeakResidentKilobytes();
    const std::string outcome = Outcome(std::move(bytes).str());
    std::cout << before << ' ' << PeakResidentKilobytes() << ' ' << outcome << '\n';
}
