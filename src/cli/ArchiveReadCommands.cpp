// The commands that read an archive without extracting from it: list, info, delete.

#include <array>
#include <cstdio>
#include <optional>
#include <ostream>

#include "archive/ArchiveDeletion.h"
#include "archive/ArchiveInformation.h"
#include "archive/ArchiveOpenFlow.h"
#include "archive/ArchiveReader.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "cipher/ZorvCipher.h"
#include "cli/Command.h"
#include "cli/CommandArchive.h"
#include "cli/CommandRegistry.h"
#include "cli/CommandSupport.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "interaction/PrintableText.h"
#include "interaction/SizeText.h"
#include "keys/SecureBuffer.h"
#include "list/EntryList.h"
#include "operations/OpenedArchive.h"

namespace zorv::cli {

namespace {

// Built once, on the first call, and shared by the option lists and the argument checks of all
// three commands, so both always see the same decryption key request.
const KeyRequest& decryptionKeys()
{
    static const KeyRequest request = KeyRequest::forDecryption();
    return request;
}

// The command's own options come first and the decryption key options follow them. The list is
// taken by value, so the result is a new list that can go straight into the registry entry.
std::vector<OptionSpec> withKeyOptions(std::vector<OptionSpec> options)
{
    const std::vector<OptionSpec> keys = KeyOptionSpecs(decryptionKeys());
    options.insert(options.end(), keys.begin(), keys.end());
    return options;
}

// The one ARCHIVE argument and usable key options; the usage status when not.
std::optional<int> checkArchiveArguments(CommandContext& context)
{
    // Zero ARCHIVE arguments is a usage error, and so is more than one. The key options are
    // checked only after the count is right.
    if (context.args.positionals().size() != 1)
        return reportUsage(context, "exactly one ARCHIVE is needed");
    if (const std::optional<std::string> problem = checkKeyOptions(context.args, decryptionKeys()))
        return reportUsage(context, *problem);
    return std::nullopt;
}

// Only folder kinds get 'D'; every other kind is listed as 'F'.
char kindLetter(int kind)
{
    return isFolderKind(kind) ? 'D' : 'F';
}

// Stored names may hold any bytes: those that are not UTF-8 and the control characters
// are written as \xHH first (see PrintableText.h), so the document is valid UTF-8 JSON
// and the name reads back for ENTRY arguments.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : EscapeStoredName(text, NonUtf8::Escape)) {
        const auto byte = static_cast<unsigned char>(c);
        // A quote or backslash gets a backslash in front of it. This also covers the backslash of
        // a \xHH that EscapeStoredName wrote, so "\x01" reads back from the JSON as the same four
        // characters.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A damaged archive still prints what could be read, but the exit status then reports errors
// instead of success.
int finishedStatus(const OpenedArchive& archive)
{
    return archive.damaged() ? kExitWithErrors : kExitSuccess;
}

int runList(CommandContext& context)
{
    if (const std::optional<int> usage = checkArchiveArguments(context))
        return *usage;
    OpenedArchive archive(context.app, context.interaction);
    if (const int status =
            openCommandArchive(context, archive, context.args.positionals()[0], ArchiveOpenMode::Decryption))
        return status;
    // --long changes only the tab-separated form. With --json every field is always written.
    const bool longForm = context.args.has("long");
    if (context.args.has("json")) {
        context.out << "{\"archive\": " << jsonString(archive.state().name) << ", \"entries\": [";
        // The first entry starts a new line and each later one starts with a comma and a new line.
        // This keeps the JSON free of trailing commas.
        bool first = true;
        for (const SelectionEntry* e = archive.list().head(); e != nullptr; e = e->next()) {
            context.out << (first ? "\n" : ",\n") << "  {\"kind\": \"" << kindLetter(e->kind())
                        << "\", \"level\": " << e->kind() << ", \"size\": " << e->size()
                        << ", \"sizeText\": " << jsonString(SizeText(e->size()))
                        << ", \"dataPosition\": " << e->dataPosition() << ", \"path\": " << jsonString(e->path())
                        << "}";
            first = false;
        }
        // An archive with no entries ends as "[]}". Otherwise the closing bracket goes on its own
        // line.
        context.out << (first ? "]}\n" : "\n]}\n");
        return finishedStatus(archive);
    }
    for (const SelectionEntry* e = archive.list().head(); e != nullptr; e = e->next()) {
        // One tab-separated line per entry in list order: the kind letter and size, then the size
        // text and data position with --long, then the escaped path.
        context.out << kindLetter(e->kind()) << '\t' << e->size() << '\t';
        if (longForm)
            context.out << SizeText(e->size()) << '\t' << e->dataPosition() << '\t';
        context.out << EscapeStoredName(e->path()) << '\n';
    }
    return finishedStatus(archive);
}

void printInformation(std::ostream& out, const ArchiveInformation& info)
{
    std::string volumes;
    // Volume names are joined with ", ", so two volumes read "a, b" and none leaves the field
    // empty.
    for (const std::string& volume : info.volumes)
        volumes += (volumes.empty() ? "" : ", ") + volume;
    out << info.nameLabel << ' ' << info.name << '\n'
        << info.typeLabel << ' ' << info.type << '\n'
        << info.countLabel << ' ' << info.count << '\n'
        << info.volumesLabel << ' ' << volumes << '\n'
        << info.totalSizeLabel << ' ' << info.totalSize << '\n'
        << info.maximumSizeLabel << ' ' << info.maximumSize << '\n'
        << info.compressionLabel << ' ' << info.compression << '\n'
        << info.commentLabel << ' ';
    // Later lines of the comment are indented, so that every line that starts at the
    // margin is one field; the comment comes from whoever made the archive, so its control
    // characters are escaped.
    for (const char c : EscapeForTerminal(info.comment)) {
        out << c;
        // Two spaces after each line break of the comment. Only field lines then start at the
        // margin.
        if (c == '\n')
            out << "  ";
    }
    out << '\n';
}

int runInfo(CommandContext& context)
{
    if (const std::optional<int> usage = checkArchiveArguments(context))
        return *usage;
    OpenedArchive archive(context.app, context.interaction);
    if (const int status =
            openCommandArchive(context, archive, context.args.positionals()[0], ArchiveOpenMode::Decryption))
        return status;
    printInformation(context.out, DescribeArchive(archive.state(), false));
    return finishedStatus(archive);
}

// Update mode is used because the volumes are removed rather than read.
int runDelete(CommandContext& context)
{
    if (const std::optional<int> usage = checkArchiveArguments(context))
        return *usage;
    OpenedArchive archive(context.app, context.interaction);
    if (const int status = openCommandArchive(context, archive, context.args.positionals()[0], ArchiveOpenMode::Update))
        return status;
    const ArchiveDeletionOutcome outcome =
        DeleteOpenArchive(archive.volumes(), context.interaction, archive.state(), archive.key(), [&] {
            context.out << kDeletionWarning << '\n';
            printInformation(context.out, DescribeArchive(archive.state(), false));
        });
    // Only a declined question gets an explanatory line. Any outcome other than Deleted, including
    // Declined, exits as failed.
    if (outcome == ArchiveDeletionOutcome::Declined)
        context.err << kToolName << ": nothing was deleted: a question was answered so (-y answers Yes)\n";
    return outcome == ArchiveDeletionOutcome::Deleted ? kExitSuccess : kExitFailed;
}

} // namespace

// Adds three commands (list, info and delete), each with the decryption key options after its own.
void RegisterArchiveReadCommands(CommandRegistry& registry)
{
    registry.add({{"list"},
                  "ARCHIVE",
                  "list the entries of an archive in archive order",
                  withKeyOptions({{0, "long", false, "", "add the size text and the data position"},
                                  {0, "json", false, "", "print one JSON document"}}),
                  runList});
    registry.add({{"info"},
                  "ARCHIVE",
                  "show the archive information: volumes, sizes, compression, comment",
                  withKeyOptions({}),
                  runInfo});
    registry.add({{"delete"}, "ARCHIVE", "delete every volume of an archive", withKeyOptions({}), runDelete});
}

} // namespace zorv::cli
