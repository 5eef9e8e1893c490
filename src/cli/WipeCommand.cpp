/*
 * Runs the wipe command by putting each PATH on the application's entry list the way the selection
 * window would, then calling the same wipe routine the Wipe button uses. targetFor turns one
 * argument into a folder location and a list line, resolving the folder part and classifying the
 * last part by its own status. runWipe checks every argument first, then adds the lines, wipes,
 * and calls ChainClear on the list after the wipe whatever its outcome. statusOf maps the wipe
 * outcome onto the tool's exit status.
 */
#include "cli/WipeCommand.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "cli/CommandRegistry.h"
#include "cli/CommandSupport.h"
#include "cli/ExitStatus.h"
#include "list/EntryList.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "operations/write/Wiping.h"
#include "wipe/WipeRounds.h"

namespace zorv::cli {

namespace {

namespace fs = std::filesystem;

// One PATH argument as the selection window would put it on the list.
struct WipeTarget {
    std::string location; // the folder holding it, absolute, links in it resolved, no trailing '/'
    AddLine line;
};

// The folder part is resolved the way the system resolves it; the last part is taken as it
// stands, so a symbolic link named on the command line is the link, not what it points to.
std::optional<WipeTarget> targetFor(const std::string& argument, std::string& problem)
{
    fs::path path(argument);
    // Trailing separators are stripped until a filename appears; "/" has no relative path, so the
    // loop never runs and its empty filename is refused below.
    while (path.has_relative_path() && !path.has_filename()) {
        path = path.parent_path(); // "dir/" names the folder "dir"
    }
    const std::string name = path.filename().string();
    // An empty name, "." or ".." does not name an entry inside a folder, so there would be no line
    // to add.
    if (name.empty() || name == "." || name == "..") {
        problem = "cannot wipe '" + argument + "': name a file or folder by its own name";
        return std::nullopt;
    }
    std::error_code error;
    // A bare name such as "notes.txt" has no parent path, so the current folder "." is resolved
    // instead; canonical fails when the folder does not exist.
    const fs::path folder = fs::canonical(path.has_parent_path() ? path.parent_path() : fs::path("."), error);
    if (error) {
        problem = "cannot wipe '" + argument + "': " + error.message();
        return std::nullopt;
    }
    WipeTarget target;
    target.location = folder.string();
    // Only the root keeps its slash (size 1); any other trailing '/' is dropped to match the
    // location form.
    if (target.location.size() > 1 && target.location.back() == '/') {
        target.location.pop_back();
    }
    target.line.name = name;
    const fs::path full = folder / name;
    // symlink_status looks at the entry itself, so a link is classified as a link and never
    // followed to its target.
    const fs::file_status status = fs::symlink_status(full, error);
    if (error) {
        problem = "cannot wipe '" + argument + "': " + error.message();
        return std::nullopt;
    }
    if (fs::is_symlink(status)) {
        target.line.size = 0; // only the link goes
    } else if (fs::is_directory(status)) {
        target.line.isFolder = true;
    } else if (fs::is_regular_file(status)) {
        // A failing file_size is reported like any other problem with this argument, before
        // anything is touched.
        const std::uintmax_t size = fs::file_size(full, error);
        if (error) {
            problem = "cannot wipe '" + argument + "': " + error.message();
            return std::nullopt;
        }
        target.line.size = static_cast<std::int64_t>(size);
    } else {
        problem = "cannot wipe '" + argument + "': not a file, folder or symbolic link";
        return std::nullopt;
    }
    return target;
}

// Finished is success. FinishedWithErrors is the errors status, unless Break ended the run, which
// counts as failed. Declined and every other outcome are failed too.
int statusOf(const WipeButtonResult& result)
{
    switch (result.outcome) {
    case WipeButtonOutcome::Finished:
        return kExitSuccess;
    case WipeButtonOutcome::FinishedWithErrors:
        return result.endedByBreak ? kExitFailed : kExitWithErrors;
    default:
        return kExitFailed;
    }
}

int runWipe(CommandContext& context)
{
    const std::vector<std::string>& paths = context.args.positionals();
    if (paths.empty()) {
        return reportUsage(context, "wipe needs at least one PATH");
    }
    // Without --rounds the default count applies. A value that ParseWipeRounds refuses is a usage
    // error.
    std::uint16_t rounds = kDefaultWipeRounds;
    if (const std::optional<std::string> text = context.args.value("rounds")) {
        const std::optional<std::uint16_t> parsed = ParseWipeRounds(*text);
        if (!parsed) {
            return reportUsage(context, "--rounds takes a number from 1 to 99");
        }
        rounds = *parsed;
    }

    // Every path is checked before anything is touched: a mistyped name must not leave a
    // wipe half done.
    std::vector<WipeTarget> targets;
    for (const std::string& argument : paths) {
        std::string problem;
        std::optional<WipeTarget> target = targetFor(argument, problem);
        // The first bad path ends the command with its problem; the paths after it are not
        // checked.
        if (!target) {
            return reportFailure(context, problem);
        }
        targets.push_back(std::move(*target));
    }

    EntryList& list = context.app.list();
    for (WipeTarget& target : targets) {
        // Each target is added from its own folder as a single line.
        const AddResult added = AddLines(list, context.interaction, target.location, {target.line});
        // Name and location are wiped as soon as AddLines returns, whether or not the add
        // completed.
        WipeString(target.line.name);
        WipeString(target.location);
        // An add that did not complete ends the command before anything is wiped.
        if (added.outcome != AddOutcome::Completed) {
            return kExitFailed;
        }
    }
    // The wipe runs over the application's list with the given rounds, asking the same
    // confirmation as the Wipe button.
    const WipeButtonResult result = WipeSelectedEntries(context.app, context.interaction, rounds);
    list.ChainClear();
    // Declined means the confirmation got no Yes. The message tells the user that nothing
    // happened, since the exit status alone would only say failed.
    if (result.outcome == WipeButtonOutcome::Declined) {
        context.err << kToolName << ": nothing was wiped: the confirmation was not answered Yes (-y answers Yes)\n";
    }
    return statusOf(result);
}

} // namespace

// The only option is --rounds; it takes a value, shown as N in the help.
void RegisterWipeCommand(CommandRegistry& registry)
{
    Command command;
    command.words = {"wipe"};
    command.arguments = "PATH...";
    command.summary = "overwrite, rename and delete files and folders beyond recovery";
    command.options = {
        {'r', "rounds", true, "N", "overwrite and rename each item N times, 1 to 99 (default 1)"},
    };
    command.run = runWipe;
    registry.add(std::move(command));
}

} // namespace zorv::cli
