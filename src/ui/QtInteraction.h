#pragma once

#include <chrono>
#include <memory>

#include <QElapsedTimer>
#include <QTimer>

class QWidget;

#include "interaction/Interaction.h"

namespace zorv {

class InformationWindow;
class MessageBoxWindow;
class ProgressWindow;

// The interaction port of the desktop program: questions in the message box, longer texts
// in the information window, long operations in the progress window. The windows are
// created once (a QApplication must exist) and live as long as this object.
//
// Everything runs on the user-interface thread. The progress window is brought up to date
// and pending events are run at most once per kProgressInterval: that is how a click on
// "Cancel [Esc]" reaches the abort flag while an operation is busy in the same thread, and
// repainting for every one of thousands of small files would cost more than the files.
// A change held back is shown once the interval is over: at the next progress call, before a
// question or a text, or from the event loop when the operation waits.
class QtInteraction : public Interaction {
public:
    static constexpr std::chrono::milliseconds kProgressInterval{50};

    QtInteraction();
    ~QtInteraction() override;
    QtInteraction(const QtInteraction&) = delete;
    QtInteraction& operator=(const QtInteraction&) = delete;

    // The windows become owner's dialogs: the window manager keeps them above it and hands the
    // activation back to it when they close. Until owner goes, when they are its no longer.
    void setOwner(QWidget& owner);

    MessageBoxWindow& messageBox() const { return *m_messageBox; }
    InformationWindow& informationWindow() const { return *m_informationWindow; }
    ProgressWindow& progressWindow() const { return *m_progressWindow; }

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override;
    void presentInformation(const std::string& text) override;
    void presentProgress(ProgressEvent event) override;

private:
    // The progress state into the window's headline, detail line and bar.
    void showProgressState();
    // Shows the state, repaints and runs the pending events.
    void refreshProgress();
    void showHeldBackProgress();

    std::unique_ptr<MessageBoxWindow> m_messageBox;
    std::unique_ptr<InformationWindow> m_informationWindow;
    std::unique_ptr<ProgressWindow> m_progressWindow;
    QElapsedTimer m_sinceRefresh;
    QTimer m_heldBack;
    bool m_changeHeldBack = false;
};

// The desktop's port makes its windows owner's dialogs; a port without windows has nothing to do.
void SetInteractionOwner(Interaction& port, QWidget& owner);

} // namespace zorv
