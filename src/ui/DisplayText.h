#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace zorv {

// The engine speaks UTF-8 with CR LF line ends (what it exchanges with other systems);
// Qt widgets want QString with plain line breaks. This is the one place that converts.
QString toDisplayText(const std::string& text);
// Bytes the engine holds (names, paths, figures, key texts) as they are, line ends included.
QString fromBytes(std::string_view bytes);

} // namespace zorv
