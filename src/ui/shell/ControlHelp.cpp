/*
 * Attaches help to controls. setControlHelp sets the accessible name and an optional tool tip.
 * When a help text is given, it also sets the accessible description and adds a per-control filter
 * that turns the context-menu request into the port's information window. installHintTiming wraps
 * the current style in a proxy that reports the shared hint delay and duration.
 */
#include "ui/shell/ControlHelp.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QWidget>

#include "interaction/Interaction.h"

namespace zorv {

namespace {

// Catches the right click (the context-menu request, by mouse or by the menu key) on one
// control and answers it with the control's help text.
class HelpOnRightClick : public QObject {
public:
    // The filter is parented to the control, so it is deleted along with it.
    HelpOnRightClick(QWidget& control, Interaction& port, QString help)
        : QObject(&control), m_port(port), m_help(std::move(help))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return QObject::eventFilter(watched, event);
        m_port.ShowInformation(m_help.toStdString());
        // Consuming the event keeps the control's own context menu from appearing.
        return true;
    }

private:
    Interaction& m_port;
    QString m_help;
};

class HintTimingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintDelayMs;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return kHintDurationMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void setControlHelp(QWidget& control, Interaction& port, const ControlHelpText& text)
{
    control.setAccessibleName(text.accessibleName);
    if (!text.hint.isEmpty()) {
        control.setToolTip(text.hint);
        control.setToolTipDuration(kHintDurationMs);
    }
    if (text.help.isEmpty())
        return;
    control.setAccessibleDescription(text.help);
    // DefaultContextMenu makes the request arrive as a ContextMenu event, which the filter needs;
    // a custom-menu policy would emit a signal instead.
    control.setContextMenuPolicy(Qt::DefaultContextMenu);
    control.installEventFilter(new HelpOnRightClick(control, port, text.help));
}

void installHintTiming(QApplication& application)
{
    // The proxy wraps a fresh style of the current name, and the application takes ownership of
    // it.
    application.setStyle(new HintTimingStyle(application.style()->name()));
}

} // namespace zorv
