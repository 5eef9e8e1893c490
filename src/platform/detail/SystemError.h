#pragma once

// Helpers shared by the platform layer's own sources; not part of its interface.

#include <cerrno>
#include <system_error>

#include "platform/FaultInjection.h"

namespace zorv::detail {

inline std::error_code errorFromErrno(int value)
{
    return {value, std::system_category()};
}

inline std::error_code lastSystemError()
{
    return errorFromErrno(errno != 0 ? errno : EIO);
}

// The error a test has planned for this call, or an empty code.
inline std::error_code plannedFault(FileOperation operation)
{
    const int error = injectedFault(operation);
    return error != 0 ? errorFromErrno(error) : std::error_code{};
}

} // namespace zorv::detail
