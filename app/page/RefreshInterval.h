#pragma once

// How often the form refreshes its rows, in milliseconds: 60000 in the shipped program. The value
// lives in a translation unit of its own so that the tests' short-tick build of the program can
// link its own in its place.
int RefreshIntervalMilliseconds();
