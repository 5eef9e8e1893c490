/*
 * Thin wrappers over QCoreApplication::translate; shownString converts with QString::toStdString,
 * which gives UTF-8.
 */
#include "ui/Translation.h"

#include <QCoreApplication>

namespace zorv {

QString shownText(const char* context, const char* english)
{
    return QCoreApplication::translate(context, english);
}

std::string shownString(const char* context, const char* english)
{
    return shownText(context, english).toStdString();
}

} // namespace zorv
