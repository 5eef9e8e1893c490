#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/ArgParser.h"
#include "keys/SecureBuffer.h"

namespace zorv::cli {

struct CommandContext;

// What a command wants from the key options.
struct KeyRequest {
    bool offerNoKey = true;         // --no-key is one of its options
    bool askTwice = false;          // a typed key is asked twice and both typings must agree
    bool identicalKeysTest = false; // refuse keys that cancel each other in the accumulator
    bool singleKey = false;         // the prompt asks for one key instead of a list
    // Enter alone at the first prompt gives the constant key, as an empty key window does
    // when an archive is opened (its maker chose no key).
    bool emptyAnswerIsConstantKey = false;
    std::string noKeyWarning; // shown when --no-key gives the constant key (none when empty)

    // Encrypting: typed keys twice, the identical-keys test, the warning given.
    static KeyRequest forEncryption(std::string noKeyWarning);
    // Decrypting: typed keys once; Enter alone at the first prompt is the constant key.
    static KeyRequest forDecryption();
    // Making a key from keys (key join): typed keys twice, no --no-key.
    static KeyRequest forNewKey();
    // Looking at one key (key entropy): typed once, no --no-key.
    static KeyRequest forOneKey();
};

// -k/--key-file, --key-fd, -p/--key-prompt and, when offered, --no-key.
std::vector<OptionSpec> KeyOptionSpecs(const KeyRequest& request);

// The usage check of the key options, before anything is read: at least one of them,
// --no-key alone, descriptor numbers that are numbers. The reason, or nothing when fine.
std::optional<std::string> checkKeyOptions(const ParsedArgs& args, const KeyRequest& request);
// The descriptors named by --key-fd (after checkKeyOptions).
std::vector<int> keyDescriptors(const ParsedArgs& args);

// The keys the options name, in locked memory, wiped when the object goes away.
struct CommandKeyTexts {
    std::vector<SecureText> texts;
    bool constantKey = false; // --no-key: the empty key text

    std::size_t count() const { return texts.size() + (constantKey ? 1 : 0); }
};

// Reads every key the options name: key files (falling back to later copies), then the
// descriptors, then the prompt. Returns 0, or the exit status after the reason was
// reported. A key file that yields no key, an unreadable descriptor or one without a key,
// a typed key that does not fit or is not confirmed, and a prompt answered by nothing at
// all are failures (an empty answer is the constant key where the request says so).
int readKeyTexts(CommandContext& context, const KeyRequest& request, CommandKeyTexts& keys);

// Folds the keys into the 64-byte key as the key input window does; the order of the keys
// does not matter. Returns 0, or the exit status after a refusal was reported.
int foldKeyTexts(CommandContext& context, const KeyRequest& request, const CommandKeyTexts& keys,
                 std::span<std::uint8_t, 64> key);

// readKeyTexts and foldKeyTexts in one: what a command that encrypts or decrypts calls.
// The key texts are wiped before it returns; key holds the key on success and zeros
// otherwise.
int readCommandKey(CommandContext& context, const KeyRequest& request, std::span<std::uint8_t, 64> key);

} // namespace zorv::cli
