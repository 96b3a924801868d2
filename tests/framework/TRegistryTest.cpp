/*
 * Checks TRegistry reading through a MemoryRegistryStore. A table pairs a stored value (a type
 * with raw bytes, a fetch failure, or nothing) with the text ReadString returns or the Shift_JIS
 * message of the ERegistryException it raises. Fixture tests cover opening: RootKey decides which
 * root is searched, a failed open leaves no earlier key open, a read with no open key yields empty
 * text, and destroying the reader closes its key even after a raise. The store's OpenKeyCount
 * counts the keys still held.
 */
#include "TRegistry.h"

#include "Exception.h"
#include "Iconv.h"
#include "MemoryRegistryStore.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string Key = R"(SOFTWARE\Classes\http\shell\open\command)";

// ExpectedText is checked only when ExpectedErrorUtf8 is empty.
struct ReadCase {
    const char* Name;
    std::optional<RegistryReadResult> Stored; // nullopt: the key holds no such value
    std::string ValueName;
    std::string ExpectedText;
    std::string ExpectedErrorUtf8; // non-empty: ReadString raises with this message
};

// Names the row in failure messages instead of dumping its bytes.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.Name;
}

RegistryValue Value(RegistryValueType type, std::string data) {
    return RegistryValue{type, std::move(data)};
}

// The "s" suffix keeps embedded zero bytes in the std::string. String data is cut at its first
// zero, so "\"/b\"\0\"/evil\"\0" reads as "\"/b\"". Binary and Dword values read as empty only
// when they hold no data.
const ReadCase ReadCases[] = {
    {"DefaultValueMissing", std::nullopt, "", "", ""},
    {"StringWithoutDataIsEmpty", Value(RegistryValueType::String, ""), "", "", ""},
    {"BinaryWithoutDataIsEmpty", Value(RegistryValueType::Binary, ""), "", "", ""},
    {"DwordWithoutDataIsEmpty", Value(RegistryValueType::Dword, ""), "", "", ""},
    {"StringUpToItsTerminatingZero", Value(RegistryValueType::String, "\"/b\" \"%1\"\0"s), "",
     "\"/b\" \"%1\"", ""},
    {"StringUpToItsFirstZero", Value(RegistryValueType::String, "\"/b\"\0\"/evil\"\0"s), "",
     "\"/b\"", ""},
    {"StringStoredWithoutZero", Value(RegistryValueType::String, "\"/b\""), "", "\"/b\"", ""},
    {"ExpandStringComesBackUnexpanded",
     Value(RegistryValueType::ExpandString, "\"%ProgramFiles%\\b.exe\" \"%1\"\0"s), "",
     "\"%ProgramFiles%\\b.exe\" \"%1\"", ""},
    {"StringOfZerosIsEmpty", Value(RegistryValueType::String, "\0\0"s), "", "", ""},
    {"BinaryWithDataRaises", Value(RegistryValueType::Binary, "\"/b\""), "", "",
     "'' のデータ型が不正です"},
    {"DwordWithDataRaisesNamingTheValue", Value(RegistryValueType::Dword, "\x01\0\0\0"s), "Browser",
     "", "'Browser' のデータ型が不正です"},
    {"MultiStringRaises", Value(RegistryValueType::MultiString, "a\0\0"s), "", "",
     "'' のデータ型が不正です"},
    {"UnknownTypeNumberRaises", Value(static_cast<RegistryValueType>(0x1234), "x"), "", "",
     "'' のデータ型が不正です"},
    {"FailedFetchRaises", RegistryFetchFailed{}, "", "", "'' の取得に失敗しました"},
    {"FailedFetchRaisesNamingTheValue", RegistryFetchFailed{}, "Browser", "",
     "'Browser' の取得に失敗しました"},
};

class TRegistryReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(TRegistryReadTest, YieldsTheTextOrRaises) {
    const ReadCase& row = GetParam();
    MemoryRegistryStore store;
    // The key is added even with no value, so the open succeeds and DefaultValueMissing tests an
    // absent value inside an existing key.
    store.AddKey(RegistryRoot::LocalMachine, Key);
    if (row.Stored) {
        store.SetValue(RegistryRoot::LocalMachine, Key, row.ValueName, *row.Stored);
    }
    TRegistry registry(store);
    // The store's LocalMachine root is reached through HKEY_LOCAL_MACHINE, which must be set
    // before OpenKeyReadOnly.
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKeyReadOnly(Key));
    if (row.ExpectedErrorUtf8.empty()) {
        EXPECT_EQ(registry.ReadString(row.ValueName), row.ExpectedText);
        return;
    }
    // FAIL is reached only if nothing is thrown. An exception of another type escapes the catch
    // and gtest reports it as a failure.
    try {
        registry.ReadString(row.ValueName);
        FAIL() << "no exception";
    } catch (const ERegistryException& error) {
        // The expected message is written in UTF-8 and converted, because the exception carries
        // Shift_JIS bytes.
        EXPECT_EQ(error.Message, ToShiftJis(row.ExpectedErrorUtf8));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, TRegistryReadTest, testing::ValuesIn(ReadCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

class TRegistryKeyTest : public testing::Test {
protected:
    // SetValue alone makes the key openable; the tests below open it without calling AddKey.
    TRegistryKeyTest() {
        Store.SetValue(RegistryRoot::LocalMachine, Key, "",
                       RegistryValue{RegistryValueType::String, "\"/b\""});
    }
    MemoryRegistryStore Store;
};

// Opening a missing subkey fails, and the read that follows returns "" instead of raising.
TEST_F(TRegistryKeyTest, MissingKeyReadsAsEmptyText) {
    TRegistry registry(Store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(registry.OpenKeyReadOnly(Key + "\\missing"));
    EXPECT_EQ(registry.ReadString(""), "");
}

TEST_F(TRegistryKeyTest, OnlyTheChosenRootIsConsulted) {
    TRegistry registry(Store);
    // The value exists only under LocalMachine, so the open fails under the default root.
    EXPECT_FALSE(registry.OpenKeyReadOnly(Key)) << "the default root is HKEY_CURRENT_USER";
    registry.RootKey = HKEY_LOCAL_MACHINE;
    // A leading backslash on the path is accepted.
    EXPECT_TRUE(registry.OpenKeyReadOnly("\\" + Key));
    EXPECT_EQ(registry.ReadString(""), "\"/b\"");
}

// If the earlier key were still open, the read would return "\"/b\"" instead of "".
TEST_F(TRegistryKeyTest, FailedOpenLeavesNoEarlierKeyOpen) {
    TRegistry registry(Store);
    registry.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(registry.OpenKeyReadOnly(Key));
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE\\missing"));
    EXPECT_EQ(Store.OpenKeyCount(), 0);
    EXPECT_EQ(registry.ReadString(""), "");
}

// The default value is replaced by a fetch failure, so ReadString raises while the key is open;
// leaving the scope must still bring the count back to zero.
TEST_F(TRegistryKeyTest, FreeingTheReaderClosesItsKeyAlsoAfterARaise) {
    Store.SetValue(RegistryRoot::LocalMachine, Key, "", RegistryFetchFailed{});
    {
        TRegistry registry(Store);
        registry.RootKey = HKEY_LOCAL_MACHINE;
        registry.OpenKeyReadOnly(Key);
        EXPECT_EQ(Store.OpenKeyCount(), 1);
        EXPECT_THROW(registry.ReadString(""), ERegistryException);
    }
    EXPECT_EQ(Store.OpenKeyCount(), 0);
}

} // namespace
