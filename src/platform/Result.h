#pragma once

#include <cassert>
#include <system_error>
#include <utility>

namespace zorv {

// Errors of the platform layer that have no errno of their own.
enum class PlatformError : int {
    EndOfFile = 1, // fewer bytes were left in the file than had to be read
};

const std::error_category& platformErrorCategory();
std::error_code makeErrorCode(PlatformError error);

// A value or the reason it could not be had. The platform layer never throws: every
// call that yields a value returns one of these, every other call a std::error_code
// that is empty on success.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(std::error_code error) : m_error(error) { assert(error); }

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return m_value; }
    T& value() & { return m_value; }
    T&& value() && { return std::move(m_value); }
    const T& operator*() const& { return m_value; }
    const T* operator->() const { return &m_value; }

    // The value, or fallback when there is none (many callers want -1 for "unknown").
    T valueOr(T fallback) const& { return ok() ? m_value : std::move(fallback); }

    std::error_code error() const { return m_error; }

private:
    T m_value{};
    std::error_code m_error;
};

} // namespace zorv

template <> struct std::is_error_code_enum<zorv::PlatformError> : std::true_type {
};

namespace zorv {
inline std::error_code make_error_code(PlatformError error)
{
    return makeErrorCode(error);
}
} // namespace zorv
