// Key files come from floppies, sticks and mail: loading must take any file content
// without a fault, find the key text exactly where the format puts it, and fall back to
// the next copy only when told to.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "FuzzKeys.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/files/KeyFileFormat.h"
#include "keys/files/KeyFileLoad.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void removeFolder();

// One folder for the whole run, in memory where the system has such a place: every input
// is written to a file, and a disk would slow the fuzzing down thirty-fold.
const std::string& folder()
{
    // Never destroyed: the removal at exit still needs the name.
    static const std::string& path = *new std::string([] {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK) == 0)
            base = "/dev/shm";
        std::string pattern = (base / "zorv-fuzz-keyfile-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr);
        return pattern;
    }());
    static const int removal = std::atexit(removeFolder);
    (void)removal;
    return path;
}

void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}

void writeFile(const std::string& path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    check(static_cast<bool>(out));
}

// Where the key text of a file ends, as the format says: the last "<" of the first 156
// bytes, not the first byte; npos when the file holds no key.
std::size_t expectedKeyLength(std::string_view content)
{
    if (content.size() < zorv::kKeyBlockSize)
        return std::string_view::npos;
    const std::size_t end = content.substr(0, zorv::kKeyBlockSize).rfind(zorv::kKeyTextEnd);
    return end == 0 ? std::string_view::npos : end;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorv;
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string first = folder() + "/KEY.TXT";
    const std::string second = folder() + "/KEY_1.TXT";
    writeFile(first, content);
    if ((control & fuzz::kWriteNextCopy) != 0 && !content.empty())
        writeFile(second, content.substr(1));
    else
        std::remove(second.c_str());

    std::array<char, kKeyTextMaximum> keyText{};
    ScriptedInteraction port; // every question past the scripted one gets the cautious Break
    port.expectQuestion("", (control & fuzz::kAcceptNextCopy) != 0 ? kButtonYes : kButtonBreak);
    const KeyLoadResult result = loadKeyFile(first, keyText, port);

    check(result.keyTextLength <= kKeyTextMaximum);
    check(result.loaded == (result.keyTextLength > 0));
    if (!result.loaded)
        check(std::all_of(keyText.begin(), keyText.end(), [](char c) { return c == 0; }));
    const std::size_t firstLength = expectedKeyLength(content);
    if (firstLength != std::string_view::npos) {
        check(result.loaded && result.fileNumber == 1 && result.keyTextLength == firstLength);
        check(std::equal(keyText.begin(), keyText.begin() + static_cast<std::ptrdiff_t>(firstLength), content.begin()));
    } else if ((control & fuzz::kAcceptNextCopy) == 0) {
        check(!result.loaded);
    } else if (result.loaded) {
        check(result.fileNumber == 2 && result.keyTextLength == expectedKeyLength(content.substr(1)));
    }
    return 0;
}
