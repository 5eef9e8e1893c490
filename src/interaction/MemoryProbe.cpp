#include "interaction/MemoryProbe.h"

#include <cstddef>
#include <memory>
#include <new>

#include "interaction/Interaction.h"

namespace zorv {

namespace {

constexpr std::size_t kProbeBytes = 2000;

} // namespace

bool MemoryAvailable()
{
    return std::unique_ptr<char[]>(new (std::nothrow) char[kProbeBytes]) != nullptr;
}

bool MemoryAvailable(Interaction& port, const std::string& message)
{
    if (MemoryAvailable()) {
        return true;
    }
    port.ShowMessageBox(message, kButtonOk, MessageKind::Error);
    return false;
}

} // namespace zorv
