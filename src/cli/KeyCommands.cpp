/*
 * Runs three key commands without the generation window. Each one checks its arguments and options
 * first and reports a usage error (64) before any key is read or made. Then it works with a KeySet
 * built on the context's cipher, reports through context.interaction, and writes any resulting key
 * text with outputKeyText. generate and join call endKeyEntry on every path after the KeySet
 * exists, whether or not the output succeeded.
 */
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Command.h"
#include "cli/CommandGroups.h"
#include "cli/CommandRegistry.h"
#include "cli/CommandSupport.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "cli/KeyOutput.h"
#include "interaction/Interaction.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "keys/generation/EntropyEstimate.h"
#include "keys/generation/JoinKeys.h"
#include "keys/generation/MouseEntropyCapture.h"
#include "keys/generation/SampleSource.h"
#include "keys/generation/TimeToBreak.h"

// key generate / key entropy / key join: what the key generation module does with keys,
// without its window.

namespace zorv::cli {

namespace {

// These names are used both in the option specs and in the lookups of parsed values, so each has
// one spelling.
constexpr const char* kSize = "size";
constexpr const char* kSets = "sets";

// "digits,lower,upper" in any order and number; nothing for an unknown or empty list.
std::optional<CharacterSets> parseCharacterSets(const std::string& text)
{
    CharacterSets sets{false, false, false};
    std::size_t start = 0;
    // The <= bound lets an empty last word be read, so an empty list, a trailing comma or ",,"
    // gives nothing. For "digits,upper", the first comma is at 6, giving "digits" and start 7;
    // find returns npos, which min turns into 12, giving "upper"; then start becomes 13 and the
    // loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view word = std::string_view(text).substr(start, comma - start);
        if (word == "digits")
            sets.digits = true;
        else if (word == "lower")
            sets.lower = true;
        else if (word == "upper")
            sets.upper = true;
        else
            return std::nullopt;
        // A word listed twice only sets its flag again, so "lower,lower" is accepted.
        start = comma + 1;
    }
    return sets;
}

const OptionSpec kSetsOption = {0, kSets, true, "LIST",
                                "character sets of the key text: digits, lower, upper, comma-separated "
                                "(default digits,lower)"};

// The --sets of a command, or the default; nothing after a usage report.
std::optional<CharacterSets> characterSetsOption(CommandContext& context)
{
    const std::optional<std::string> value = context.args.value(kSets);
    // Without --sets, the value-initialised CharacterSets is returned.
    if (!value)
        return CharacterSets{};
    const std::optional<CharacterSets> sets = parseCharacterSets(*value);
    if (!sets)
        reportUsage(context, "--sets takes a comma-separated list of digits, lower and upper");
    return sets;
}

std::vector<OptionSpec> withOutputOptions(std::vector<OptionSpec> options)
{
    const std::vector<OptionSpec> output = KeyOutputOptionSpecs();
    options.insert(options.end(), output.begin(), output.end());
    return options;
}

int generateKeyCommand(CommandContext& context)
{
    if (!context.args.positionals().empty())
        return reportUsage(context, "key generate takes no arguments");
    // A given --size replaces the default. A value that fails to parse leaves the optional empty,
    // and the next check turns that into a usage error.
    std::optional<long long> size = KeySet::kDefaultKeySize;
    if (const std::optional<std::string> value = context.args.value(kSize))
        size = parseNumber(*value, KeySet::kMinKeySize, KeySet::kMaxKeySize);
    if (!size)
        return reportUsage(context, "--size takes a number of bytes from 1 to 64");
    const std::optional<CharacterSets> sets = characterSetsOption(context);
    if (!sets)
        return kExitUsage;
    if (const std::optional<std::string> problem = checkKeyOutputOptions(context.args))
        return reportUsage(context, *problem);

    KeySet keySet(context.cipher);
    // The cast is in range, since parseNumber has already bounded the size.
    keySet.setKeySize(static_cast<unsigned>(*size));
    keySet.setCharacterSets(*sets);
    // The system's random bytes stand in for the mouse: each sample is a position and a
    // time, mixed into the key exactly as a mouse move over the capture area is.
    MouseEntropyCapture capture(keySet);
    SystemRandomSampleSource source;
    const bool captured = captureKey(capture, source);
    // Stays at 2 unless the output step gives another status.
    int status = kExitFailed;
    if (!captured) {
        reportFailure(context, "the system's random source gave no random bytes");
    } else {
        context.interaction.ShowMessageBox(keytext::keyGeneratedMessage(keySet.KeySize()), kButtonOk,
                                           MessageKind::Information);
        status = outputKeyText(context, keySet.KeyText());
    }
    // Runs after both the failure path and the output path, so the key entry is always closed once
    // the KeySet has been used.
    keySet.endKeyEntry(KeyWindow::GenerationModule);
    return status;
}

int entropyCommand(CommandContext& context)
{
    const KeyRequest request = KeyRequest::forOneKey();
    if (!context.args.positionals().empty())
        return reportUsage(context, "key entropy takes no arguments; the key comes from -p, --key-fd or -k");
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, request))
        return reportUsage(context, *problem);
    CommandKeyTexts keys;
    if (const int status = readKeyTexts(context, request, keys); status != kExitSuccess)
        return status;
    // The request asks for one key, but the count is still checked, and anything other than one
    // ends with status 2.
    if (keys.texts.size() != 1)
        return reportFailure(context,
                             "key entropy looks at one key; " + std::to_string(keys.texts.size()) + " were given");

    // The figure the key generation module shows for a typed key as the first key of a
    // set: an estimate of 0 bytes then counts as 1.
    std::uint8_t largestKeySize = 0;
    // The estimate is multiplied by 8, so an estimate of 3 prints "24 bits".
    const unsigned bits = EntropyEstimate(keys.texts.front().view(), largestKeySize) * 8;
    TimeToBreakPanel panel = initialTimeToBreakPanel();
    TimeToBreak(panel, static_cast<std::uint16_t>(bits));
    // Only the panel entries 2–5 and 7–9 are printed, on two lines.
    context.out << bits << " bits\n"
                << panel[2] << " " << panel[3] << " " << panel[4] << " " << panel[5] << "\n"
                << panel[7] << " " << panel[8] << " " << panel[9] << "\n"
                << std::flush;
    // The flush pushes the text out first, so a failed write shows in the stream state and gives
    // status 2.
    return context.out ? kExitSuccess : kExitFailed;
}

int joinCommand(CommandContext& context)
{
    const KeyRequest request = KeyRequest::forNewKey();
    if (!context.args.positionals().empty())
        return reportUsage(context, "key join takes no arguments; the keys come from -k, --key-fd or -p");
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, request))
        return reportUsage(context, *problem);
    const std::optional<CharacterSets> sets = characterSetsOption(context);
    if (!sets)
        return kExitUsage;
    if (const std::optional<std::string> problem = checkKeyOutputOptions(context.args))
        return reportUsage(context, *problem);

    CommandKeyTexts keys;
    if (const int status = readKeyTexts(context, request, keys); status != kExitSuccess)
        return status;
    // The views point into keys.texts, which lives until the function returns, so they stay valid
    // through joinKeyTexts.
    std::vector<std::string_view> texts;
    for (const SecureText& text : keys.texts)
        texts.push_back(text.view());

    KeySet keySet(context.cipher);
    keySet.setCharacterSets(*sets);
    JoinedKey joined;
    // Only the Joined case changes the status. Too few keys, identical keys and a too-long text
    // all end with 2.
    int status = kExitFailed;
    switch (joinKeyTexts(keySet, texts, &joined)) {
    case JoinKeyTextsOutcome::Joined:
        context.interaction.ShowMessageBox(keytext::keysJoinedMessage(joined.keyCount, joined.keySize), kButtonOk,
                                           MessageKind::Information);
        status = outputKeyText(context, keySet.KeyText());
        break;
    case JoinKeyTextsOutcome::TooFewKeys:
        // The caution goes through the interaction, so it follows -q and the other common options
        // like any other message.
        context.interaction.ShowMessageBox(std::string(keytext::kJoinNeedsTwoKeys), kButtonOk, MessageKind::Caution);
        break;
    case JoinKeyTextsOutcome::IdenticalKeys:
        context.interaction.ShowMessageBox(std::string(keytext::kIdenticalKeys), kButtonOk, MessageKind::Caution);
        break;
    case JoinKeyTextsOutcome::TooLong: // the key options never hand over a longer text
        break;
    }
    // Runs on every outcome, after any output, just as in key generate.
    keySet.endKeyEntry(KeyWindow::GenerationModule);
    return status;
}

} // namespace

void RegisterKeyCommands(CommandRegistry& registry)
{
    registry.add({{"key", "generate"},
                  "",
                  "make a random key text from the system's random source",
                  withOutputOptions({
                      {0, kSize, true, "BYTES", "key size in bytes, 1 to 64 (default 16)"},
                      kSetsOption,
                  }),
                  generateKeyCommand});
    registry.add({{"key", "entropy"},
                  "",
                  "estimate the strength of a key text and the time to break it",
                  KeyOptionSpecs(KeyRequest::forOneKey()),
                  entropyCommand});
    // The join options are the new-key options, then --sets, then the output options added by
    // withOutputOptions.
    std::vector<OptionSpec> joinOptions = KeyOptionSpecs(KeyRequest::forNewKey());
    joinOptions.push_back(kSetsOption);
    registry.add({{"key", "join"},
                  "",
                  "join several keys into one accumulated key",
                  withOutputOptions(joinOptions),
                  joinCommand});
}

} // namespace zorv::cli
