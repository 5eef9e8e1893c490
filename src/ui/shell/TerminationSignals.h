#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace zorv {

// Turns the signals that end a program from outside (SIGTERM from a session logging out,
// SIGINT from a terminal, SIGHUP, SIGQUIT) into a call on the user-interface thread, so that
// the keys and buffers are wiped before the process goes away instead of being left in
// memory by the default action. The signal handler itself only writes to a pipe; the
// handler given here runs from the event loop. One instance at a time.
class TerminationSignals : public QObject {
public:
    using Handler = std::function<void(int signalNumber)>;

    explicit TerminationSignals(Handler handler, QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void readSignal();

    Handler m_handler;
    QSocketNotifier* m_notifier = nullptr;
};

// What a program does with a termination signal. Idle, its message loop ends the ordinary
// way, through the wipes of shutdown. While an operation or a question runs in a nested loop
// there is no safe way back into it once its state is wiped, so wipe runs here and the
// process ends at once.
void EndOnTerminationSignal(const std::function<void()>& wipe, int signalNumber);

} // namespace zorv
