/*
 * Carries termination signals from the signal handler to the event loop through a pipe.
 * forwardSignal writes the number as one byte, and a notifier on the read end calls readSignal,
 * which passes it to the handler. Both ends sit in one global shared with the handler, hence one
 * instance at a time.
 */
#include "ui/shell/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>

namespace zorv {

namespace {

constexpr std::array<int, 4> kTerminationSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
int g_pipe[2] = {-1, -1};

extern "C" void forwardSignal(int signalNumber)
{
    // write may change errno, which the interrupted code can still be reading.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // Nothing to do if the pipe is full: a termination is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler))
{
    // Non-blocking, so the handler never waits on a full pipe; if the pipe cannot be made, no
    // handler is installed and the default actions stay.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kTerminationSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // The default actions come back before the ends close, so no late signal writes to a closed
    // descriptor.
    for (const int signalNumber : kTerminationSignals)
        std::signal(signalNumber, SIG_DFL);
    for (int& end : g_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void TerminationSignals::readSignal()
{
    unsigned char number = 0;
    if (::read(g_pipe[0], &number, 1) == 1 && m_handler)
        m_handler(number);
}

void EndOnTerminationSignal(const std::function<void()>& wipe, int signalNumber)
{
    if (QThread::currentThread()->loopLevel() == 1 && QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr) {
        QApplication::quit();
        return;
    }
    wipe();
    // _Exit runs no atexit handlers or static destructors; SIGINT, 2 on Linux, ends with status
    // 130.
    std::_Exit(128 + signalNumber);
}

} // namespace zorv
