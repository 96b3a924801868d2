// One instance per session, in-process: two SingleInstance objects stand for two starts of the
// program in one private runtime directory.

#include "SingleInstance.h"

#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Core));

// A private runtime directory, as the desktop makes it: the user's own, mode 0700. `nameLength`
// pads its path, so that a socket in it can be made too long for the system to take.
class RuntimeDirectory {
public:
    explicit RuntimeDirectory(int nameLength = 1) {
        Path = Parent.path() + QLatin1Char('/') + QString(nameLength, QLatin1Char('r'));
        QDir().mkpath(Path);
        QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", Path.toLocal8Bit());
    }
    ~RuntimeDirectory() { qunsetenv("XDG_RUNTIME_DIR"); }

    QTemporaryDir Parent;
    QString Path;
};

TEST(SingleInstanceTest, ASecondStartAsksTheFirstToComeForward) {
    const RuntimeDirectory runtime;
    int cameForward = 0;
    const SingleInstance first([&] { ++cameForward; });
    const SingleInstance second([] {});
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(second.IsFirst());
    EXPECT_TRUE(SpinUntil([&] { return cameForward == 1; }));
}

// A local socket's path holds at most 107 bytes; the lock file's has no such limit.
TEST(SingleInstanceTest, AFirstStartThatCannotListenLeavesTheLockToTheNext) {
    const RuntimeDirectory runtime(120);
    const SingleInstance first([] {});
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(QFile::exists(runtime.Path + QStringLiteral("/marquel.lock")));
    const SingleInstance second([] {});
    EXPECT_TRUE(second.IsFirst());
}

} // namespace
