/*
 * Turns the stub's terminal arguments into a command line of the full tool and runs it against the
 * program's own file. RunStubCommandLine picks out exactly one action option and maps it to its
 * command word. It puts the archive path after that word and adds --key-prompt when no key option
 * appears. It then passes the remaining words, in their order, to cli::RunCommandLine with a
 * registry that readingCommands narrows to list, verify and extract.
 */
#include "stub/StubCommandLine.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <utility>

#include "cli/CommandGroups.h"
#include "cli/CommandRegistry.h"
#include "cli/ExitStatus.h"

namespace zorv::stub {

namespace {

// The stub's action options and the tool's commands they stand for.
constexpr std::array<std::pair<const char*, const char*>, 3> kActions = {
    {{"--list", "list"}, {"--verify", "verify"}, {"--extract", "extract"}}};

// Matches any word that picks a key source, joined forms such as --key-file=FILE and -kFILE
// included, so that the default prompt is then not added.
bool namesKeys(const std::string& word)
{
    return word == "-k" || word.starts_with("--key-file") || word.starts_with("--key-fd") || word == "-p" ||
           word == "--key-prompt" || word == "--no-key" || (word.size() > 2 && word[0] == '-' && word[1] == 'k');
}

// The reading commands only: the archive is the program's own file, which it cannot
// delete or rewrite while it runs.
cli::CommandRegistry readingCommands()
{
    // Registers the full groups, then copies out only the one-word commands whose word is a
    // command of kActions. Commands of more than one word are never offered.
    cli::CommandRegistry all;
    cli::RegisterArchiveReadCommands(all);
    cli::RegisterExtractCommands(all);
    cli::CommandRegistry offered;
    for (const cli::Command& command : all.commands()) {
        if (command.words.size() == 1 && std::any_of(kActions.begin(), kActions.end(), [&](const auto& action) {
                return command.words[0] == action.second;
            }))
            offered.add(command);
    }
    return offered;
}

// Prints the message and a pointer to --help, both under the started name, and returns the tool's
// usage status.
int usageError(std::ostream& err, const std::string& programName, const std::string& message)
{
    err << programName << ": " << message << "\nTry '" << programName << " --help'.\n";
    return cli::kExitUsage;
}

} // namespace

std::string StartedName(const char* argv0, const std::string& selfPath)
{
    // An empty argv[0] falls back to the last path component: "/home/u/arch.exe" gives "arch.exe".
    // For a path without '/', find_last_of returns npos, npos + 1 wraps to 0, and the whole path
    // is kept.
    if (argv0 != nullptr && *argv0 != '\0')
        return argv0;
    return selfPath.substr(selfPath.find_last_of('/') + 1);
}

void PrintStubHelp(std::ostream& out, const std::string& programName)
{
    out << "Usage: " << programName << " --list [OPTIONS]\n"
        << "       " << programName << " --verify [OPTIONS] [ENTRY...]\n"
        << "       " << programName << " --extract (--to DIR | --original) [OPTIONS] [ENTRY...]\n\n"
        << "A self-decrypting archive of ZORV Data Security. Started without arguments on a desktop it\n"
        << "opens its window; from a terminal it lists, verifies or extracts the archive it carries.\n\n"
        << "Options:\n"
        << "  -k, --key-file FILE   a key from a key file (repeatable)\n"
        << "      --key-fd N        key texts read from file descriptor N, one per line\n"
        << "  -p, --key-prompt      key texts asked on the terminal without echo (the default);\n"
        << "                        Enter alone at the first one is the constant key\n"
        << "      --no-key          the constant key, for an archive made without a key\n"
        << "  -o, --to DIR          extract below DIR\n"
        << "      --original        extract to the stored paths\n"
        << "      --mode owner|umask   permissions of the files and folders made: yours alone\n"
        << "                        (0600 and 0700, the default) or what your umask allows\n"
        << "      --escaped         ENTRY names are written as --list prints them (\\xHH for byte HH)\n"
        << "  -y, --yes             answer Yes to replacing files and to low-space warnings\n"
        << "      --on-error skip|break   what to do with a file that cannot be written (default break)\n"
        << "  -q, --quiet           print nothing but errors\n\n"
        << "Keys are never taken from the command line itself.\n"
        << "Exit status: 0 success, 1 finished with errors, 2 failed or aborted, 64 usage error.\n";
}

int RunStubCommandLine(const std::string& selfPath, const std::string& programName,
                       const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                       cli::TerminalFacts terminal)
{
    // Help is looked for among all the arguments before anything else, so "--list --help" prints
    // the help instead of listing.
    if (std::find(args.begin(), args.end(), "--help") != args.end() ||
        std::find(args.begin(), args.end(), "-h") != args.end()) {
        PrintStubHelp(out, programName);
        return cli::kExitSuccess;
    }
    std::string command;
    std::vector<std::string> rest;
    bool keysNamed = false;
    for (const std::string& word : args) {
        const auto action = std::find_if(kActions.begin(), kActions.end(),
                                         [&](const auto& candidate) { return word == candidate.first; });
        if (action == kActions.end()) {
            keysNamed = keysNamed || namesKeys(word);
            rest.push_back(word);
            continue;
        }
        // A second action option, even the same one given twice, is a usage error.
        if (!command.empty())
            return usageError(err, programName, "give one of --list, --verify and --extract");
        command = action->second;
    }
    if (command.empty())
        return usageError(err, programName, "give one of --list, --verify and --extract");
    // For example, "--extract -o out" with no key option becomes extract, selfPath, --key-prompt,
    // -o, out.
    std::vector<std::string> words{command, selfPath};
    if (!keysNamed)
        words.emplace_back("--key-prompt");
    words.insert(words.end(), rest.begin(), rest.end());
    cli::CommandLineProgram program;
    program.name = programName;
    program.commandsInHints = false;
    program.carriedArchive = selfPath;
    return cli::RunCommandLine(readingCommands(), words, in, out, err, terminal, program);
}

} // namespace zorv::stub
