// Text messages come from mail and the clipboard: the lenient Base64 decoder and the
// decryption must take any text without a fault, and keep their promises about sizes,
// outcomes and the wiping of the key.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzKeys.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "text/Base64.h"
#include "text/TextDecryption.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zorv;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::vector<std::uint8_t> decoded = Base64_Unit::decode(text);
    // Every 4 significant characters give at most 3 bytes.
    check(decoded.size() <= size / 4 * 3 + 2);
    if (size < 4)
        check(decoded.empty());

    std::array<std::uint8_t, kTextKeySize> key = fuzz::kTextKey;
    std::array<std::uint8_t, kTextVectorSize> vector{};
    vector.fill(0x5a);
    ZorvCipher cipher;
    ScriptedInteraction port;
    // The MAC question: keep the garbage or restore, as the input's length decides.
    port.expectQuestion("", size % 2 == 0 ? kButtonYes : kButtonNo);
    const TextDecryptResult result = decryptText(text, TextKeys{key, vector}, cipher, port);

    check(std::all_of(key.begin(), key.end(), [](std::uint8_t b) { return b == 0; }));
    check(std::all_of(vector.begin(), vector.end(), [](std::uint8_t b) { return b == 0; }));
    switch (result.outcome) {
    case TextDecryptOutcome::EmptyText:
        check(size == 0 && !result.paneText);
        break;
    case TextDecryptOutcome::IncorrectFormat:
        check(decoded.size() < kTextMessageMinimum && !result.paneText);
        break;
    case TextDecryptOutcome::Authenticated:
    case TextDecryptOutcome::MacErrorKept:
        check(result.paneText && result.paneText->size() == decoded.size() - kTextMessageOverhead);
        break;
    case TextDecryptOutcome::MacErrorRestored:
        check(decoded.size() >= kTextMessageMinimum && !result.paneText);
        break;
    case TextDecryptOutcome::OutOfMemory:
        break;
    }
    return 0;
}
