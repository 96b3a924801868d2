#include "ProcessStarter.h"

#include "CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <iconv.h>

namespace {

constexpr std::string_view ReplacementCharacter = "\xef\xbf\xbd"; // U+FFFD in UTF-8

// Converts what iconv can, up to the first byte that starts no valid character.
void ConvertValidPrefix(iconv_t converter, std::string_view& input, std::string& output) {
    std::string chunk(input.size() * 3, '\0');  // a CP932 byte never yields more than 3 UTF-8 bytes
    auto* in = const_cast<char*>(input.data()); // iconv's signature; it never writes the input
    char* out = chunk.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = chunk.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    output.append(chunk.data(), chunk.size() - outLeft);
    input.remove_prefix(input.size() - inLeft);
}

// The link holds Shift_JIS; the started program gets it as text, in its own locale's encoding.
// A byte that forms no code page 932 character is replaced, never dropped: dropping it could bring
// a "-" to the front of a link that SplitCommandLine has already let through.
QString FromCodePage932(std::string_view bytes) {
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    std::string utf8;
    ConvertValidPrefix(converter, bytes, utf8);
    while (!bytes.empty()) {
        utf8 += ReplacementCharacter;
        bytes.remove_prefix(1);
        ConvertValidPrefix(converter, bytes, utf8);
    }
    iconv_close(converter);
    return QString::fromStdString(utf8);
}

} // namespace

bool SystemProcessStarter::Start(const std::string& commandLine) {
    return StartProcess(commandLine);
}

ProcessStarter& DefaultProcessStarter() {
    static SystemProcessStarter starter;
    return starter;
}

bool StartProcess(const std::string& commandLine) {
    const auto args = SplitCommandLine(commandLine);
    if (!args) {
        return false;
    }
    QStringList arguments;
    for (const std::string& argument : args->Arguments) {
        arguments.append(FromCodePage932(argument));
    }
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(args->Program)),
                                   arguments);
}
