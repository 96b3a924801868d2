#pragma once

// A registry store held in memory, filled by its owner: for tests of everything that reads the
// registry.

#include "RegistryStore.h"

#include <map>
#include <memory>
#include <string>

class MemoryRegistryStore : public RegistryStore {
public:
    // Creates the key if needed; a key without values can still be opened.
    void AddKey(RegistryRoot root, const std::string& path);
    void SetValue(RegistryRoot root, const std::string& path, const std::string& name,
                  RegistryReadResult value);

    std::unique_ptr<RegistryKey> OpenKeyReadOnly(RegistryRoot root,
                                                 std::string_view path) const override;

    // How many keys opened here are still open: shows whether readers close what they open.
    long OpenKeyCount() const { return OpenKeyToken.use_count() - 1; }

private:
    // Every open key holds a copy; the store's own copy is not counted.
    std::shared_ptr<const int> OpenKeyToken = std::make_shared<const int>(0);
    using Values = std::map<std::string, RegistryReadResult, std::less<>>;
    std::map<std::pair<RegistryRoot, std::string>, Values, std::less<>> Keys;
};
