/*
 * Returns MARQUEL_REFRESH_INTERVAL_MS exactly as the build defines it.
 */
#include "RefreshInterval.h"

int RefreshIntervalMilliseconds() {
    return MARQUEL_REFRESH_INTERVAL_MS;
}
