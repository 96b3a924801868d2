#pragma once

// Which rows show a headline the user has not seen yet. A row is new when its item was not among
// the rows before the refresh that brought it; it stays new, wherever later refreshes move it,
// until the user opens it or MarkLasts has passed. The first refresh after a start brings nothing
// new: every row is as unseen as every other then. No Qt.

#include "HeadlineRow.h"

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

class NewHeadlines {
public:
    using Clock = std::chrono::system_clock;
    // Long enough to be noticed on a glance at the window, short enough not to mark the rows
    // for good when the window hides in the notification area for a day.
    static constexpr std::chrono::minutes MarkLasts{10};
    // An item's identity: its link, else its title; empty for a row without an item.
    using Keys = std::array<std::string, HeadlineRowCount>;

    // The rows of a refresh; returns the rows (0-based) that it brought new, in row order.
    std::vector<std::size_t> Published(const Keys& rows, Clock::time_point now);
    // The user opened the row: it is seen.
    void Opened(std::size_t row);
    bool IsNew(std::size_t row, Clock::time_point now) const;

private:
    bool started_ = false;
    Keys rows_;
    std::map<std::string, Clock::time_point> marked_; // since when each new item is marked
};
