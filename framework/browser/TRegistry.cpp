/*
 * Reads string values through a RegistryStore: OpenKeyReadOnly keeps a single open key, and
 * ReadString reads from it. Missing values, absent keys and empty data read as empty strings.
 * Non-string data and failed fetches throw ERegistryException, naming the value.
 */
#include "TRegistry.h"

#include "Exception.h"

namespace {

// "のデータ型が不正です" in Shift_JIS
constexpr std::string_view InvalidTypeText =
    "\x82\xcc\x83\x66\x81\x5b\x83\x5e\x8c\x5e\x82\xaa\x95\x73\x90\xb3\x82\xc5\x82\xb7";
// "の取得に失敗しました" in Shift_JIS
constexpr std::string_view FetchFailedText =
    "\x82\xcc\x8e\xe6\x93\xbe\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// The message texts are "'%s' " followed by the text, the value name standing for %s.
ERegistryException RegistryError(const std::string& valueName, std::string_view text) {
    // For value name "Path", the message is "'Path' " followed by the text.
    return ERegistryException("'" + valueName + "' " + std::string(text));
}

bool IsStringType(RegistryValueType type) {
    return type == RegistryValueType::String || type == RegistryValueType::ExpandString;
}

std::string TextOf(const RegistryValue& value, const std::string& valueName) {
    // Empty data returns before the type check, so an empty value of any type reads as "".
    if (value.Data.empty()) {
        return {};
    }
    if (!IsStringType(value.Type)) {
        throw RegistryError(valueName, InvalidTypeText);
    }
    // Stops at the first zero byte, so stored "abc\0" reads as "abc".
    return value.Data.substr(0, value.Data.find('\0'));
}

} // namespace

TRegistry::TRegistry(const RegistryStore& store) : Store(store) {}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
    // Closing first means a failed open leaves no key from before.
    CloseKey();
    // "\\SOFTWARE\\x" is opened as "SOFTWARE\\x" under RootKey.
    const std::string_view path = key.starts_with('\\') ? std::string_view(key).substr(1) : key;
    CurrentKey = Store.OpenKeyReadOnly(RootKey, path);
    return CurrentKey != nullptr;
}

void TRegistry::CloseKey() {
    CurrentKey.reset();
}

std::string TRegistry::ReadString(const std::string& name) const {
    if (!CurrentKey) {
        return {};
    }
    const RegistryReadResult result = CurrentKey->ReadValue(name);
    if (std::holds_alternative<RegistryFetchFailed>(result)) {
        throw RegistryError(name, FetchFailedText);
    }
    if (const auto* value = std::get_if<RegistryValue>(&result)) {
        return TextOf(*value, name);
    }
    // A missing value reads as empty, unlike a failed fetch, which throws.
    return {};
}
