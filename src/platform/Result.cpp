/*
 * Gives PlatformError values their own std::error_category, so they travel in std::error_code
 * beside errno codes.
 */
#include "platform/Result.h"

#include <string>

namespace zorv {

namespace {

class PlatformErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "zorv.platform"; }

    std::string message(int value) const override
    {
        switch (static_cast<PlatformError>(value)) {
        case PlatformError::EndOfFile:
            return "unexpected end of file";
        }
        return "unknown platform error";
    }
};

} // namespace

const std::error_category& platformErrorCategory()
{
    // One static instance, as error_code compares categories by address.
    static const PlatformErrorCategory category;
    return category;
}

std::error_code makeErrorCode(PlatformError error)
{
    return {static_cast<int>(error), platformErrorCategory()};
}

} // namespace zorv
