#pragma once

#include <curl/curl.h>
#include <string>

// The Accept-Encoding value libcurl sends when asked for every compression it decodes: the list
// depends on how this libcurl was built, so the tests read it from the library, in its own order.
inline std::string DecodedEncodings() {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    std::string list;
    const auto add = [&](bool decodes, const char* names) {
        if (decodes)
            list += (list.empty() ? "" : ", ") + std::string(names);
    };
    add(info->features & CURL_VERSION_LIBZ, "deflate, gzip");
    add(info->features & CURL_VERSION_BROTLI, "br");
    add(info->features & CURL_VERSION_ZSTD, "zstd");
    return list;
}
