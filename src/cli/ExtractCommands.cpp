// The commands that decrypt entries of an archive: verify (nothing is written) and extract.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveOpenFlow.h"
#include "archive/ArchiveReader.h"
#include "archive/Extraction.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "cipher/ZorvCipher.h"
#include "cli/Command.h"
#include "cli/CommandArchive.h"
#include "cli/CommandPorts.h"
#include "cli/CommandRegistry.h"
#include "cli/CommandSupport.h"
#include "cli/EntryArguments.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "interaction/PrintableText.h"
#include "interaction/TerminalInteraction.h"
#include "keys/SecureBuffer.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"
#include "operations/ArchiveExtraction.h"
#include "operations/EntryMarking.h"
#include "operations/OpenedArchive.h"
#include "platform/FileSystem.h"

namespace zorv::cli {

namespace {

// The values of extract --mode.
constexpr const char* kOwnerOnlyMode = "owner";
// The --mode value that the --mode help calls the umask setting. Any value other than the two
// names ends the command with a usage report.
constexpr const char* kUmaskMode = "umask";

const KeyRequest& decryptionKeys()
{
    // Built once on first use and shared by the option list, the option check and key reading, so
    // all three work from the same request.
    static const KeyRequest request = KeyRequest::forDecryption();
    return request;
}

// The terminal port for an extraction. The engine's questions say "Skip this file?" where
// a person thinks of going on, so the options are mapped by what they mean: --yes
// replaces existing files and goes on when little free space is left, --on-error skip
// skips every file that meets a problem (existing files included); what no option
// decides ends the run.
class ExtractionInteraction : public TerminalInteraction {
public:
    // The terminal base and this class share context's streams and policy, so the context must
    // outlive the interaction.
    explicit ExtractionInteraction(CommandContext& context)
        : TerminalInteraction(context.in, context.err, context.policy), m_errors(context.err), m_policy(context.policy)
    {
    }

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override
    {
        // In interactive mode every question goes to the terminal. Otherwise a settled answer of 0
        // means no option decides it, and the terminal handling takes over.
        const int settled = m_policy.interactive ? 0 : settledAnswer(text, buttons);
        if (settled == 0)
            return TerminalInteraction::presentMessageBox(text, buttons, kind);
        printAnsweredMessage(m_errors, m_policy.quiet, text, buttons, kind, settled);
        return settled;
    }

private:
    static constexpr int kFiveButtons = kButtonYes | kButtonNo | kButtonYesToAll | kButtonNoToAll | kButtonBreak;

    int settledAnswer(const std::string& text, int buttons) const
    {
        // Only the exact five-button set is handled here; a question with any other buttons is
        // left to the terminal.
        if (buttons != kFiveButtons)
            return 0;
        // These tests depend on the engine's exact message wording. If a message changes, it stops
        // matching and falls through to the terminal instead of being answered.
        const bool existingFile = text.starts_with("File ") && text.find(" already exists. ") != std::string::npos;
        const bool lowSpace =
            text.starts_with("Little free space on drive ") ||
            (text.starts_with("Not enough free space on drive ") &&
             text.find(":. After decrypting file ") != std::string::npos) ||
            text.starts_with("You chose to continue even though system reports low amount of free disk space");
        if (existingFile) {
            // The to-all answers also settle the same question for later files. With neither --yes
            // nor --on-error skip, Break ends the run on the first existing file.
            if (m_policy.assumeYes)
                return kButtonYesToAll;
            return m_policy.skipOnError ? kButtonNoToAll : kButtonBreak;
        }
        // Low space is settled only by --yes. Without it, the question returns 0 and goes to the
        // terminal.
        if (lowSpace && m_policy.assumeYes)
            return kButtonNoToAll;
        return 0; // the other drive questions are per-item failures: skipped or Break
    }

    std::ostream& m_errors;
    const TerminalPolicy& m_policy;
};

// A file that failed authentication or decompression is not written at all (the engine
// deleted what it had decrypted of it); say which ones, whatever the answer that let the
// run go on.
void reportFailedFiles(CommandContext& context, const ExtractionOutcome& outcome)
{
    // Paths are escaped the same way list prints names, so a name with control bytes cannot garble
    // the error stream.
    for (const std::string& path : outcome.failedFiles)
        context.err << context.programName << ": removed " << EscapeStoredName(path)
                    << ": it did not decrypt and authenticate correctly\n";
}

int exitStatusOf(const ExtractionOutcome& outcome, bool damagedArchive)
{
    // Abort and the two hard failures are tested first, so a damaged archive can lower the status
    // from 0 to 1 but never hide a failure. For example, aborted together with damaged gives 2,
    // not 1.
    if (outcome.aborted || outcome.status == ExtractionStatus::Broken ||
        outcome.status == ExtractionStatus::HeaderUnreadable)
        return kExitFailed;
    if (outcome.status == ExtractionStatus::WithErrors || damagedArchive)
        return kExitWithErrors;
    return kExitSuccess;
}

int runExtraction(CommandContext& context, ExtractionMode mode, const std::string& chosenFolder,
                  NewFileAccess access = NewFileAccess::OwnerOnly)
{
    // checkArguments has already made sure there is at least one positional and that none of them
    // is empty, so words[0] is the archive.
    const std::vector<std::string>& words = context.args.positionals();
    OpenedArchive archive(context.app, context.interaction);
    // Opening and entry lookup report through context.interaction. Only the extraction itself uses
    // the option-mapping port made below.
    if (const int status = openCommandArchive(context, archive, words[0], ArchiveOpenMode::Decryption))
        return status;
    std::vector<std::string> storedNames;
    // Every word after the archive is an ENTRY. The first one that names no entry, or names two,
    // ends the command before anything is marked.
    if (const std::optional<int> refused =
            resolveEntryArguments(context, archive.list(), {words.begin() + 1, words.end()}, storedNames))
        return *refused;
    MarkEntriesByName(archive.list(), storedNames);
    ExtractionInteraction interaction(context);
    // The access argument sets the permissions of what is written; verify uses the OwnerOnly
    // default.
    const ExtractionOutcome outcome = ExtractMarkedEntries(archive, interaction, mode, chosenFolder, access);
    reportFailedFiles(context, outcome);
    return exitStatusOf(outcome, archive.damaged());
}

std::optional<int> checkArguments(CommandContext& context)
{
    if (context.args.positionals().empty())
        return reportUsage(context, "an ARCHIVE is needed");
    for (const std::string& word : context.args.positionals()) {
        if (word.empty())
            return reportUsage(context, "an empty ARCHIVE or ENTRY");
    }
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, decryptionKeys()))
        return reportUsage(context, *problem);
    return std::nullopt;
}

int runVerify(CommandContext& context)
{
    if (const std::optional<int> usage = checkArguments(context))
        return *usage;
    // Verify writes nothing, so the folder stays empty.
    return runExtraction(context, ExtractionMode::VerifyOnly, {});
}

int runExtract(CommandContext& context)
{
    if (const std::optional<int> usage = checkArguments(context))
        return *usage;
    const std::optional<std::string> folder = context.args.value("to");
    const bool original = context.args.has("original");
    // One equality test rejects both cases: both options given, or neither given.
    if (folder.has_value() == original)
        return reportUsage(context, "extract needs either --to DIR or --original");
    if (folder && folder->empty())
        return reportUsage(context, "--to needs a folder");
    // With no --mode, the owner-only setting is used.
    const std::string permissions = context.args.value("mode").value_or(kOwnerOnlyMode);
    if (permissions != kOwnerOnlyMode && permissions != kUmaskMode)
        return reportUsage(context, "--mode takes owner or umask");
    return runExtraction(context, original ? ExtractionMode::OriginalLocation : ExtractionMode::ChosenLocation,
                         folder.value_or(std::string()),
                         permissions == kUmaskMode ? NewFileAccess::Umask : NewFileAccess::OwnerOnly);
}

std::vector<OptionSpec> withKeyOptions(std::vector<OptionSpec> options)
{
    // --escaped comes first, followed by the decryption key options, after any command-specific
    // options.
    options.push_back(EscapedOptionSpec());
    const std::vector<OptionSpec> keys = KeyOptionSpecs(decryptionKeys());
    options.insert(options.end(), keys.begin(), keys.end());
    return options;
}

} // namespace

void RegisterExtractCommands(CommandRegistry& registry)
{
    registry.add({{"verify"},
                  "ARCHIVE [ENTRY...]",
                  "decrypt and authenticate entries without writing anything",
                  withKeyOptions({}),
                  runVerify});
    registry.add({{"extract"},
                  "ARCHIVE [ENTRY...]",
                  "decrypt entries below a folder (--to) or to their stored paths (--original)",
                  withKeyOptions({{'o', "to", true, "DIR", "extract below DIR, each top-level item keeping its name"},
                                  {0, "original", false, "", "extract to the stored paths"},
                                  {0, "mode", true, "owner|umask",
                                   "permissions of the files and folders made: owner (the default: 0600 and 0700, "
                                   "for you alone) or umask (what your umask allows, as most programs give)"}}),
                  runExtract});
}

} // namespace zorv::cli
