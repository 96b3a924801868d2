#include "SourceRequest.h"

std::string SourceUserAgent() {
    return "Marquel/" MARQUEL_VERSION " (desktop headline ticker; asks at most once a minute)";
}
