/*
 * Adds the -o, --copies, --spacing and --no-header options, and routes a made key either to
 * standard output as one line or to saveKeyFiles. When saving, SettledQuestionInteraction answers
 * Yes to the engine's save question, which isSaveConfirmation recognises, and passes every other
 * question through. The save outcome then maps to an exit status.
 */
#include "cli/KeyOutput.h"

#include <ostream>

#include "cli/Command.h"
#include "cli/CommandIo.h"
#include "cli/CommandPorts.h"
#include "cli/CommandSupport.h"
#include "cli/ExitStatus.h"
#include "keys/files/KeyFileFormat.h"
#include "keys/files/KeyFileSave.h"

namespace zorv::cli {

namespace {

constexpr const char* kOutput = "output";
constexpr const char* kCopies = "copies";
constexpr const char* kSpacing = "spacing";
constexpr const char* kNoHeader = "no-header";

// The key file engine first asks whether to save the copies at all; the -o option has
// answered that already.
bool isSaveConfirmation(const std::string& text, int buttons, MessageKind kind)
{
    // The question is matched on its kind, its Yes/No/Cancel buttons and its text: it must start
    // with "Save " and contain " KB space to file ". Any other question still reaches the person.
    return kind == MessageKind::Question && buttons == (kButtonYes | kButtonNo | kButtonCancel) &&
           text.rfind("Save ", 0) == 0 && text.find(" KB space to file ") != std::string::npos;
}

int exitStatusOf(KeySaveOutcome outcome)
{
    switch (outcome) {
    case KeySaveOutcome::Saved:
        return kExitSuccess;
    case KeySaveOutcome::PartlySaved:
        return kExitWithErrors;
    default:
        // Any outcome other than Saved or PartlySaved is treated as a failure.
        return kExitFailed;
    }
}

} // namespace

std::vector<OptionSpec> KeyOutputOptionSpecs()
{
    return {
        {'o', kOutput, true, "FILE", "save the key as key files FILE, FILE_1, ... instead of printing it"},
        {0, kCopies, true, "N",
         "number of key file copies, 1 to " + std::to_string(kMaximumKeyFileCopies) + " (default " +
             std::to_string(kDefaultKeyFileCopies) + ")"},
        {0, kSpacing, true, "KB",
         "filler after each copy in units of 1,000 bytes, 0 to " + std::to_string(kMaximumCopySpacingKB) +
             " (default " + std::to_string(kDefaultCopySpacingKB) + ")"},
        {0, kNoHeader, false, "", "save the key files without their recognisable header"},
    };
}

std::optional<std::string> checkKeyOutputOptions(const ParsedArgs& args)
{
    // Without -o, or with an -o value that isStandardStream accepts, the key is printed. The
    // file-only options are then a usage error.
    const bool toFile = !isStandardStream(args.value(kOutput));
    if (!toFile && (args.has(kCopies) || args.has(kSpacing) || args.has(kNoHeader)))
        return std::string("--copies, --spacing and --no-header need -o FILE");
    if (const auto copies = args.value(kCopies); copies && !parseNumber(*copies, 1, kMaximumKeyFileCopies))
        return "--copies takes a number from 1 to " + std::to_string(kMaximumKeyFileCopies);
    if (const auto spacing = args.value(kSpacing); spacing && !parseNumber(*spacing, 0, kMaximumCopySpacingKB))
        return "--spacing takes a number from 0 to " + std::to_string(kMaximumCopySpacingKB);
    return std::nullopt;
}

int outputKeyText(CommandContext& context, std::string_view keyText)
{
    const std::optional<std::string> fileName = context.args.value(kOutput);
    if (isStandardStream(fileName)) {
        context.out << keyText << "\n" << std::flush;
        // The stream state after the flush decides the status, so a failed write to standard
        // output is reported as a failure.
        return context.out ? kExitSuccess : kExitFailed;
    }
    KeySaveRequest request;
    request.keyText = keyText;
    request.fileName = *fileName;
    if (const auto copies = context.args.value(kCopies))
        request.copies = static_cast<int>(parseNumber(*copies, 1, kMaximumKeyFileCopies).value_or(1));
    if (const auto spacing = context.args.value(kSpacing))
        request.spacingKB = static_cast<int>(parseNumber(*spacing, 0, kMaximumCopySpacingKB).value_or(0));
    request.withHeader = !context.args.has(kNoHeader);
    SettledQuestionInteraction port(context.in, context.err, context.policy, isSaveConfirmation, kButtonYes);
    return exitStatusOf(saveKeyFiles(request, port).outcome);
}

} // namespace zorv::cli
