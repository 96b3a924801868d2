#include "HeadlineMerge.h"

#include "HeadlineRow.h"

#include <algorithm>
#include <map>

namespace {

using Sources = std::vector<std::vector<MergeItem>>;

const MergeItem& ItemAt(const Sources& sources, const RowOrigin& origin) {
    return sources[origin.Source][origin.Item];
}

std::vector<RowOrigin> DatedNewestFirst(const Sources& sources) {
    std::vector<RowOrigin> dated;
    for (std::size_t source = 0; source < sources.size(); ++source)
        for (std::size_t item = 0; item < sources[source].size(); ++item)
            if (sources[source][item].Date)
                dated.push_back({source, item});
    std::stable_sort(dated.begin(), dated.end(), [&](const RowOrigin& a, const RowOrigin& b) {
        return *ItemAt(sources, a).Date > *ItemAt(sources, b).Date;
    });
    return dated;
}

// The undated items, the first of each source, then the second of each, and so on.
std::vector<RowOrigin> UndatedInTurn(const Sources& sources) {
    std::vector<RowOrigin> undated;
    std::size_t longest = 0;
    for (const std::vector<MergeItem>& items : sources)
        longest = std::max(longest, items.size());
    for (std::size_t item = 0; item < longest; ++item)
        for (std::size_t source = 0; source < sources.size(); ++source)
            if (item < sources[source].size() && !sources[source][item].Date)
                undated.push_back({source, item});
    return undated;
}

std::vector<RowOrigin> CandidateOrder(const Sources& sources) {
    if (sources.size() == 1) {
        std::vector<RowOrigin> documentOrder;
        for (std::size_t item = 0; item < sources.front().size(); ++item)
            documentOrder.push_back({0, item});
        return documentOrder;
    }
    std::vector<RowOrigin> order = DatedNewestFirst(sources);
    const std::vector<RowOrigin> undated = UndatedInTurn(sources);
    order.insert(order.end(), undated.begin(), undated.end());
    return order;
}

} // namespace

std::vector<RowOrigin> MergeSources(const Sources& sources) {
    std::vector<RowOrigin> rows;
    std::map<std::string, std::size_t> sourceOfLink; // the source whose row shows the link first
    for (const RowOrigin& origin : CandidateOrder(sources)) {
        if (rows.size() == static_cast<std::size_t>(HeadlineRowCount))
            break;
        const std::string& link = ItemAt(sources, origin).Link;
        if (!link.empty()) {
            const auto [shown, added] = sourceOfLink.try_emplace(link, origin.Source);
            if (!added && shown->second != origin.Source)
                continue;
        }
        rows.push_back(origin);
    }
    return rows;
}
