#pragma once

#include <string>

#include <QString>

namespace zorv {

// The engine speaks UTF-8 with CR LF line ends (what it exchanges with other systems);
// Qt widgets want QString with plain line breaks. This is the one place that converts.
QString toDisplayText(const std::string& text);

} // namespace zorv
