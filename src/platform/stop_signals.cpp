/*
 * Turns SIGINT, SIGTERM and SIGHUP into an ordinary quit of the event loop: the handler writes a
 * byte into a socket pair, and a notifier on the other end calls quit.
 */
#include "platform/stop_signals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may only write to a descriptor; the event loop reads the other end.
int stopSignalSockets[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSignalSockets[1], &byte, 1);
}

} // namespace
#endif

namespace co2 {

void quitOnStopSignals([[maybe_unused]] QCoreApplication &app)
{
#ifdef Q_OS_UNIX
    // The pair has to exist before the handlers that write to it are installed. If it cannot be
    // made, the signals keep their previous action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopSignalSockets) != 0)
        return;
    auto *notifier = new QSocketNotifier(stopSignalSockets[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
#endif
}

void keepRunningOnBrokenPipes()
{
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

} // namespace co2
