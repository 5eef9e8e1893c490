/*
 * Builds the sunken status label with the shell's status text, giving it that text as its
 * accessible name.
 */
#include "ui/shell/StatusLine.h"

#include <QLabel>

#include "ui/shell/ShellTexts.h"

namespace zorv {

QLabel* makeStatusLine(QWidget* parent)
{
    auto* line = new QLabel(shownText(kShellContext, kStatusLineText), parent);
    line->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line->setAccessibleName(line->text());
    return line;
}

} // namespace zorv
