#pragma once

// One Get on the engine's multi handle: its exchanges one after another (the address asked, then
// each redirect), each on an easy handle of its own, so that nothing set for one hop (a login, a
// reach, a proxy) carries to the next, while connections and names stay with the multi handle for
// the Gets after it. Every rule of one exchange lives here: the request lines, the caps, the
// private-network rule on every connection used, logins, proxies; and the loop over redirects.

#include "AnswerPlaces.h"
#include "HttpAnswer.h"
#include "HttpGet.h"

#include <curl/curl.h>
#include <memory>
#include <optional>
#include <string>

class GetTransfer {
public:
    // `tag` is set as each exchange's CURLOPT_PRIVATE, so that the engine finds the Get again.
    GetTransfer(HttpRequest request, AnswerPlaces& places, void* tag);
    ~GetTransfer(); // ends the current exchange
    GetTransfer(const GetTransfer&) = delete;
    GetTransfer& operator=(const GetTransfer&) = delete;

    // Starts the first exchange on `multi`; the failure when it cannot.
    std::optional<HttpFailure> Begin(CURLM* multi);
    // libcurl ended the current exchange with `code`: the outcome once the Get is over; nothing
    // when the next exchange of a redirect has begun.
    std::optional<HttpOutcome> Conclude(CURLcode code);

    // True while the body waits for a place (AnswerPlaces) to grow past the megabyte.
    bool WaitsForPlace() const { return WaitingForPlace; }
    // Asks for a place again; libcurl hands the bytes it held over again from inside, and the
    // exchange pauses again while there is none. CURLE_OK, or how the exchange ended meanwhile.
    CURLcode AskForPlaceAgain();

private:
    struct Exchange;

    std::optional<HttpFailure> StartExchange();
    void Prepare(Exchange& exchange);
    void AskPlainly(Exchange& exchange);
    void AskAsSource(Exchange& exchange);
    void SendLogin(Exchange& exchange);
    void EndExchange();
    std::optional<HttpFailure> FailureOf(CURLcode code) const;
    bool StartsOnPublicHost() const;
    HttpOutcome Answered();
    bool HasPlaceFor(std::size_t bytes);
    static std::size_t OnHeadLine(char* data, std::size_t, std::size_t size, void* self);
    static std::size_t OnBody(char* data, std::size_t, std::size_t size, void* self);
    static curl_socket_t OnOpenSocket(void* self, curlsocktype, curl_sockaddr* address);
    static int OnRequestReady(void* self, char* address, char*, int, int);
    bool MayUse(const std::string& address);

    HttpRequest Request;
    AnswerPlaces& Places;
    void* Tag;
    CURLM* Multi = nullptr;
    std::unique_ptr<Exchange> Current;
    std::string Target; // the address the current exchange asks
    int Redirects = 0;
    bool MovedForGood = true;
    std::string MovedTo;
    bool PublicOnly;
    std::string UserSetHost; // netrc's default login goes to this host only
    std::shared_ptr<void> Place;
    bool WaitingForPlace = false;
};
