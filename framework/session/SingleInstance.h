#pragma once

// One running program per user session. The first start holds a lock file and listens on a local
// socket, both in the user's runtime directory ($XDG_RUNTIME_DIR); a later start connects to that
// socket, hands over what it was started with (a list of texts, possibly empty), which asks the
// running program to come forward, and then ends. A lock left behind by a
// program that is gone (a crash) is taken over, and its socket replaced, so it never blocks a
// start. A program that cannot listen runs without the lock, so later starts run beside it.

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringList>
#include <functional>
#include <memory>

class SingleInstance {
public:
    using ComeForward = std::function<void(const QStringList& handedOver)>;

    // Becomes the session's instance, which calls comeForward with what a later start hands over
    // whenever one asks; or, when another instance runs, hands it handOver and asks it to come
    // forward.
    explicit SingleInstance(ComeForward comeForward, const QStringList& handOver = {});

    // False when another instance runs and has been asked to come forward.
    bool IsFirst() const { return first_; }

private:
    void Listen(const QString& path); // lets go of the lock when the socket cannot be made
    void Receive(QLocalSocket* socket);

    ComeForward comeForward_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    bool first_ = true;
};
