#include "HeadlineMerge.h"

#include "HeadlineRow.h"
#include "HttpUrl.h"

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

// True when the link's host is the source's or lies under it; a source at "www.example.com" serves
// "example.com" and its other hosts too.
bool Serves(const std::string& sourceHost, const std::string& link) {
    const std::string linkHost = UrlHost(link);
    std::string_view domain = sourceHost;
    if (domain.starts_with("www."))
        domain.remove_prefix(4);
    if (domain.empty() || linkHost.empty())
        return false;
    return linkHost == sourceHost || linkHost == domain ||
           (linkHost.size() > domain.size() && linkHost.ends_with(domain) &&
            linkHost[linkHost.size() - domain.size() - 1] == '.');
}

// Which source each link belongs to: the first whose host serves it, else the first that gives it.
std::map<std::string, std::size_t> LinkOwners(const Sources& sources,
                                              const std::vector<std::string>& addresses) {
    std::vector<std::string> hosts(sources.size());
    for (std::size_t source = 0; source < std::min(sources.size(), addresses.size()); ++source)
        hosts[source] = UrlHost(addresses[source]);
    std::map<std::string, std::size_t> owners;
    for (std::size_t source = 0; source < sources.size(); ++source) {
        for (const MergeItem& item : sources[source]) {
            if (item.Link.empty())
                continue;
            const auto [owner, added] = owners.try_emplace(item.Link, source);
            if (!added && owner->second != source && !Serves(hosts[owner->second], item.Link) &&
                Serves(hosts[source], item.Link))
                owner->second = source;
        }
    }
    return owners;
}

// The sources with each shared link's newest date on its owner's first item with that link, so
// that a fresh copy in another source brings the owner's article up rather than losing it. The
// owner's own repeats lend it nothing: alone, that source would show them where they stand.
Sources WithNewestDatesOfLinks(Sources sources, const std::map<std::string, std::size_t>& owners) {
    std::map<std::string, std::chrono::sys_seconds> elsewhere;
    for (std::size_t source = 0; source < sources.size(); ++source)
        for (const MergeItem& item : sources[source])
            if (!item.Link.empty() && item.Date && owners.at(item.Link) != source) {
                const auto [date, added] = elsewhere.try_emplace(item.Link, *item.Date);
                date->second = std::max(date->second, *item.Date);
            }
    for (const auto& [link, date] : elsewhere) {
        MergeItem& first = *std::ranges::find(sources[owners.at(link)], link, &MergeItem::Link);
        first.Date = first.Date ? std::max(*first.Date, date) : date;
    }
    return sources;
}

} // namespace

std::vector<RowOrigin> MergeSources(const Sources& sources,
                                    const std::vector<std::string>& addresses) {
    const std::map<std::string, std::size_t> owners = LinkOwners(sources, addresses);
    std::vector<RowOrigin> rows;
    for (const RowOrigin& origin : CandidateOrder(WithNewestDatesOfLinks(sources, owners))) {
        if (rows.size() == static_cast<std::size_t>(HeadlineRowCount))
            break;
        const std::string& link = ItemAt(sources, origin).Link;
        if (!link.empty() && owners.at(link) != origin.Source)
            continue;
        rows.push_back(origin);
    }
    return rows;
}
