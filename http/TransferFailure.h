#pragma once

// The message a user sees when libcurl ends an exchange with an error. Socket errors keep the form
// "<errno>: <text>" so a reset connection is told apart from a refused one; certificate failures
// say so in plain words and give libcurl's reason. No Qt.

#include <curl/curl.h>
#include <string>
#include <string_view>

// `osErrno` is libcurl's CURLINFO_OS_ERRNO, `detail` its error buffer (may be empty).
std::string TransferFailureMessage(CURLcode code, long osErrno, std::string_view detail);
