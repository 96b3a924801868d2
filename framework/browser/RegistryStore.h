#pragma once

// The read-only store behind TRegistry: keys under a root, each holding typed values. On Linux it
// shows only what the program reads, built from the desktop's settings; tests fill an in-memory
// one. A Windows port would put the system registry behind it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The key under HKEY_LOCAL_MACHINE whose default value names the browser for http links: the one
// key that the Linux store shows.
inline constexpr std::string_view BrowserCommandKey =
    "SOFTWARE\\Classes\\http\\shell\\open\\command";

enum class RegistryRoot {
    CurrentUser,
    LocalMachine,
};

// Types of values, numbered as in the Windows registry; a value may carry any other number too.
enum class RegistryValueType : std::uint32_t {
    None = 0,
    String = 1,       // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ
    Binary = 3,       // REG_BINARY
    Dword = 4,        // REG_DWORD
    MultiString = 7,  // REG_MULTI_SZ
    Qword = 11,       // REG_QWORD
};

struct RegistryValue {
    RegistryValueType Type = RegistryValueType::None;
    std::string Data; // the stored bytes, a string's terminating zero included if it was stored
};

struct RegistryValueMissing {};
// The value's size was read but its data could not be fetched.
struct RegistryFetchFailed {};

using RegistryReadResult = std::variant<RegistryValueMissing, RegistryFetchFailed, RegistryValue>;

// One open key; destroying it closes it.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    // The value called `name` ("" is the key's default value).
    virtual RegistryReadResult ReadValue(std::string_view name) const = 0;
};

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // Opens `path` (parts separated by backslashes) under `root` for reading only; nullptr when the
    // key cannot be opened.
    virtual std::unique_ptr<RegistryKey> OpenKeyReadOnly(RegistryRoot root,
                                                         std::string_view path) const = 0;
};

// The store of the system the program runs on; it lives as long as the program.
const RegistryStore& PlatformRegistryStore();
