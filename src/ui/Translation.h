#pragma once

#include <string>

#include <QString>

namespace zorv {

// The windows keep their texts in English, each marked for translation where it is written
// (QT_TRANSLATE_NOOP in the text tables) under the context named with it. These give the
// text as the person reads it: the loaded translation for their language, else the English.
QString shownText(const char* context, const char* english);

// The same for texts handed to the interaction port, which speaks UTF-8.
std::string shownString(const char* context, const char* english);

} // namespace zorv
