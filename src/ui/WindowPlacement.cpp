/*
 * Screen geometry helpers; centring adds the window's frame size, so its result changes once the
 * frame is known.
 */
#include "ui/WindowPlacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zorv {

QRect workAreaOf(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // Without any screen (should not happen) a common desktop size keeps the arithmetic sane.
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize frameSizeOf(const QWidget& window)
{
    // Frame minus client geometry: 810x630 against 800x600 gives 10x30.
    return window.frameGeometry().size() - window.geometry().size();
}

void centreInWorkArea(QWidget& window)
{
    const QRect work = workAreaOf(window);
    const QSize outer = window.size() + frameSizeOf(window);
    // std::max places a window larger than the work area at its top-left corner instead of at a
    // negative offset.
    window.move(work.left() + std::max(0, (work.width() - outer.width()) / 2),
                work.top() + std::max(0, (work.height() - outer.height()) / 2));
}

} // namespace zorv
