#pragma once

// The registry reader of our component layer: read-only access to string values, with the
// outcomes that the program relies on (see ReadString). Do not include this header together with
// <windows.h>, whose macros carry the names of the root constants below.

#include "RegistryStore.h"

#include <memory>
#include <string>

inline constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;
inline constexpr RegistryRoot HKEY_LOCAL_MACHINE = RegistryRoot::LocalMachine;

class TRegistry {
public:
    // Reads `store`, which must outlive the reader; by default the system's registry.
    explicit TRegistry(const RegistryStore& store = PlatformRegistryStore());
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;
    // Closes the open key, if any.
    ~TRegistry() = default;

    // The root that OpenKeyReadOnly starts from; changing it does not touch a key already open.
    RegistryRoot RootKey = HKEY_CURRENT_USER;

    // Closes the key open so far, then opens `key` under RootKey without write access. A leading
    // backslash is ignored. Returns false, leaving no key open, when the key cannot be opened.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();

    // The text of the value `name` ("" for the default value) of the open key: empty when no key
    // is open, the value is missing or holds no data; a string value's bytes up to its first zero
    // byte, environment references left unexpanded. Raises ERegistryException for a value of
    // another type that holds data, or whose data cannot be fetched.
    std::string ReadString(const std::string& name) const;

private:
    const RegistryStore& Store;
    std::unique_ptr<RegistryKey> CurrentKey;
};
