#pragma once

#include <string_view>

namespace zorv {

// Orders names and locations as the user's language does, letter case ignored; names the
// language counts as equal fall back to byte order, so the order stays total and stable.
int CompareNamesInLocale(std::string_view a, std::string_view b);

} // namespace zorv
