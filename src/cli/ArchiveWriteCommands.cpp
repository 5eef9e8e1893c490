// The commands that write archives: create (a new archive from files and folders) and
// update (add, overwrite and remove entries of an archive, or convert it).

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveOpenFlow.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveWriteQuestions.h"
#include "archive/write/ArchiveWriter.h"
#include "cipher/ZorvCipher.h"
#include "cli/Command.h"
#include "cli/CommandArchive.h"
#include "cli/CommandIo.h"
#include "cli/CommandPorts.h"
#include "cli/CommandRegistry.h"
#include "cli/CommandSupport.h"
#include "cli/EntryArguments.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "interaction/PrintableText.h"
#include "interaction/TerminalInteraction.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "keys/SecureBuffer.h"
#include "list/EntryList.h"
#include "list/LeftOutItems.h"
#include "list/SelectionAdd.h"
#include "list/SelectionRules.h"
#include "operations/ApplicationContext.h"
#include "operations/OpenedArchive.h"
#include "operations/StubLocation.h"
#include "operations/StubSeal.h"
#include "operations/write/ArchiveWriting.h"
#include "operations/write/FreshVector.h"
#include "operations/write/SaveArchiveChecks.h"
#include "platform/FileSystem.h"
#include "wipe/WipeRounds.h"

namespace zorv::cli {

namespace {

namespace fs = std::filesystem;

// The warning a key request for encryption carries for the case where no key is given.
std::string noKeyForFilesWarning()
{
    return "No key was input - files will be encrypted with a constant key. ENCRYPTING WITH A CONSTANT KEY GIVES NO "
           "CRYPTOGRAPHIC SECURITY. It can however be useful e.g. if you only compress files (anybody using " +
           std::string(keytext::kProgramName) + " will be able to decrypt archive without inputting key)";
}

// The questions the command line itself has answered: the update and wipe confirmations
// (the command and --wipe-after are the user's decision), the deletion of the archive from
// before an update (unless --keep-old, or the update met errors) and the free-space
// warnings (-y goes on where the archive fits, --ignore-free-space everywhere). Content
// already in an archive is never given up by an automatic answer: only --accept-entry-loss
// (or a person at the prompt) accepts the loss of an entry that cannot be copied.
// Everything else goes through the policy.
//
// A run that a question stops ends with one line that says nothing was written and why.
class ArchiveWriteInteraction : public TerminalInteraction {
public:
    // The settled answers that depend on command-line flags, set once when the port is built.
    struct Choices {
        bool keepOld = false;
        bool acceptEntryLoss = false;
        bool ignoreFreeSpace = false;
    };

    ArchiveWriteInteraction(CommandContext& context, Choices choices)
        : TerminalInteraction(context.in, context.err, context.policy), m_errors(context.err), m_policy(context.policy),
          m_choices(choices)
    {
    }

    // The last line of a run that a question stopped: what was not done, and why.
    void reportNothingWritten(bool update) const
    {
        // When no answer recorded a stop reason, the line falls back to the general wording.
        m_errors << kToolName
                 << (update ? ": the archive was not changed: "
                            : ": nothing was encrypted and no archive was created: ")
                 << (m_stopReason.empty() ? std::string("a question was answered so") : m_stopReason) << "\n";
    }

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override
    {
        // The two "nothing written" notices are not shown as boxes. They become the one closing
        // line, with its wording chosen by which of the two texts arrived.
        if (buttons == kButtonOk && (text == NothingWrittenText(false) || text == NothingWrittenText(true))) {
            reportNothingWritten(text == NothingWrittenText(true));
            return kButtonOk;
        }
        // Errors are noted before any answer is settled. A later "old archive saved" question then
        // sees them and keeps the old archive.
        if (kind == MessageKind::Error || text.find(" proceeded with errors ") != std::string::npos)
            m_sawErrors = true;
        const int settled = settledAnswer(text, buttons);
        // A settled answer is echoed through printAnsweredMessage instead of asking. Only a
        // question really put to the terminal can lead to the stale-temporary hint.
        const int answer = settled != 0 ? settled : TerminalInteraction::presentMessageBox(text, buttons, kind);
        if (settled != 0)
            printAnsweredMessage(m_errors, m_policy.quiet, text, buttons, kind, settled);
        else
            noteStaleTemporary(text, answer);
        noteStop(text, buttons, answer);
        return answer;
    }

private:
    // These fragments are matched against the exact texts of the writer's questions. A change of
    // wording there makes the matches below miss silently.
    static constexpr const char* kLoseEntry = " Do you accept to lose this file?";
    static constexpr const char* kOldArchiveSaved = "Archive from BEFORE update was saved as ";
    static constexpr const char* kTemporaryInTheWay = ". Replace the existing archive?";
    // The button set tells the free-space warning apart from its follow-up confirmation, which
    // share no text prefix.
    static constexpr int kSpaceWarning = kButtonOk | kButtonBreak | kButtonIgnore;
    static constexpr int kSpaceConfirmation = kButtonCancel | kButtonBreak | kButtonIgnore;
    static constexpr const char* kLittleSpace = "Little free space on drive ";
    static constexpr const char* kNotEnoughSpace = "Not enough free space on drive ";
    static constexpr const char* kSpaceConfirmed = "You chose to continue even though ";

    // True for the first "not enough space" warning and for the confirmation asked after it, so
    // one flag answers both.
    static bool isNotEnoughSpace(const std::string& text, int buttons)
    {
        return (buttons == kSpaceWarning && text.starts_with(kNotEnoughSpace)) ||
               (buttons == kSpaceConfirmation && text.starts_with(kSpaceConfirmed) &&
                text.find(" free disk space") != std::string::npos);
    }

    // Remembers why the run would stop here, should this answer stop it.
    void noteStop(const std::string& text, int buttons, int answer)
    {
        // Answers that let the run go on record nothing, and an OK-only box cannot stop it. A
        // later stop overwrites an earlier reason.
        if (buttons == kButtonOk || answer == kButtonYes || answer == kButtonYesToAll || answer == kButtonIgnore ||
            answer == kButtonRetry || answer == kButtonContinue)
            return;
        const std::string given = std::string(ButtonCaption(static_cast<Button>(answer)));
        if (isNotEnoughSpace(text, buttons))
            m_stopReason =
                "not enough free space on the archive's drive (answered " + given + "; --ignore-free-space goes on)";
        else if (buttons == kSpaceWarning && text.starts_with(kLittleSpace))
            m_stopReason = "little free space on the archive's drive (answered " + given + "; -y goes on)";
        else if (buttons == kSpaceWarning &&
                 text.find(" cannot be created because file system on this drive is ") != std::string::npos)
            m_stopReason = "the file system of the archive's drive cannot hold a file that large (answered " + given +
                           "; a smaller --volume-size goes on)";
        else if (text.ends_with(kTemporaryInTheWay))
            m_stopReason = "the temporary archive of a write that did not finish is in the way (answered " + given +
                           "; -y replaces it)";
        else if (text.ends_with(" already exists. Replace it with new archive?"))
            m_stopReason = "the archive exists (answered " + given + "; -y replaces it)";
        else
            m_stopReason = "a question was answered " + given;
    }

    int settledAnswer(const std::string& text, int buttons) const
    {
        constexpr int kYesNoCancel = kButtonYes | kButtonNo | kButtonCancel;
        // Confirmations of the command itself and of the wipe are settled as Yes, because the
        // command and --wipe-after already chose them.
        if (buttons == kYesNoCancel && (text.starts_with("You chose to ") || text.starts_with("Are you sure to wipe ")))
            return kButtonYes;
        // --ignore-free-space goes past both the "not enough" and the "little" space questions. -y
        // goes past only the "little" one.
        if (m_choices.ignoreFreeSpace && isNotEnoughSpace(text, buttons))
            return kButtonIgnore;
        if ((m_choices.ignoreFreeSpace || m_policy.assumeYes) && buttons == kSpaceWarning &&
            text.starts_with(kLittleSpace))
            return kButtonIgnore;
        if (buttons == (kButtonYes | kButtonNo | kButtonBreak) && text.ends_with(" will be WIPED. Continue?"))
            return kButtonYes;
        // An old archive is kept whenever the update met errors: it may hold what the new one lacks.
        if (text.starts_with(kOldArchiveSaved))
            return m_choices.keepOld || m_sawErrors ? kButtonCancel : kButtonOk;
        // Entry loss is accepted only by --accept-entry-loss, with Yes to all where the box offers
        // it. Otherwise an interactive run asks a person (0), and a non-interactive run breaks
        // off.
        if (text.ends_with(kLoseEntry)) {
            if (m_choices.acceptEntryLoss)
                return (buttons & kButtonYesToAll) != 0 ? kButtonYesToAll : kButtonYes;
            return m_policy.interactive ? 0 : kButtonBreak;
        }
        // 0 means "not settled": the question goes to the terminal and policy.
        return 0;
    }

    // An update that was killed leaves its temporary archive behind; say how to go on.
    void noteStaleTemporary(const std::string& text, int answer) const
    {
        constexpr std::string_view kArchive = "Archive ";
        // Only for a temporary-archive question that was not answered Yes and that starts with
        // "Archive ".
        if (answer == kButtonYes || !text.ends_with(kTemporaryInTheWay) || !text.starts_with(kArchive))
            return;
        const std::size_t end = text.find(" already exists. Creating temporary encrypted archive ");
        if (end == std::string::npos)
            return;
        // The name is the text between "Archive " and " already exists...". For example, "Archive
        // X already exists. Creating temporary encrypted archive ..." yields X.
        m_errors << kToolName << ": " << EscapeForTerminal(text.substr(kArchive.size(), end - kArchive.size()))
                 << " is left from a write that did not finish: remove it, or run the command again with -y to "
                    "replace it\n";
    }

    std::ostream& m_errors;
    const TerminalPolicy& m_policy;
    Choices m_choices;
    // Stays set for the rest of the run once an error message has gone by.
    bool m_sawErrors = false;
    std::string m_stopReason;
};

std::string absoluteName(const std::string& name)
{
    std::error_code error;
    const fs::path path = fs::absolute(name, error);
    // If the name cannot be made absolute, it is used as given. Otherwise "." and ".." parts are
    // folded away, so "/data/x/./y/../z.dat" becomes "/data/x/z.dat".
    return error ? name : path.lexically_normal().string();
}

// SIZE: bytes, or a number (decimals allowed) with KB, MB or GB (1,000 each), or "none".
std::optional<std::int64_t> parseVolumeSize(std::string text)
{
    if (text == "none")
        return kNoVolumeLimit;
    long long unit = 1;
    const std::pair<const char*, long long> units[] = {{"KB", 1'000}, {"MB", 1'000'000}, {"GB", 1'000'000'000}};
    for (const auto& [suffix, factor] : units) {
        // The suffix is stripped only when a number is left in front of it, so "KB" alone stays as
        // it is and later fails to parse.
        if (text.size() > 2 && text.ends_with(suffix)) {
            text.resize(text.size() - 2);
            unit = factor;
        }
    }
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // A decimal point needs a unit, at least one and at most nine digits after it, and digits
    // before it. "1.5" and "1.MB" are rejected.
    if (whole.empty() || (point != std::string::npos && (unit == 1 || fraction.empty() || fraction.size() > 9)))
        return std::nullopt;
    // Bounding the whole part by kNoVolumeLimit / unit keeps number * unit within the limit.
    const std::optional<long long> number = parseNumber(whole, 0, kNoVolumeLimit / unit);
    const std::optional<long long> part =
        fraction.empty() ? std::optional<long long>(0) : parseNumber(fraction, 0, 999'999'999);
    if (!number || !part)
        return std::nullopt;
    long long scale = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i)
        scale *= 10;
    // The fraction is scaled by the unit and rounded to the nearest byte. For "1.5MB": 1,000,000 +
    // (5 × 1,000,000 + 5) / 10 = 1,500,000. "0.0001KB" rounds to 0 and is rejected below.
    const long long bytes = *number * unit + (*part * unit + scale / 2) / scale;
    if (bytes < 1)
        return std::nullopt;
    return bytes;
}

// Archivers say what they pass over in a folder; it does not make the run fail.
void noteLeftOutItems(CommandContext& context, const std::string& folder)
{
    if (context.policy.quiet)
        return;
    // Each left-out item gets one line on the error stream.
    FindLeftOutItems(folder, [&context](const std::string& path, EntryKind kind) {
        context.err << kToolName << ": left out " << EscapeStoredName(path) << ": " << LeftOutReason(kind) << "\n";
    });
}

// A PATH argument as the selection window puts it on the list: its folder, resolved, and
// its own name.
int addPath(CommandContext& context, Interaction& port, EntryList& list, const std::string& argument)
{
    fs::path path(argument);
    // Trailing separators are dropped first, so "dir/" is treated as "dir". The loop stops at a
    // bare root, which has no relative part.
    while (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();
    const std::string name = path.filename().string();
    std::error_code error;
    // Only the containing folder is resolved. The named item keeps the name it was given, even
    // when that name is a link.
    const fs::path folder = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), error);
    const fs::path full = folder / name;
    // ".", ".." and a bare root leave no usable name and are refused, as is a folder that cannot
    // be resolved or a path that does not exist.
    if (name.empty() || name == "." || name == ".." || error || !fs::exists(full, error))
        return reportFailure(context, "cannot add '" + argument + "': no such file or folder");
    AddLine line;
    line.name = name;
    line.isFolder = fs::is_directory(full, error);
    if (!line.isFolder) {
        // Anything that is neither a folder nor a regular file, such as a device or socket, is
        // refused.
        if (!fs::is_regular_file(full, error))
            return reportFailure(context, "cannot add '" + argument + "': not a file or folder");
        line.size = static_cast<std::int64_t>(fs::file_size(full, error));
    }
    std::string location = folder.string();
    // A trailing separator is removed from the location unless the location is a single character.
    if (location.size() > 1 && location.back() == '/')
        location.pop_back();
    // A folder's left-out items are reported before it is added. The report does not affect the
    // result.
    if (line.isFolder)
        noteLeftOutItems(context, full.string());
    // The path goes in as one line, exactly as the selection window adds it. Any outcome other
    // than Completed makes the command fail.
    const AddResult added = AddLines(list, port, location, {line});
    return added.outcome == AddOutcome::Completed ? kExitSuccess : kExitFailed;
}

struct CommonWriteOptions {
    bool wipe = false;
    // Used only when wipe is set. --wipe-after replaces it with the parsed count.
    std::uint16_t rounds = 1;
    std::string stub;
};

// Returns a usage status only for a bad --wipe-after. --stub is taken as given and checked later,
// by findStub.
std::optional<int> readCommonOptions(CommandContext& context, CommonWriteOptions& options)
{
    if (const std::optional<std::string> rounds = context.args.value("wipe-after")) {
        const std::optional<std::uint16_t> parsed = ParseWipeRounds(*rounds);
        if (!parsed)
            return reportUsage(context, "--wipe-after takes a number of rounds from 1 to 99");
        options.wipe = true;
        options.rounds = *parsed;
    }
    if (const std::optional<std::string> stub = context.args.value("stub"))
        options.stub = *stub;
    return std::nullopt;
}

// A self-decrypting archive begins with the decrypting stub: from --stub, $ZORV_STUB or
// the program's own. It is read into bytes and its seal checked before anything is written:
// a damaged stub is never copied.
std::optional<int> findStub(CommandContext& context, const CommonWriteOptions& options,
                            std::vector<std::uint8_t>& bytes, std::optional<StubSource>& stub)
{
    // An explicit --stub is passed along with the application's own stub, and LocateStub picks
    // between them.
    const std::optional<StubSource> found = LocateStub(options.stub, context.app.stub());
    if (!found)
        return reportFailure(context, std::string("a self-decrypting archive needs the decrypting stub (") +
                                          std::to_string(kStubLength) + " bytes): name it with --stub FILE or " +
                                          kStubFileVariable);
    const StubLoad loaded = LoadCheckedStub(*found, bytes);
    if (loaded != StubLoad::Intact)
        return reportFailure(context, StubProblemText(loaded, found->executablePath));
    // The StubSource handed on carries the bytes that passed the seal check.
    stub = StubSource{found->executablePath, 0, bytes};
    return std::nullopt;
}

// A save-archive check that failed: the message as a usage error, or as a failure when the
// name stands for a folder.
int reportSaveProblem(CommandContext& context, const SaveArchiveProblem& problem)
{
    // Only a name that stands for a folder is a plain failure. Every other save check is a usage
    // error.
    if (problem.check == SaveArchiveCheck::NotAFolder)
        return reportFailure(context, problem.message);
    return reportUsage(context, problem.message);
}

int statusOf(const ArchiveWriteResult& result, int keyStatus)
{
    // Stops before writing: NoKeys keeps the key reader's own status, and a declined question or a
    // failed random source is a failure.
    switch (result.stop) {
    case ArchiveWriteStop::NoKeys:
        return keyStatus;
    case ArchiveWriteStop::Declined:
    case ArchiveWriteStop::NoFreshVector:
        return kExitFailed;
    case ArchiveWriteStop::Written:
        break;
    }
    const ArchiveWriteOutcome& outcome = result.outcome;
    switch (outcome.end) {
    case ArchiveWriteEnd::Finished:
        // A finished write succeeds only if no wipe was asked for or the wipe completed. A wipe
        // that fell short gives "with errors".
        return outcome.wipe == ArchiveWipeEnd::NotChosen || outcome.wipe == ArchiveWipeEnd::Done ? kExitSuccess
                                                                                                 : kExitWithErrors;
    case ArchiveWriteEnd::FinishedWithErrors:
        return kExitWithErrors;
    default:
        return kExitFailed;
    }
}

int reportNoFreshVector(CommandContext& context)
{
    return reportFailure(context, "the system's random source failed; nothing was encrypted");
}

int runCreate(CommandContext& context)
{
    // Everything given on the command line is checked before any file is touched. The order is:
    // paths, keys, size, comment, wipe, save name, stub. Then the paths are added, the replacement
    // is confirmed, and only then are keys read.
    const std::vector<std::string>& words = context.args.positionals();
    if (words.size() < 2)
        return reportUsage(context, "create needs an ARCHIVE and at least one PATH");
    const KeyRequest keyRequest = KeyRequest::forEncryption(noKeyForFilesWarning());
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, keyRequest))
        return reportUsage(context, *problem);
    ArchiveWriteRequest request;
    // The name is made absolute so the save checks, the questions and the writer all see the same
    // full path.
    request.archiveName = absoluteName(words[0]);
    request.selfDecrypting = IsSelfDecryptingName(request.archiveName);
    request.compress = context.args.has("compress");
    if (const std::optional<std::string> size = context.args.value("volume-size")) {
        const std::optional<std::int64_t> parsed = parseVolumeSize(*size);
        if (!parsed)
            return reportUsage(context, "--volume-size takes bytes, a number with KB, MB or GB, or none");
        request.volumeSize = *parsed;
    }
    const std::optional<std::string> comment = context.args.value("comment");
    const std::optional<std::string> commentFile = context.args.value("comment-file");
    if (comment && commentFile)
        return reportUsage(context, "give either --comment or --comment-file");
    if (comment)
        request.comment = *comment;
    if (commentFile) {
        if (!readWholeInput(context, commentFile, request.comment))
            return kExitFailed;
    }
    CommonWriteOptions options;
    if (const std::optional<int> usage = readCommonOptions(context, options))
        return *usage;
    request.wipe = options.wipe;
    request.wipeRounds = options.rounds;
    // There is no previous archive name here; update passes the name it opened.
    const SaveArchiveChoice choice{request.archiveName, request.volumeSize, request.selfDecrypting, {}};
    if (const std::optional<SaveArchiveProblem> problem = CheckSaveArchiveChoice(choice))
        return reportSaveProblem(context, *problem);

    // A new archive has no old one to keep and no entries to lose, so only --ignore-free-space
    // matters.
    ArchiveWriteInteraction port(context, {false, false, context.args.has("ignore-free-space")});
    std::vector<std::uint8_t> stubBytes;
    std::optional<StubSource> stub;
    if (request.selfDecrypting) {
        if (const std::optional<int> failed = findStub(context, options, stubBytes, stub))
            return *failed;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Paths are added in argument order. The first one that fails ends the run before anything
        // is written.
        if (const int status = addPath(context, port, context.app.list(), words[i]))
            return status;
    }
    // The replacement question comes before the key is read, so a refusal never asks for a key.
    if (!ConfirmReplacingArchive(port, choice)) {
        port.reportNothingWritten(false);
        return kExitFailed;
    }
    int keyStatus = kExitSuccess;
    // The key is read only when CreateArchive calls for it. The status is kept so a NoKeys stop
    // reports the key reader's own exit status.
    const ArchiveKeySource keys = [&](std::span<std::uint8_t, kArchiveKeySize> key) {
        keyStatus = readCommandKey(context, keyRequest, key);
        return keyStatus == kExitSuccess;
    };
    const ArchiveWriteResult result = CreateArchive(context.app, port, request, stub, keys);
    // The comment may be sensitive and is wiped once the write is over, whatever its result.
    WipeString(request.comment);
    if (result.stop == ArchiveWriteStop::NoFreshVector)
        return reportNoFreshVector(context);
    return statusOf(result, keyStatus);
}

std::string withExtension(const std::string& name, const char* extension)
{
    // The last extension is replaced: "a.dat" with ".exe" gives "a.exe".
    fs::path path(name);
    path.replace_extension(extension);
    return path.string();
}

int runUpdate(CommandContext& context)
{
    const std::vector<std::string>& words = context.args.positionals();
    // An empty ARCHIVE word is refused as well as a wrong count.
    if (words.size() != 1 || words[0].empty())
        return reportUsage(context, "update needs exactly one ARCHIVE");
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, KeyRequest::forDecryption()))
        return reportUsage(context, *problem);
    if (context.args.has("sfx") && context.args.has("no-sfx"))
        return reportUsage(context, "give either --sfx or --no-sfx");
    CommonWriteOptions options;
    if (const std::optional<int> usage = readCommonOptions(context, options))
        return *usage;

    OpenedArchive archive(context.app, context.interaction);
    if (const int status = openCommandArchive(context, archive, absoluteName(words[0]), ArchiveOpenMode::Update))
        return status;
    OpenArchiveState& state = archive.state();
    // Writing under another name makes a new archive beside the old one, which stays.
    ArchiveWriteInteraction port(context,
                                 {context.args.has("keep-old") || context.args.has("to"),
                                  context.args.has("accept-entry-loss"), context.args.has("ignore-free-space")});
    EntryList& list = archive.list();

    std::vector<std::string> removed;
    std::vector<std::string> overwritten;
    // Both --remove and --overwrite are resolved against the list before either rule is applied. A
    // refusal returns before the list changes.
    for (const auto& [option, into] : {std::pair{"remove", &removed}, std::pair{"overwrite", &overwritten}}) {
        if (const std::optional<int> refused = resolveEntryArguments(context, list, context.args.values(option), *into))
            return *refused;
    }
    ApplyLineRule(list, LineRule::Disqualify, removed);
    ApplyLineRule(list, LineRule::Overwrite, overwritten);
    // Added paths come after the rules, so they are not affected by --remove or --overwrite.
    for (const std::string& path : context.args.values("add")) {
        if (const int status = addPath(context, port, list, path))
            return status;
    }

    ArchiveWriteRequest request;
    request.archiveName = state.name;
    request.selfDecrypting = state.selfDecrypting;
    // Switching the kind renames by extension: "backup.dat" with --sfx becomes "backup.exe".
    // Giving the kind the archive already has keeps the name, and --to below overrides both.
    if (context.args.has("sfx") || context.args.has("no-sfx")) {
        request.selfDecrypting = context.args.has("sfx");
        if (request.selfDecrypting != state.selfDecrypting)
            request.archiveName = withExtension(state.name, request.selfDecrypting ? ".exe" : ".dat");
    }
    if (const std::optional<std::string> target = context.args.value("to"))
        request.archiveName = absoluteName(*target);
    // The volume size and the comment are carried over from the opened archive.
    request.volumeSize = state.volumeSize;
    const SaveArchiveChoice choice{request.archiveName, request.volumeSize, request.selfDecrypting, state.name};
    if (const std::optional<SaveArchiveProblem> problem = CheckSaveArchiveChoice(choice))
        return reportSaveProblem(context, *problem);
    request.comment = state.comment;
    request.wipe = options.wipe;
    request.wipeRounds = options.rounds;
    std::vector<std::uint8_t> stubBytes;
    std::optional<StubSource> stub;
    if (request.selfDecrypting) {
        if (const std::optional<int> failed = findStub(context, options, stubBytes, stub))
            return *failed;
    }
    if (!ConfirmReplacingArchive(port, choice)) {
        port.reportNothingWritten(true);
        return kExitFailed;
    }
    const ArchiveWriteResult result = UpdateArchive(context.app, port, archive, request, stub);
    WipeString(request.comment);
    if (result.stop == ArchiveWriteStop::NoFreshVector)
        return reportNoFreshVector(context);
    const ArchiveWriteOutcome& outcome = result.outcome;
    // After a completed write, the user is told when the old archive was kept and under what name.
    if (result.stop == ArchiveWriteStop::Written && !outcome.oldArchiveDeleted && !outcome.oldArchiveName.empty())
        context.err << kToolName << ": the archive from before the update is kept as "
                    << EscapeStoredName(outcome.oldArchiveName) << "\n";
    // Update installs no key callback of its own, so kExitSuccess is passed as the key status.
    return statusOf(result, kExitSuccess);
}

std::vector<OptionSpec> withKeys(std::vector<OptionSpec> options, const KeyRequest& keys)
{
    const std::vector<OptionSpec> keyOptions = KeyOptionSpecs(keys);
    options.insert(options.end(), keyOptions.begin(), keyOptions.end());
    return options;
}

// Options shared by create and update.
const OptionSpec kWipeAfter{0, "wipe-after", true, "ROUNDS",
                            "wipe the files that were encrypted correctly, in ROUNDS rounds (1 to 99)"};
const OptionSpec kIgnoreFreeSpace{0, "ignore-free-space", false, "",
                                  "go on when the drive reports too little free space for the archive (-y goes on "
                                  "only where it fits)"};
const OptionSpec kStub{0, "stub", true, "FILE",
                       "the decrypting stub put in front of a self-decrypting (.exe) archive; default: $ZORV_STUB"};

} // namespace

void RegisterArchiveWriteCommands(CommandRegistry& registry)
{
    // The option list is built with a key request that has no warning text. runCreate checks and
    // reads keys with its own request, which carries the constant-key warning.
    registry.add({{"create"},
                  "ARCHIVE PATH...",
                  "encrypt folders and files into a new archive (.exe: self-decrypting)",
                  withKeys({{'c', "compress", false, "", "compress the files with zlib before encrypting them"},
                            {'v', "volume-size", true, "SIZE",
                             "split into volumes of at most SIZE bytes (KB, MB, GB of 1,000; default none)"},
                            {0, "comment", true, "TEXT", "store TEXT as the archive's comment"},
                            {0, "comment-file", true, "FILE", "store the content of FILE as the comment"},
                            kWipeAfter,
                            kIgnoreFreeSpace,
                            kStub},
                           KeyRequest::forEncryption({})),
                  runCreate});
    registry.add(
        {{"update"},
         "ARCHIVE",
         "add, overwrite and remove entries; the archive is written anew and verified",
         withKeys({{0, "add", true, "PATH", "add a file or folder (repeatable)"},
                   {0, "overwrite", true, "ENTRY", "encrypt the entry again from its stored path (repeatable)"},
                   {0, "remove", true, "ENTRY", "leave the entry out (repeatable)"},
                   EscapedOptionSpec(),
                   {0, "to", true, "NEW_NAME", "write the updated archive under another name"},
                   {0, "sfx", false, "", "make it self-decrypting (.exe)"},
                   {0, "no-sfx", false, "", "make it a standard archive (.dat)"},
                   {0, "keep-old", false, "",
                    "keep the archive from before the update (as ~NAME); always kept with --to or after errors"},
                   {0, "accept-entry-loss", false, "",
                    "leave out entries of the archive that cannot be copied (the old archive is kept); without it such "
                    "a failure ends the update"},
                   kWipeAfter,
                   kIgnoreFreeSpace,
                   kStub},
                  KeyRequest::forDecryption()),
         runUpdate});
}

} // namespace zorv::cli
