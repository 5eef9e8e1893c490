#pragma once

#include <QValidator>

#include "keys/KeySet.h"

namespace zorv {

// Key texts are byte strings of at most 155 bytes; an edit that would make the UTF-8 form of
// a key field longer is refused, so the field never holds more than the key set can take.
class KeyTextLengthValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        return static_cast<std::size_t>(input.toUtf8().size()) <= KeySet::kMaxKeyTextLength ? Acceptable : Invalid;
    }
};

} // namespace zorv
