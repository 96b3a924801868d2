// The system registry on Windows builds, read through the ANSI registry calls.
#ifdef _WIN32

#include "RegistryStore.h"

#include <windows.h>

namespace {

// Owns one open HKEY and closes it on destruction; copying is deleted so the handle is never
// closed twice.
class Win32RegistryKey : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key) : Key(key) {}
    ~Win32RegistryKey() override { RegCloseKey(Key); }
    Win32RegistryKey(const Win32RegistryKey&) = delete;
    Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

    // First asks only for the value's type and size, then fetches the data into a buffer of that
    // size.
    RegistryReadResult ReadValue(std::string_view name) const override {
        const std::string valueName(name);
        DWORD type = 0;
        DWORD size = 0;
        // Any failure of the size query is reported as a missing value, not only absence.
        if (RegQueryValueExA(Key, valueName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return RegistryValueMissing{};
        }
        std::string data(size, '\0');
        // A zero-size value skips the second call and yields empty data.
        if (size > 0 &&
            RegQueryValueExA(Key, valueName.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
            return RegistryFetchFailed{};
        }
        // The second call writes back the byte count it stored, and the buffer is trimmed to it.
        data.resize(size);
        // The DWORD type is cast unchecked, so numbers outside the enumerators pass through.
        return RegistryValue{static_cast<RegistryValueType>(type), std::move(data)};
    }

private:
    HKEY Key;
};

class Win32RegistryStore : public RegistryStore {
public:
    std::unique_ptr<RegistryKey> OpenKeyReadOnly(RegistryRoot root,
                                                 std::string_view path) const override {
        // Any root other than LocalMachine opens under HKEY_CURRENT_USER.
        const HKEY rootKey =
            root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        HKEY key = nullptr;
        if (RegOpenKeyExA(rootKey, std::string(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return nullptr;
        }
        return std::make_unique<Win32RegistryKey>(key);
    }
};

} // namespace

const RegistryStore& PlatformRegistryStore() {
    // Created on first call and shared by every caller afterwards.
    static const Win32RegistryStore store;
    return store;
}

#endif
