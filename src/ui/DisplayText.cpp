/*
 * Decodes engine bytes as UTF-8; for display, CR LF is folded to LF before lone CRs become LF, so
 * one break never turns into two.
 */
#include "ui/DisplayText.h"

namespace zorv {

QString toDisplayText(const std::string& text)
{
    QString result = fromBytes(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString fromBytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace zorv
