#include "interaction/MemoryProbe.h"

#include <cstddef>
#include <new>

#include "interaction/Interaction.h"

namespace zorv {

namespace {

constexpr std::size_t kProbeBytes = 2000;

} // namespace

bool MemoryAvailable()
{
    // A block that is only allocated and freed may be left out by the optimiser, which would
    // make the probe always succeed. Its address goes through a volatile object instead: that
    // store and the read back are observable, so the allocation has to happen.
    char* const block = new (std::nothrow) char[kProbeBytes];
    char* volatile observed = block;
    const bool available = observed != nullptr;
    delete[] block;
    return available;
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
