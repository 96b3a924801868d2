/*
 * Serves the one registry key the program reads on Linux, built anew on each open. The desktop's
 * default http handler's Exec line is split with shell quoting rules and accepted only as a
 * program plus at most one link field code. The program is resolved to an absolute path and turned
 * into a quoted command; any other root or path opens nothing.
 */
#include "XdgRegistryStore.h"

#include "ByteRules.h"
#include "XdgHttpHandler.h"

#include <gio/gio.h>
#include <vector>

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};

// Splits with GLib's shell quoting rules: an unbalanced quote yields nullopt, and argv is freed
// once its words are copied.
std::optional<std::vector<std::string>> ParseExec(std::string_view exec) {
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(std::string(exec).c_str(), nullptr, &argv, nullptr)) {
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (gchar** word = argv; *word != nullptr; ++word) {
        words.emplace_back(*word);
    }
    g_strfreev(argv);
    return words;
}

bool IsLinkFieldCode(std::string_view word) {
    return word == "%u" || word == "%U" || word == "%f" || word == "%F";
}

// Null when PATH holds no such program; a result that is not absolute is refused as well.
std::optional<std::string> AbsoluteProgram(const std::string& name) {
    const std::unique_ptr<gchar, GFreeDeleter> found(g_find_program_in_path(name.c_str()));
    if (!found || !g_path_is_absolute(found.get())) {
        return std::nullopt;
    }
    return std::string(found.get());
}

class BrowserCommandRegistryKey : public RegistryKey {
public:
    explicit BrowserCommandRegistryKey(std::string command) : Command(std::move(command)) {}

    // Only the default value (empty name) exists; every other name reads as missing.
    RegistryReadResult ReadValue(std::string_view name) const override {
        if (!name.empty()) {
            return RegistryValueMissing{};
        }
        return RegistryValue{RegistryValueType::String, Command};
    }

private:
    std::string Command;
};

} // namespace

// With browser found at /usr/bin/browser, "browser %u" yields "/usr/bin/browser" "%1"; "browser
// --flag %u" has three words and yields nullopt.
std::optional<std::string> RegisteredCommandFromExec(std::string_view exec) {
    const auto words = ParseExec(exec);
    if (!words || words->empty() || words->size() > 2) {
        return std::nullopt;
    }
    if (words->size() == 2 && !IsLinkFieldCode((*words)[1])) {
        return std::nullopt;
    }
    const auto program = AbsoluteProgram(words->front());
    // A quote inside the path would end it early once the command line is cut after its quote.
    if (!program || program->find('"') != std::string::npos) {
        return std::nullopt;
    }
    return "\"" + *program + "\" \"%1\"";
}

std::unique_ptr<RegistryKey> XdgRegistryStore::OpenKeyReadOnly(RegistryRoot root,
                                                               std::string_view path) const {
    // Compared without regard to ASCII case, as registry paths are; a changed default handler
    // shows on the next open.
    if (root != RegistryRoot::LocalMachine || !EqualIgnoringAsciiCase(path, BrowserCommandKey)) {
        return nullptr;
    }
    const auto exec = DefaultHttpHandlerExec();
    const auto command = exec ? RegisteredCommandFromExec(*exec) : std::nullopt;
    if (!command) {
        return nullptr;
    }
    return std::make_unique<BrowserCommandRegistryKey>(*command);
}

// A function-local static, made on first call and kept until exit, so it outlives any TRegistry
// reading it.
const RegistryStore& PlatformRegistryStore() {
    static const XdgRegistryStore store;
    return store;
}
