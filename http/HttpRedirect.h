#pragma once

// What a Get does after an answer: end, fetch the next address of a redirect, or fail. Pure rules
// over the answer's status and Location, no Qt and no network.

#include <string>
#include <string_view>

struct NextStep {
    enum class Kind { Done, Follow, Fail };
    Kind What = Kind::Done;
    std::string Text; // the address to follow, or the message to fail with
};

// `url` is the address that answered, `redirects` how many redirects led to it. A redirect is
// followed while fewer than `maxRedirects` have been; its Location must name an http or https
// address. Statuses that are neither success, redirect nor failure fail.
// 301 and 308: the address has moved for good, and later requests should ask the new one.
bool IsPermanentRedirect(int status);

NextStep DecideAfterAnswer(int status, std::string_view location, std::string_view url,
                           int redirects, int maxRedirects);
