/*
 * Keeps registry keys in a map from root and path to named values, filled by AddKey and SetValue
 * and read through OpenKeyReadOnly. Opening copies the key's values into a MemoryRegistryKey, so
 * later SetValue calls are not seen by keys already open, and each open key holds a copy of the
 * shared token that OpenKeyCount counts.
 */
#include "MemoryRegistryStore.h"

namespace {

// Reads a snapshot of the key's values taken when it was opened.
class MemoryRegistryKey : public RegistryKey {
public:
    MemoryRegistryKey(std::map<std::string, RegistryReadResult, std::less<>> values,
                      std::shared_ptr<const int> openToken)
        : Values(std::move(values)), OpenToken(std::move(openToken)) {}

    RegistryReadResult ReadValue(std::string_view name) const override {
        const auto found = Values.find(name);
        if (found == Values.end()) {
            return RegistryValueMissing{};
        }
        return found->second;
    }

private:
    std::map<std::string, RegistryReadResult, std::less<>> Values;
    // Held only for its reference count, which drops when this key is destroyed.
    std::shared_ptr<const int> OpenToken;
};

} // namespace

void MemoryRegistryStore::AddKey(RegistryRoot root, const std::string& path) {
    // operator[] inserts an empty value map for a new key and leaves an existing one as it is.
    Keys[{root, path}];
}

void MemoryRegistryStore::SetValue(RegistryRoot root, const std::string& path,
                                   const std::string& name, RegistryReadResult value) {
    Keys[{root, path}][name] = std::move(value);
}

std::unique_ptr<RegistryKey> MemoryRegistryStore::OpenKeyReadOnly(RegistryRoot root,
                                                                  std::string_view path) const {
    const auto found = Keys.find(std::pair{root, std::string(path)});
    if (found == Keys.end()) {
        return nullptr;
    }
    return std::make_unique<MemoryRegistryKey>(found->second, OpenKeyToken);
}
