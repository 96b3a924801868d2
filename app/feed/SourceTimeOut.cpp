/*
 * Turns the build's MARQUEL_SOURCE_TIMEOUT_MS into the per-source time limit.
 */
#include "SourceTimeOut.h"

std::chrono::milliseconds SourceTimeOut() {
    return std::chrono::milliseconds(MARQUEL_SOURCE_TIMEOUT_MS);
}
