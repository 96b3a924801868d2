#pragma once

// The on-disk cache of a source the user set: one small versioned JSON file per source address
// under $XDG_CACHE_HOME/marquel/ (a PrivateFolder: a folder another user owns or may write to is
// not used), written atomically and read defensively. Deleting it is always safe: the next
// refresh then asks unconditionally. Qt Core only.

#include "SourceState.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A file above this is not read, and a state whose rows would pass it is written without them.
inline constexpr qsizetype MaxCacheFileBytes = 1 << 20;

// $XDG_CACHE_HOME/marquel/ (~/.cache/marquel/ when that is not set), with its final slash.
QString SourceCacheFolder();

// The file of `source`: its name is a hash of the address, which the file also holds.
std::string SourceCacheName(const std::string& source);
QString SourceCachePath(const std::string& source);

QByteArray EncodeSourceState(const SourceState& state, const std::string& source);
// The state the bytes hold for `source`; nullopt for anything else: truncated, not JSON, another
// format or version, another source, a field of the wrong kind or range. A link that is no
// address Marquel would fetch (CheckFetchTarget: absolute http or https) reads as none. Never
// raises.
std::optional<SourceState> DecodeSourceState(const QByteArray& bytes, const std::string& source);

// The stored state of `source`, or an empty one when there is none that can be read (no regular
// file of this user, or no cache folder to use: the first time that happens it says why on
// standard error).
SourceState LoadSourceState(const std::string& source);
// Writes the state (without its rows and validators when they would pass the cap), whole and
// synced to the disk or not at all; false when the file could not be written, which costs only an
// unconditional request.
bool SaveSourceState(const SourceState& state, const std::string& source);
