#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace zorv {

// The part of the screen a window may use (without panels and docks).
QRect workAreaOf(const QWidget& window);

// What the window manager adds around the window's client area; empty until the window has
// been shown once, because only then is its frame known.
QSize frameSizeOf(const QWidget& window);

// Places the window, frame included, in the middle of its work area (never above or left of it).
void centreInWorkArea(QWidget& window);

} // namespace zorv
