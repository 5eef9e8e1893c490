/*
 * Compares byte names with one case-insensitive collator for the default locale, built on first
 * use, and settles the collator's ties by plain byte comparison.
 */
#include "ui/LocaleNameOrder.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include "ui/DisplayText.h"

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
    const QString left = fromBytes(a);
    const QString right = fromBytes(b);
    if (const int order = collator().compare(left, right); order != 0)
        return order;
    // "Readme" and "README" tie in the collator; byte order then puts "README" first, because 'E'
    // is below 'e'.
    return a.compare(b);
}

} // namespace zorv
