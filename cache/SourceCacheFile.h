#pragma once

// The on-disk cache of a source the user set: one small versioned JSON file per source address
// under $XDG_CACHE_HOME/marquel/, written atomically and read defensively. Deleting it is always
// safe: the next refresh then asks unconditionally. Qt Core only.

#include "SourceState.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A file above this is not read, and a state whose rows would pass it is written without them.
inline constexpr qsizetype MaxCacheFileBytes = 1 << 20;

// $XDG_CACHE_HOME/marquel/ (~/.cache/marquel/ when that is not set), with its final slash.
QString SourceCacheFolder();

// The file of `source`: its name is a hash of the address, which the file also holds.
QString SourceCachePath(const std::string& source);

QByteArray EncodeSourceState(const SourceState& state, const std::string& source);
// The state the bytes hold for `source`; nullopt for anything else: truncated, not JSON, another
// format or version, another source, a field of the wrong kind or range. Never raises.
std::optional<SourceState> DecodeSourceState(const QByteArray& bytes, const std::string& source);

// The stored state of `source`, or an empty one when there is none that can be read.
SourceState LoadSourceState(const std::string& source);
// Writes the state (without its rows and validators when they would pass the cap) with
// QSaveFile; false when the file could not be written, which costs only an unconditional request.
bool SaveSourceState(const SourceState& state, const std::string& source);
