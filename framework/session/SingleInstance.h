#pragma once

// One running program per user session. The first start holds a lock file and listens on a local
// socket, both in the user's runtime directory ($XDG_RUNTIME_DIR); a later start connects to that
// socket, which asks the running program to come forward, and then ends. A lock left behind by a
// program that is gone (a crash) is taken over, and its socket replaced, so it never blocks a
// start. A program that cannot listen runs without the lock, so later starts run beside it.

#include <QLocalServer>
#include <QLockFile>
#include <functional>
#include <memory>

class SingleInstance {
public:
    // Becomes the session's instance, which calls comeForward whenever a later start asks; or, when
    // another instance runs, asks that one to come forward.
    explicit SingleInstance(std::function<void()> comeForward);

    // False when another instance runs and has been asked to come forward.
    bool IsFirst() const { return first_; }

private:
    void Listen(const QString& path); // lets go of the lock when the socket cannot be made

    std::function<void()> comeForward_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    bool first_ = true;
};
