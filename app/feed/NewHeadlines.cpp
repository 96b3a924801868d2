/*
 * Published compares each refresh's keys with the previous refresh's rows_ and stamps new keys in
 * marked_; Opened and IsNew reach marks through rows_, so they follow the latest refresh's order.
 */
#include "NewHeadlines.h"

#include <algorithm>

std::vector<std::size_t> NewHeadlines::Published(const Keys& rows, Clock::time_point now) {
    std::vector<std::size_t> brought;
    // The loop only runs once started_ is set, so the first refresh marks nothing.
    for (std::size_t row = 0; started_ && row < rows.size(); ++row) {
        const std::string& key = rows[row];
        if (key.empty() || std::ranges::find(rows_, key) != rows_.end() || marked_.contains(key))
            continue;
        marked_[key] = now;
        brought.push_back(row);
    }
    // Marks of items no longer shown are dropped, so an item that comes back later is new again.
    std::erase_if(marked_, [&rows](const auto& mark) {
        return std::ranges::find(rows, mark.first) == rows.end();
    });
    started_ = true;
    rows_ = rows;
    return brought;
}

void NewHeadlines::Opened(std::size_t row) {
    if (row < rows_.size())
        marked_.erase(rows_[row]);
}

bool NewHeadlines::IsNew(std::size_t row, Clock::time_point now) const {
    if (row >= rows_.size())
        return false;
    const auto mark = marked_.find(rows_[row]);
    return mark != marked_.end() && now - mark->second < MarkLasts;
}
