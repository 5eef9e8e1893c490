#pragma once

#include <memory>

#include "interaction/Interaction.h"

namespace zorv {

class InformationWindow;
class MessageBoxWindow;
class ProgressWindow;

// The interaction port of the desktop program: questions in the message box, longer texts
// in the information window, long operations in the progress window. The windows are
// created once (a QApplication must exist) and live as long as this object.
//
// Everything runs on the user-interface thread: each progress call repaints the window
// and runs pending events, which is how a click on "Cancel [Esc]" reaches the abort flag
// while an operation is busy in the same thread.
class QtInteraction : public Interaction {
public:
    QtInteraction();
    ~QtInteraction() override;
    QtInteraction(const QtInteraction&) = delete;
    QtInteraction& operator=(const QtInteraction&) = delete;

    MessageBoxWindow& messageBox() const { return *m_messageBox; }
    InformationWindow& informationWindow() const { return *m_informationWindow; }
    ProgressWindow& progressWindow() const { return *m_progressWindow; }

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override;
    void presentInformation(const std::string& text) override;
    void presentProgress(ProgressEvent event) override;

private:
    std::unique_ptr<MessageBoxWindow> m_messageBox;
    std::unique_ptr<InformationWindow> m_informationWindow;
    std::unique_ptr<ProgressWindow> m_progressWindow;
};

} // namespace zorv
