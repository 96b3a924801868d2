/*
 * Turns termination signals into a call on the GUI thread: the handler writes a byte to a pipe
 * whose read end a notifier watches.
 */
#include "SessionEnd.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a pipe; the GUI thread reads it through a notifier.
int signalPipe[2] = {-1, -1};

extern "C" void NoteSignal(int /*signal*/) {
    const char byte = 1;
    // The write end is non-blocking, so a full pipe drops the byte instead of stalling the
    // handler.
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

} // namespace

void WatchForSessionEnd(QObject* context, std::function<void()> onEnd) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onEnd = std::move(onEnd)] {
        char byte = 0;
        // Draining the pipe lets signals that came together make one call.
        while (read(signalPipe[0], &byte, 1) > 0) {
        }
        onEnd();
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}
