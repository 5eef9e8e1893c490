#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "interaction/MessageBoxTypes.h"
#include "ui/MessageBoxWindow.h"

namespace zorv::test {

// Answers the modal windows of a flow in the order a person meets them. Each step names
// the window it expects (a message box with its exact text, or a window of a type) and
// acts on it from inside that window's own event loop. A window nobody expected, or not
// the one expected, fails the test and is closed with the most cautious answer it offers,
// so that a wrong turn never hangs the test.
class ModalScript : public QObject {
public:
    ModalScript() { qApp->installEventFilter(this); }
    ~ModalScript() override { qApp->removeEventFilter(this); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // A message box with exactly this text, answered with one of its buttons.
    void message(std::string text, Button answer)
    {
        m_steps.push_back({"message \"" + text + "\"", [this, text = std::move(text), answer](QWidget& window) {
                               auto* box = qobject_cast<MessageBoxWindow*>(&window);
                               if (box == nullptr || textOf(*box) != text)
                                   return false;
                               QTest::mouseClick(box->button(answer), Qt::LeftButton);
                               return true;
                           }});
    }

    // A window of type Window; act must close it.
    template <typename Window> void window(const char* description, std::function<void(Window&)> act)
    {
        m_steps.push_back({description, [act = std::move(act)](QWidget& window) {
                               auto* expected = qobject_cast<Window*>(&window);
                               if (expected == nullptr)
                                   return false;
                               act(*expected);
                               return true;
                           }});
    }

    // Every step was taken.
    void expectDone() const
    {
        for (const Step& step : m_steps)
            ADD_FAILURE() << "never shown: " << step.description;
    }
    // The texts of every message box shown, in order.
    const std::vector<std::string>& messages() const { return m_messages; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window != nullptr && window->isWindow() &&
            (window->isModal() || window->testAttribute(Qt::WA_ShowModal)))
            QTimer::singleShot(0, this, [this, shown = QPointer<QWidget>(window)] { handle(shown); });
        return false;
    }

private:
    struct Step {
        std::string description;
        std::function<bool(QWidget&)> act; // false: not the window expected
    };

    static std::string textOf(const MessageBoxWindow& box) { return box.shownLines().join(QString()).toStdString(); }

    void handle(const QPointer<QWidget>& window)
    {
        if (window == nullptr || !window->isVisible())
            return;
        auto* box = qobject_cast<MessageBoxWindow*>(window.data());
        if (box != nullptr)
            m_messages.push_back(textOf(*box));
        if (!m_steps.empty()) {
            Step step = std::move(m_steps.front());
            m_steps.pop_front();
            if (step.act(*window)) {
                if (window != nullptr && window->isVisible() && box == nullptr)
                    ADD_FAILURE() << "still open after the step: " << step.description;
                return;
            }
            ADD_FAILURE() << "expected " << step.description << ", got "
                          << (box != nullptr ? "message \"" + textOf(*box) + "\"" : window->metaObject()->className());
        } else {
            ADD_FAILURE() << "unexpected "
                          << (box != nullptr ? "message \"" + textOf(*box) + "\""
                                             : std::string(window->metaObject()->className()));
        }
        closeCautiously(*window);
    }

    static void closeCautiously(QWidget& window)
    {
        if (auto* box = qobject_cast<MessageBoxWindow*>(&window)) {
            for (const Button bit : {kButtonCancel, kButtonBreak, kButtonNo, kButtonOk}) {
                if ((box->offeredButtons() & bit) != 0) {
                    QTest::mouseClick(box->button(bit), Qt::LeftButton);
                    return;
                }
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(&window))
            dialog->reject();
    }

    std::deque<Step> m_steps;
    std::vector<std::string> m_messages;
};

} // namespace zorv::test
