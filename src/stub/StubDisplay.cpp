#include "stub/StubDisplay.h"

#include <cstdlib>

namespace zorv::stub {

bool HasDisplay(const EnvironmentReader& environment)
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!environment(name).empty())
            return true;
    }
    return false;
}

bool HasDisplay()
{
    return HasDisplay([](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    });
}

} // namespace zorv::stub
