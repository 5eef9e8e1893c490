/*
 * Builds the translated shell texts, filling the maker's address or a document path into %1.
 */
#include "ui/shell/ShellTexts.h"

#include <QCoreApplication>

#include "ui/shell/MakerAddress.h"

namespace zorv {

QString mainWindowTitle()
{
    // The leading space belongs to the translatable text.
    return QCoreApplication::translate("Shell", " ZORV Data Security [%1]").arg(QString::fromLatin1(kMakerWebAddress));
}

// Returned as std::string for the port's message box.
std::string DocumentMissingText(const std::string& path)
{
    return QCoreApplication::translate("Shell", "File %1 does not exist")
        .arg(QString::fromStdString(path))
        .toStdString();
}

std::string DocumentNotOpenedText(const std::string& path)
{
    return QCoreApplication::translate("Shell", "No application could open file %1")
        .arg(QString::fromStdString(path))
        .toStdString();
}

} // namespace zorv
