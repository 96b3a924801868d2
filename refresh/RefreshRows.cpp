/*
 * Decides which rows an answer gives to publish. A failure status gives no rows. Otherwise
 * ReadSource reads the body as a feed, a page naming a feed, or a plain page. A plain page falls
 * back to the marker cut of its body, converted from EUC-JP. ReadAnswer wraps these calls for use
 * on any thread and turns every exception into UTF-8 failure text.
 */
#include "RefreshRows.h"

#include "Cp932Conversion.h"
#include "Exception.h"
#include "FeedReader.h"
#include "HeadlineParser.h"
#include "HttpAnswer.h"
#include "KanjiConversion.h"
#include "TextOf.h"

#include <algorithm>
#include <new>

namespace {

HeadlineRows MarkerCutRows(std::string page) {
    // The cut runs on the converted text, so its rows hold Shift_JIS bytes.
    return ExtractHeadlines(EucToSjis(std::move(page)));
}

bool AllEmpty(const HeadlineRows& rows) {
    return std::ranges::all_of(
        rows, [](const HeadlineRow& row) { return row.Title.empty() && row.Link.empty(); });
}

// The rows a reading of an answer gives: a feed's, or the marker cut of a page without one. A
// page whose cut gives nothing either is no source at all: blanking the rows would hide that.
SourceAnswerRows RowsOf(SourceReading reading, std::string answer) {
    // The reader's failure is raised as an Exception, which ReadAnswer's catch turns into text.
    if (reading.What == SourceReading::Kind::Failure)
        throw Exception(reading.Message);
    if (reading.What == SourceReading::Kind::Feed)
        return {
            std::move(reading.Rows), std::move(reading.Dates), {}, std::move(reading.FeedTitle)};
    HeadlineRows rows = MarkerCutRows(std::move(answer));
    // When no row of the cut has a title or a link, the reader's message is raised rather than
    // publishing blank rows.
    if (AllEmpty(rows))
        throw Exception(reading.Message);
    return {std::move(rows), {}, {}, {}};
}

} // namespace

std::optional<HeadlineRows> PageRowsToPublish(int statusCode, std::string body) {
    if (IsFailureStatus(statusCode))
        return std::nullopt;
    return MarkerCutRows(std::move(body));
}

SourceAnswerRows SourceRowsToPublish(int statusCode, std::string body, const std::string& source,
                                     const std::string& contentType, std::stop_token stop) {
    if (IsFailureStatus(statusCode))
        return {};
    SourceReading reading = ReadSource(body, source, contentType, stop);
    // A page naming a feed gives no rows, only FeedUrl, which the caller fetches next.
    if (reading.What == SourceReading::Kind::PageNamingFeed)
        return {std::nullopt, {}, std::move(reading.FeedUrl), {}};
    return RowsOf(std::move(reading), std::move(body));
}

SourceAnswerRows NamedFeedRowsToPublish(int statusCode, std::string body,
                                        const std::string& feedUrl, const std::string& source,
                                        const std::string& contentType, std::stop_token stop) {
    if (IsFailureStatus(statusCode))
        return {};
    SourceReading feed = ReadSource(body, feedUrl, contentType, stop);
    // Anything other than a feed or a failure raises, so a named feed that is itself a page, or
    // names another feed, is never followed.
    if (feed.What != SourceReading::Kind::Feed && feed.What != SourceReading::Kind::Failure)
        throw Exception(
            FillIn(Utf8ToCp932(TextOf("Failure", "%1, which %2 names as its feed, is no RSS or "
                                                 "Atom feed")),
                   {feedUrl, source}));
    return RowsOf(std::move(feed), std::move(body));
}

ReadOutcome ReadAnswer(AnswerToRead answer, std::stop_token stop) {
    try {
        if (answer.NamedFeed)
            return {NamedFeedRowsToPublish(answer.StatusCode, std::move(answer.Body), answer.Url,
                                           answer.Source, answer.ContentType, stop),
                    std::nullopt};
        return {SourceRowsToPublish(answer.StatusCode, std::move(answer.Body), answer.Url,
                                    answer.ContentType, stop),
                std::nullopt};
    } catch (...) {
        // Rows stays default-made, so its Rows is none and nothing is published.
        return {{}, FailureTextOfCurrentException()};
    }
}

std::string FailureTextOfCurrentException() {
    try {
        // Rethrowing the exception being handled lets one place sort it by type. Called with no
        // exception being handled, this calls std::terminate.
        throw;
    } catch (const Exception& error) {
        return Cp932ToUtf8(error.Message);
    } catch (const std::bad_alloc&) {
        return TextOf("Failure", "There was not enough memory to read it");
    } catch (const std::exception& error) {
        return FillIn(TextOf("Failure", "Its refresh failed: %1"), {error.what()});
    } catch (...) {
        return TextOf("Failure", "Its refresh failed");
    }
}
