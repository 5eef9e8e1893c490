/*
 * Gathers key texts from the command's options and folds them into the 64-byte key. readKeyTexts
 * takes key files first, then each --key-fd descriptor, then the terminal prompt, and the first
 * failure stops it. readCommandKey then folds the texts through FoldKeyTexts. checkKeyOptions must
 * run before reading, because keyDescriptors and the prompt logic rely on its rules. The
 * KeyRequest factories pick the prompt and confirmation behaviour for each kind of command.
 */
#include "cli/KeyOptions.h"

#include <algorithm>
#include <climits>

#include "cipher/ZorvCipher.h"
#include "cli/Command.h"
#include "cli/CommandPorts.h"
#include "cli/CommandSupport.h"
#include "cli/ExitStatus.h"
#include "cli/KeyDescriptor.h"
#include "cli/KeyPrompt.h"
#include "interaction/Interaction.h"
#include "interaction/TerminalInteraction.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "keys/files/KeyFileLoad.h"
#include "operations/ApplicationContext.h"
#include "operations/KeyFolding.h"
#include "platform/SecureWipe.h"

namespace zorv::cli {

namespace {

constexpr const char* kKeyFile = "key-file";
constexpr const char* kKeyFd = "key-fd";
constexpr const char* kKeyPrompt = "key-prompt";
constexpr const char* kNoKey = "no-key";

int loadFromKeyFile(CommandContext& context, const std::string& fileName, CommandKeyTexts& keys)
{
    // The key file text lands in a locked buffer of kKeyTextMaximum bytes viewed as chars. Only
    // the first keyTextLength bytes are then copied into the SecureText.
    SecureBytes buffer(kKeyTextMaximum);
    const std::span<char, kKeyTextMaximum> keyText(reinterpret_cast<char*>(buffer.data()), kKeyTextMaximum);
    CopyFallbackInteraction port(context.err, context.policy.quiet, fileName);
    KeyLoadResult loaded = loadKeyFile(fileName, keyText, port, port.progress());
    // The name of the copy the key came from is not used here and is wiped.
    WipeString(loaded.loadedFrom);
    if (!loaded.loaded)
        return reportFailure(context, "no key could be loaded from key file " + fileName);
    SecureText text(KeySet::kMaxKeyTextLength);
    text.assign(std::string_view(keyText.data(), loaded.keyTextLength));
    keys.texts.push_back(std::move(text));
    return kExitSuccess;
}

int readFromDescriptor(CommandContext& context, int descriptor, CommandKeyTexts& keys)
{
    // The count is taken before reading, so a descriptor that holds only empty lines fails even
    // when earlier sources already gave keys.
    const std::size_t before = keys.texts.size();
    std::string error;
    if (!readKeyTextsFromDescriptor(descriptor, keys.texts, error))
        return reportFailure(context, error);
    if (keys.texts.size() == before)
        return reportFailure(context, "no key text could be read from file descriptor " + std::to_string(descriptor));
    return kExitSuccess;
}

// How a list of typed keys ended.
enum class PromptEnd { NotEnded, EmptyAnswer, EndOfInput };

// The outcome of one prompt: 0 and an answer, or the exit status after the report.
int askOnce(CommandContext& context, const std::string& prompt, SecureText& answer, PromptEnd& ended)
{
    // ended is reset on each call, so the caller sees the end state of this answer only.
    ended = PromptEnd::NotEnded;
    switch (context.keyPrompt.ask(prompt, answer)) {
    case PromptAnswer::Answered:
        if (answer.empty())
            ended = PromptEnd::EmptyAnswer;
        return kExitSuccess;
    case PromptAnswer::EndOfInput:
        ended = PromptEnd::EndOfInput;
        return kExitSuccess;
    case PromptAnswer::TooLong:
        return reportFailure(context,
                             "a key text has at most " + std::to_string(KeySet::kMaxKeyTextLength) + " characters");
    case PromptAnswer::Unavailable:
        // Unavailable falls out of the switch into the report below, together with its reason and
        // the other options to use.
        break;
    }
    return reportFailure(context, "cannot ask for keys: " + context.keyPrompt.unavailableReason() +
                                      "; give them with --key-fd or --key-file");
}

int readFromPrompt(CommandContext& context, const KeyRequest& request, CommandKeyTexts& keys, PromptEnd& ended)
{
    for (std::size_t number = 1;; ++number) {
        // For a list the prompts are "Key 1: ", then "Key 2 (Enter alone to finish): ", "Key 3
        // (Enter alone to finish): " and so on. A single key is asked as "Key: ". The loop is left
        // only by a return.
        std::string prompt = request.singleKey ? "Key: " : "Key " + std::to_string(number) + ": ";
        if (!request.singleKey && number > 1)
            prompt = "Key " + std::to_string(number) + " (Enter alone to finish): ";
        SecureText text(KeySet::kMaxKeyTextLength);
        if (const int status = askOnce(context, prompt, text, ended); status != kExitSuccess)
            return status;
        // An empty answer or end of input ends the list, and that answer is not stored. With
        // singleKey this can return with no text at all, which readKeyTexts then judges.
        if (ended != PromptEnd::NotEnded)
            return kExitSuccess;
        if (request.askTwice) {
            SecureText again(KeySet::kMaxKeyTextLength);
            PromptEnd endedAgain = PromptEnd::NotEnded;
            const std::string againPrompt =
                request.singleKey ? "Key again: " : "Key " + std::to_string(number) + " again: ";
            if (const int status = askOnce(context, againPrompt, again, endedAgain); status != kExitSuccess)
                return status;
            // If the two typings differ, the error is shown as a message box rather than through
            // reportFailure, and the whole read fails.
            if (!(again == text)) {
                context.interaction.ShowMessageBox(std::string(keytext::kKeysDifferent), kButtonOk, MessageKind::Error);
                return kExitFailed;
            }
        }
        // The text moves into keys, so it stays in locked memory until keys goes away.
        keys.texts.push_back(std::move(text));
        if (request.singleKey)
            return kExitSuccess;
    }
}

} // namespace

// Encryption asks twice and runs the identical-keys test. The warning is shown only when --no-key
// is used.
KeyRequest KeyRequest::forEncryption(std::string noKeyWarning)
{
    KeyRequest request;
    request.askTwice = true;
    request.identicalKeysTest = true;
    request.noKeyWarning = std::move(noKeyWarning);
    return request;
}

KeyRequest KeyRequest::forDecryption()
{
    KeyRequest request;
    // Only decryption lets an empty first answer stand for the constant key. The other factories
    // keep the default false.
    request.emptyAnswerIsConstantKey = true;
    return request;
}

KeyRequest KeyRequest::forNewKey()
{
    KeyRequest request;
    request.offerNoKey = false;
    request.askTwice = true;
    return request;
}

KeyRequest KeyRequest::forOneKey()
{
    KeyRequest request;
    request.offerNoKey = false;
    request.singleKey = true;
    return request;
}

std::vector<OptionSpec> KeyOptionSpecs(const KeyRequest& request)
{
    std::vector<OptionSpec> options = {
        {'k', kKeyFile, true, "FILE", "a key loaded from a key file, or from its next copy (repeatable)"},
        {0, kKeyFd, true, "N", "key texts read from file descriptor N, one per line (repeatable)"},
        {'p', kKeyPrompt, false, "",
         request.askTwice ? "key texts typed at the terminal, each twice; an empty answer ends the list"
                          : "key texts typed at the terminal; an empty answer ends the list"},
    };
    // The -p entry is still the last one here because --no-key has not been appended yet, so
    // back() overrides the -p help.
    if (request.singleKey)
        options.back().help = "the key text typed at the terminal";
    if (request.offerNoKey)
        options.push_back({0, kNoKey, false, "", "the constant key: NO SECRECY, anybody can decrypt"});
    return options;
}

std::optional<std::string> checkKeyOptions(const ParsedArgs& args, const KeyRequest& request)
{
    const bool texts = args.has(kKeyFile) || args.has(kKeyFd) || args.has(kKeyPrompt);
    const bool noKey = request.offerNoKey && args.has(kNoKey);
    // --no-key counts only when the request offers it. Otherwise it is ignored here as if absent.
    if (!texts && !noKey) {
        return std::string("no key given: use -k FILE, --key-fd N or -p") +
               (request.offerNoKey ? " (or --no-key for the constant key)" : "");
    }
    if (texts && noKey)
        return std::string("--no-key cannot be combined with other keys");
    for (const std::string& value : args.values(kKeyFd)) {
        // The range 0..INT_MAX guarantees that the later cast to int in keyDescriptors cannot
        // overflow.
        if (!parseNumber(value, 0, INT_MAX))
            return "--key-fd takes the number of an open file descriptor, not '" + value + "'";
    }
    return std::nullopt;
}

std::vector<int> keyDescriptors(const ParsedArgs& args)
{
    std::vector<int> descriptors;
    for (const std::string& value : args.values(kKeyFd)) {
        // Values that do not parse are skipped silently, since checkKeyOptions has already
        // rejected them.
        if (const std::optional<long long> number = parseNumber(value, 0, INT_MAX))
            descriptors.push_back(static_cast<int>(*number));
    }
    return descriptors;
}

int readKeyTexts(CommandContext& context, const KeyRequest& request, CommandKeyTexts& keys)
{
    // A failure returns at once. The texts already read stay in keys and are wiped with them.
    for (const std::string& fileName : context.args.values(kKeyFile)) {
        if (const int status = loadFromKeyFile(context, fileName, keys); status != kExitSuccess)
            return status;
    }
    for (const int descriptor : keyDescriptors(context.args)) {
        if (const int status = readFromDescriptor(context, descriptor, keys); status != kExitSuccess)
            return status;
    }
    if (context.args.has(kKeyPrompt)) {
        PromptEnd ended = PromptEnd::NotEnded;
        if (const int status = readFromPrompt(context, request, keys, ended); status != kExitSuccess)
            return status;
        // texts is empty here only when the prompt was the sole source. For decryption, Enter
        // alone at "Key: " or "Key 1: " gives the constant key. End of input before any key, or an
        // empty answer for other requests, fails.
        if (keys.texts.empty() && request.emptyAnswerIsConstantKey && ended == PromptEnd::EmptyAnswer)
            keys.constantKey = true;
        else if (keys.texts.empty())
            return reportFailure(context, "no key was entered");
    }
    // checkKeyOptions already forbids --no-key alongside other key options, so this path adds the
    // constant key to an empty list.
    if (request.offerNoKey && context.args.has(kNoKey)) {
        keys.constantKey = true;
        if (!request.noKeyWarning.empty())
            context.interaction.ShowMessageBox(request.noKeyWarning, kButtonOk, MessageKind::Caution);
    }
    return kExitSuccess;
}

int foldKeyTexts(CommandContext& context, const KeyRequest& request, const CommandKeyTexts& keys,
                 std::span<std::uint8_t, 64> key)
{
    // KeyTextSet holds views into keys.texts, so keys must outlive the FoldKeyTexts call.
    KeyTextSet texts;
    for (const SecureText& text : keys.texts)
        texts.texts.push_back(text.view());
    texts.constantKey = keys.constantKey;
    return FoldKeyTexts(context.app.keys(), context.interaction, texts, request.identicalKeysTest, key) ? kExitSuccess
                                                                                                        : kExitFailed;
}

int readCommandKey(CommandContext& context, const KeyRequest& request, std::span<std::uint8_t, 64> key)
{
    // The key is zeroed before anything is read, so every early return leaves it all zeros.
    SecureZero(key.data(), key.size());
    CommandKeyTexts keys;
    const int status = readKeyTexts(context, request, keys);
    if (status != kExitSuccess)
        return status;
    return foldKeyTexts(context, request, keys, key);
}

} // namespace zorv::cli
