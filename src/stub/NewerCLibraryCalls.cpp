// The C++ runtime linked into the decrypting programs was built against this machine's C
// library and calls two of its functions that older C libraries do not have: the unwinder
// asks _dl_find_object (2.35) where a code address lies when an exception is thrown, and the
// random device may ask arc4random (2.36). Defined here, inside the program, the linker binds
// those calls to these versions instead of the machine's, so the program starts on a C library
// without them. Both rest on calls that every C library in use has.

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/random.h>

namespace {

struct Lookup {
    std::uintptr_t address = 0;
    dl_find_object* result = nullptr;
    bool found = false;
};

// The loader's own record of an object, found by its load bias and name.
link_map* linkMapOf(const dl_phdr_info& info)
{
    for (link_map* map = _r_debug.r_map; map != nullptr; map = map->l_next) {
        const char* name = map->l_name == nullptr ? "" : map->l_name;
        const char* wanted = info.dlpi_name == nullptr ? "" : info.dlpi_name;
        if (map->l_addr == info.dlpi_addr && __builtin_strcmp(name, wanted) == 0)
            return map;
    }
    return nullptr;
}

int findObject(dl_phdr_info* info, std::size_t, void* data)
{
    auto& lookup = *static_cast<Lookup*>(data);
    std::uintptr_t start = UINTPTR_MAX;
    std::uintptr_t end = 0;
    bool contains = false;
    const void* ehFrame = nullptr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD) {
            start = from < start ? from : start;
            end = from + segment.p_memsz > end ? from + segment.p_memsz : end;
            contains = contains || (lookup.address >= from && lookup.address - from < segment.p_memsz);
        } else if (segment.p_type == PT_GNU_EH_FRAME) {
            ehFrame = reinterpret_cast<const void*>(from);
        }
    }
    if (!contains)
        return 0;
    dl_find_object& result = *lookup.result;
    result.dlfo_flags = 0;
    result.dlfo_map_start = reinterpret_cast<void*>(start);
    result.dlfo_map_end = reinterpret_cast<void*>(end);
    result.dlfo_link_map = linkMapOf(*info);
    result.dlfo_eh_frame = const_cast<void*>(ehFrame);
    lookup.found = true;
    return 1;
}

} // namespace

extern "C" {

// Hidden: the program's own, never offered to the libraries it loads.
__attribute__((visibility("hidden"))) int _dl_find_object(void* address, dl_find_object* result) noexcept
{
    Lookup lookup{reinterpret_cast<std::uintptr_t>(address), result, false};
    dl_iterate_phdr(findObject, &lookup);
    return lookup.found ? 0 : -1;
}

// Never fails, as the C library's own: without randomness from the kernel the program stops.
__attribute__((visibility("hidden"))) std::uint32_t arc4random() noexcept
{
    std::uint32_t value = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t now = getrandom(bytes + got, sizeof value - got, 0);
        if (now > 0)
            got += static_cast<std::size_t>(now);
        else if (now < 0 && errno != EINTR)
            std::abort();
    }
    return value;
}
}
