#include <algorithm>
#include <optional>
#include <string>

#include "cipher/ZorvCipher.h"
#include "cli/Command.h"
#include "cli/CommandGroups.h"
#include "cli/CommandIo.h"
#include "cli/CommandRegistry.h"
#include "cli/CommandSupport.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "interaction/TerminalInteraction.h"
#include "keys/KeyMessages.h"
#include "keys/SecureBuffer.h"
#include "operations/write/FreshVector.h"
#include "platform/SecureWipe.h"
#include "text/Base64.h"
#include "text/TextDecryption.h"
#include "text/TextEncryption.h"

// text encrypt / text decrypt: a text message between a file (or standard input) and
// standard output (or the file of -o), in the format the desktop's text mode exchanges.
// Inside a message lines end with CR LF; on this side of it they end with LF, unless
// --binary asks for the bytes exactly as they are.

namespace zorv::cli {

namespace {

constexpr const char* kIncorrectFormat = "Text for decryption has incorrect format. Decryption cannot proceed";

std::string noKeyForTextWarning()
{
    return "No key was input - the text will be encrypted with a constant key. ENCRYPTING WITH A CONSTANT KEY GIVES "
           "NO CRYPTOGRAPHIC SECURITY. Data encrypted with a constant key can be decrypted by anybody using " +
           std::string(keytext::kProgramName) + ", without inputting key";
}

std::vector<OptionSpec> textOptions(const KeyRequest& keys)
{
    std::vector<OptionSpec> options = {
        {'o', "output", true, "FILE", "write to FILE instead of standard output"},
        {0, "binary", false, "", "keep every byte as it is (default: LF travels as CR LF and comes back as LF)"}};
    const std::vector<OptionSpec> keyOptions = KeyOptionSpecs(keys);
    options.insert(options.end(), keyOptions.begin(), keyOptions.end());
    return options;
}

// What every text command checks before it reads anything: the input, the keys and the
// output. Returns 0, or the exit status after the report.
int prepareTextCommand(CommandContext& context, const KeyRequest& keys, std::optional<std::string>& input,
                       OutputTarget& output)
{
    const std::vector<std::string>& words = context.args.positionals();
    if (words.size() > 1)
        return reportUsage(context, "one FILE at most (or - for standard input)");
    if (!words.empty())
        input = words.front();
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, keys))
        return reportUsage(context, *problem);
    const std::vector<int> descriptors = keyDescriptors(context.args);
    if (isStandardStream(input) && std::find(descriptors.begin(), descriptors.end(), 0) != descriptors.end())
        return reportUsage(context, "standard input cannot carry both the text and the keys (--key-fd 0)");
    if (!output.confirm(context))
        return kExitFailed;
    return kExitSuccess;
}

// The armour ends without a line break unless its last line is full; a file or a terminal
// wants one, and the decoder skips it.
void endWithLineBreak(std::string& message)
{
    if (!message.empty() && message.back() != '\n')
        message += "\r\n";
}

int encryptTextCommand(CommandContext& context)
{
    const KeyRequest keys = KeyRequest::forEncryption(noKeyForTextWarning());
    std::optional<std::string> input;
    OutputTarget output(context.args.value("output"));
    if (const int status = prepareTextCommand(context, keys, input, output); status != kExitSuccess)
        return status;

    std::string text;
    const WipeOnExit wipeText(text);
    if (!readWholeInput(context, input, text))
        return kExitFailed;
    if (text.empty())
        return reportFailure(context, "there is no text to encrypt");

    SecureBytes key(kTextKeySize);
    SecureBytes vector(kTextVectorSize);
    const TextKeys textKeys{std::span<std::uint8_t, kTextKeySize>(key.data(), kTextKeySize),
                            std::span<std::uint8_t, kTextVectorSize>(vector.data(), kTextVectorSize)};
    if (const int status = readCommandKey(context, keys, textKeys.key); status != kExitSuccess)
        return status;
    // Every message gets a vector of its own; it travels in the message.
    if (!MakeFreshVector(context.cipher, textKeys.vector)) {
        SecureZero(textKeys.key.data(), textKeys.key.size());
        return reportFailure(context, "the system's random source gave no random bytes");
    }

    // The message carries CR LF line ends, as the desktop writes them; --binary keeps the bytes.
    const TextLineEnds lineEnds = context.args.has("binary") ? TextLineEnds::Exact : TextLineEnds::ToMessage;
    TextEncryptResult encrypted = encryptVerifiedText(text, textKeys, context.cipher, context.interaction, lineEnds);
    if (encrypted.outcome != TextEncryptOutcome::Encrypted || !encrypted.paneText)
        return kExitFailed;
    endWithLineBreak(*encrypted.paneText);
    return output.write(context, *encrypted.paneText) ? kExitSuccess : kExitFailed;
}

int decryptTextCommand(CommandContext& context)
{
    const KeyRequest keys = KeyRequest::forDecryption();
    std::optional<std::string> input;
    OutputTarget output(context.args.value("output"), NewFileAccess::OwnerOnly);
    if (const int status = prepareTextCommand(context, keys, input, output); status != kExitSuccess)
        return status;

    std::string message;
    const WipeOnExit wipeMessage(message);
    if (!readWholeInput(context, input, message))
        return kExitFailed;
    // A text that is no message is refused before anybody is asked for a key.
    if (Base64_Unit::decode(message).size() < kTextMessageMinimum) {
        context.interaction.ShowMessageBox(kIncorrectFormat, kButtonOk, MessageKind::Error);
        return kExitFailed;
    }

    SecureBytes key(kTextKeySize);
    SecureBytes vector(kTextVectorSize);
    const TextKeys textKeys{std::span<std::uint8_t, kTextKeySize>(key.data(), kTextKeySize),
                            std::span<std::uint8_t, kTextVectorSize>(vector.data(), kTextVectorSize)};
    if (const int status = readCommandKey(context, keys, textKeys.key); status != kExitSuccess)
        return status;

    // The only question is whether to put the message back after a failed authentication.
    // Yes, always: a text that does not authenticate is never written anywhere.
    TerminalPolicy restoring;
    restoring.quiet = context.policy.quiet;
    restoring.assumeYes = true;
    TerminalInteraction port(context.in, context.err, restoring);
    TextDecryptResult decrypted = decryptText(message, textKeys, context.cipher, port);
    std::string plaintext = decrypted.paneText.value_or(std::string());
    const WipeOnExit wipePlaintext(plaintext);
    if (decrypted.paneText)
        WipeString(*decrypted.paneText);

    switch (decrypted.outcome) {
    case TextDecryptOutcome::Authenticated:
        if (!context.args.has("binary"))
            toLocalLineEnds(plaintext);
        return output.write(context, plaintext) ? kExitSuccess : kExitFailed;
    case TextDecryptOutcome::MacErrorKept:
    case TextDecryptOutcome::MacErrorRestored:
        return kExitWithErrors;
    case TextDecryptOutcome::EmptyText:
    case TextDecryptOutcome::IncorrectFormat:
    case TextDecryptOutcome::OutOfMemory:
        break;
    }
    return kExitFailed;
}

} // namespace

void RegisterTextCommands(CommandRegistry& registry)
{
    registry.add({{"text", "encrypt"},
                  "[FILE]",
                  "encrypt a text (FILE or standard input) into a text message",
                  textOptions(KeyRequest::forEncryption({})),
                  encryptTextCommand});
    registry.add({{"text", "decrypt"},
                  "[FILE]",
                  "decrypt and authenticate a text message (FILE or standard input)",
                  textOptions(KeyRequest::forDecryption()),
                  decryptTextCommand});
}

} // namespace zorv::cli
