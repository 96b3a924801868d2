// One instance per session, in-process: two SingleInstance objects stand for two starts of the
// program in one private runtime directory.

#include "SingleInstance.h"

#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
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
    std::vector<QStringList> handedOver;
    const SingleInstance first([&](const QStringList& texts) { handedOver.push_back(texts); });
    const SingleInstance second([](const QStringList&) {});
    const QStringList sources = {QStringLiteral("http://a.jp/rss"), QStringLiteral("http://b.jp/")};
    const SingleInstance third([](const QStringList&) {}, sources);
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(second.IsFirst());
    EXPECT_FALSE(third.IsFirst());
    EXPECT_TRUE(SpinUntil([&] { return handedOver.size() == 2; }));
    EXPECT_EQ(handedOver, (std::vector<QStringList>{{}, sources}));
}

// Anyone of the user's own may connect: what is no hand-over of ours only brings the window
// forward, and a connection that never ends or sends too much does nothing at all.
TEST(SingleInstanceTest, WhatIsNoHandOverBringsNoTexts) {
    const RuntimeDirectory runtime;
    std::vector<QStringList> handedOver;
    const SingleInstance first([&](const QStringList& texts) { handedOver.push_back(texts); });
    const QString path = runtime.Path + QStringLiteral("/marquel.socket");
    const auto send = [&](const QByteArray& bytes, bool end) {
        auto* socket = new QLocalSocket;
        socket->connectToServer(path);
        EXPECT_TRUE(socket->waitForConnected(2000));
        socket->write(bytes);
        socket->waitForBytesWritten(2000);
        if (end)
            socket->disconnectFromServer();
        return socket;
    };
    delete send("not a list", true);
    std::unique_ptr<QLocalSocket> silent(send({}, false));
    std::unique_ptr<QLocalSocket> flood(send(QByteArray(100 * 1024, 'x'), false));
    EXPECT_TRUE(SpinUntil([&] { return !handedOver.empty(); }));
    EXPECT_TRUE(SpinUntil([&] { return silent->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(handedOver, std::vector<QStringList>{{}});
}

// A local socket's path holds at most 107 bytes; the lock file's has no such limit.
TEST(SingleInstanceTest, AFirstStartThatCannotListenLeavesTheLockToTheNext) {
    const RuntimeDirectory runtime(120);
    const SingleInstance first([](const QStringList&) {});
    EXPECT_TRUE(first.IsFirst());
    EXPECT_FALSE(QFile::exists(runtime.Path + QStringLiteral("/marquel.lock")));
    const SingleInstance second([](const QStringList&) {});
    EXPECT_TRUE(second.IsFirst());
}

} // namespace
