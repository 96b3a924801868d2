#include "ProcessStarter.h"

#include "CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

constexpr std::string_view ReplacementCharacter = "\xef\xbf\xbd"; // U+FFFD in UTF-8

// The link holds Shift_JIS; the started program gets it as text, in its own locale's encoding.
// A byte that forms no code page 932 character is replaced, never dropped: dropping it could bring
// a "-" to the front of a link that SplitCommandLine has already let through.
QString FromCodePage932(std::string_view bytes) {
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // No input byte, nor its replacement, yields more than 3 UTF-8 bytes.
    std::string utf8(bytes.size() * 3, '\0');
    auto* in = const_cast<char*>(bytes.data()); // iconv's signature; it never writes the input
    char* out = utf8.data();
    std::size_t inLeft = bytes.size();
    std::size_t outLeft = utf8.size();
    while (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) &&
           errno != E2BIG) {
        out = std::copy(ReplacementCharacter.begin(), ReplacementCharacter.end(), out);
        outLeft -= ReplacementCharacter.size();
        ++in;
        --inLeft;
    }
    iconv_close(converter);
    utf8.resize(utf8.size() - outLeft);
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
