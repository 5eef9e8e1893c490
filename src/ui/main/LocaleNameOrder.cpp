/*
 * Orders two UTF-8 names as the current locale sorts them, ignoring case, and falls back on byte
 * order so that only identical names compare equal.
 */
#include "ui/main/LocaleNameOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

namespace zorv {

namespace {

const QCollator& collator()
{
    static const QCollator instance = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return instance;
}

} // namespace

int CompareNamesInLocale(std::string_view a, std::string_view b)
{
    const QString left = QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    const QString right = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
    if (const int order = collator().compare(left, right); order != 0)
        return order;
    // Ties from the collator, such as "abc" and "ABC", are settled by byte value, so "ABC" comes
    // first.
    return a.compare(b);
}

} // namespace zorv
