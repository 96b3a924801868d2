#include "ProcessStarter.h"

#include "CommandLine.h"
#include "Cp932Text.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

bool StartProcess(const std::string& commandLine) {
    const auto args = SplitCommandLine(commandLine);
    if (!args) {
        return false;
    }
    // The link holds Shift_JIS; the started program gets it as text. A byte that forms no
    // character is replaced, never dropped: dropping it could bring a "-" to the front of a link
    // that SplitCommandLine has already let through.
    QStringList arguments;
    for (const std::string& argument : args->Arguments) {
        arguments.append(FromCp932(argument));
    }
    return QProcess::startDetached(QFile::decodeName(QByteArray::fromStdString(args->Program)),
                                   arguments);
}
