/*
 * Runs one command line from start to finish and turns it into an exit status. The first word may
 * ask for the general help or the version. Otherwise the registry names the command from the
 * leading words, and a first word that only names a group lists that group's commands. The words
 * after the command are parsed against its own options followed by the common ones. A
 * TerminalPolicy is then built from those options and the terminal facts. Only after that are the
 * interaction, application context and key prompt set up, handed to the command as a
 * CommandContext, and wiped once it returns.
 */
#include "cli/CliMain.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "cli/CommandRegistry.h"
#include "cli/ExitStatus.h"
#include "cli/KeyPrompt.h"
#include "interaction/TerminalInteraction.h"
#include "operations/ApplicationContext.h"
#include "operations/OwnExecutableCheck.h"

namespace zorv::cli {

namespace {

// Used only in help and version text; usage errors and hints use program.name instead.
constexpr const char* kProgramName = "zorv-cli";

std::string commandName(const Command& command)
{
    std::string name;
    // Joins the words with single spaces, so {"text", "encrypt"} becomes "text encrypt".
    for (const std::string& word : command.words)
        name += (name.empty() ? "" : " ") + word;
    return name;
}

void printGeneralHelp(const CommandRegistry& registry, std::ostream& out)
{
    out << "Usage: " << kProgramName << " COMMAND [OPTIONS] [ARGUMENTS]\n"
        << "       " << kProgramName << " --help | --version\n\n"
        << "Encrypted, authenticated archives, file wiping, keys and text messages\n"
        << "of ZORV Data Security, from a terminal or a script.\n\n";
    if (!registry.commands().empty()) {
        out << "Commands:\n";
        // The widest command name sets the column where every summary starts, two spaces past it.
        std::size_t width = 0;
        for (const Command& command : registry.commands())
            width = std::max(width, commandName(command).size());
        for (const Command& command : registry.commands()) {
            const std::string name = commandName(command);
            out << "  " << name << std::string(width - name.size() + 2, ' ') << command.summary << "\n";
        }
        out << "\n";
    }
    out << "'" << kProgramName << " COMMAND --help' describes a command.\n"
        << "Exit status: 0 success, 1 finished with errors, 2 failed or aborted, 64 usage error.\n";
}

// The commands whose first word is group ("text", "key"); empty when group is no group.
std::vector<const Command*> commandsOfGroup(const CommandRegistry& registry, const std::string& group)
{
    std::vector<const Command*> members;
    for (const Command& command : registry.commands()) {
        // Only commands of two or more words belong to a group, so a one-word command with the
        // group's name is not a member.
        if (command.words.size() > 1 && command.words.front() == group)
            members.push_back(&command);
    }
    return members;
}

void printGroupHelp(const std::string& group, const std::vector<const Command*>& members, std::ostream& out)
{
    out << "Usage: " << kProgramName << " " << group << " COMMAND [OPTIONS] [ARGUMENTS]\n\nCommands:\n";
    std::size_t width = 0;
    for (const Command* command : members)
        width = std::max(width, commandName(*command).size());
    for (const Command* command : members) {
        const std::string name = commandName(*command);
        out << "  " << name << std::string(width - name.size() + 2, ' ') << command->summary << "\n";
    }
    out << "\n'" << kProgramName << " " << group << " COMMAND --help' describes a command.\n";
}

bool isHelpWord(const std::string& word)
{
    return word == "--help" || word == "-h";
}

std::vector<OptionSpec> optionsOf(const Command& command)
{
    // The command's own options come first. Since lookup takes the first match, an own option with
    // a common option's long name hides the common one.
    std::vector<OptionSpec> options = command.options;
    const std::vector<OptionSpec>& common = CommonOptions();
    options.insert(options.end(), common.begin(), common.end());
    return options;
}

void printCommandHelp(const Command& command, std::ostream& out)
{
    out << "Usage: " << kProgramName << " " << commandName(command) << " [OPTIONS]"
        << (command.arguments.empty() ? "" : " " + command.arguments) << "\n\n"
        << command.summary << "\n\nOptions:\n"
        << FormatOptionHelp(optionsOf(command));
}

// The help that a usage hint points to: the command's for the tool, the program's own for a
// program that offers its commands as options.
std::string helpHint(const CommandLineProgram& program, const std::string& command)
{
    // command carries its own leading space, as in " text encrypt", giving "Try 'zorv-cli text
    // encrypt --help'.".
    return "Try '" + program.name + (program.commandsInHints ? command : "") + " --help'.\n";
}

int usageError(std::ostream& err, const CommandLineProgram& program, const std::string& message,
               const std::string& command)
{
    err << program.name << ": " << message << "\n" << helpHint(program, command);
    return kExitUsage;
}

// The seal check of start-up, and the stub the program carries for self-decrypting archives.
void checkOwnExecutable(ApplicationContext& app, const CommandLineProgram& program)
{
    app.setStub(CheckOwnExecutable(app.port(), program.sealExpected));
}

std::optional<TerminalPolicy> policyFrom(const ParsedArgs& args, TerminalFacts terminal, std::string& error)
{
    TerminalPolicy policy;
    policy.quiet = args.has("quiet");
    policy.assumeYes = args.has("yes");
    // value() takes the last occurrence, so "--on-error skip --on-error break" means break.
    // Without the option, the default is break.
    const std::string onError = args.value("on-error").value_or("break");
    if (onError != "skip" && onError != "break") {
        error = "--on-error takes skip or break";
        return std::nullopt;
    }
    policy.skipOnError = onError == "skip";
    // Options decide before a prompt does; a person is asked only what no option settles.
    policy.interactive =
        terminal.inputIsTerminal && terminal.errorIsTerminal && !policy.assumeYes && !args.has("on-error");
    // Progress drawing depends on the error stream alone, whatever quiet or interactive say.
    policy.drawProgress = terminal.errorIsTerminal;
    return policy;
}

} // namespace

int RunCommandLine(const CommandRegistry& registry, const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err, TerminalFacts terminal, const CommandLineProgram& program)
{
    if (args.empty())
        return usageError(err, program, "no command given", "");
    // Help and version are recognised only as the first word; after a command they are read as
    // that command's options.
    if (isHelpWord(args[0])) {
        printGeneralHelp(registry, out);
        return kExitSuccess;
    }
    if (args[0] == "--version" || args[0] == "-V") {
        out << kProgramName << " (ZORV Data Security) " << ZORV_VERSION << "\n";
        return kExitSuccess;
    }

    std::size_t wordsUsed = 0;
    // find reports through wordsUsed how many leading words name the command, for example 2 for
    // "text encrypt".
    const Command* command = registry.find(args, wordsUsed);
    if (command == nullptr) {
        const std::vector<const Command*> members = commandsOfGroup(registry, args[0]);
        if (members.empty())
            return usageError(err, program, "unknown command '" + args[0] + "'", "");
        // A group named alone or with --help lists its commands; anything else after it is a mistake.
        if (args.size() > 1 && isHelpWord(args[1])) {
            printGroupHelp(args[0], members, out);
            return kExitSuccess;
        }
        printGroupHelp(args[0], members, err);
        // A group named alone ends with its list on the error stream and status 64, but no hint.
        // "text frob" also prints "unknown command 'text frob'" and points to "NAME text --help".
        return args.size() == 1
                   ? kExitUsage
                   : usageError(err, program, "unknown command '" + args[0] + " " + args[1] + "'", " " + args[0]);
    }
    const std::string hint = " " + commandName(*command);

    std::string error;
    // Only the words after the command's own words are parsed. The cast is needed because iterator
    // arithmetic takes a signed difference.
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(wordsUsed), args.end());
    const std::optional<ParsedArgs> parsed = ParseArgs(rest, optionsOf(*command), error);
    if (!parsed)
        return usageError(err, program, error, hint);
    // Help is checked before the policy is built, so a bad --on-error value does not stop --help
    // from printing.
    if (parsed->has("help")) {
        printCommandHelp(*command, out);
        return kExitSuccess;
    }
    const std::optional<TerminalPolicy> policy = policyFrom(*parsed, terminal, error);
    if (!policy)
        return usageError(err, program, error, hint);

    // The context below keeps references to interaction, app, policy and keyPrompt, all of which
    // live until this function returns.
    TerminalInteraction interaction(in, err, *policy);
    ApplicationContext app(interaction);
    app.setCarriedArchive(program.carriedArchive);
    checkOwnExecutable(app, program);
    std::unique_ptr<KeyPrompt> keyPrompt;
    if (terminal.keyPromptOnTerminal)
        keyPrompt = std::make_unique<TerminalKeyPrompt>();
    else
        keyPrompt = std::make_unique<StreamKeyPrompt>(in, err);
    CommandContext context{app, *parsed, in, out, err, interaction, app.cipher(), *policy, *keyPrompt, program.name};
    const int status = command->run(context);
    // Wiping follows every command, whatever status it returned, before that status is passed
    // back.
    app.wipeAll();
    // When a command returns 64, only the pointer to its help is written here, not a message.
    if (status == kExitUsage)
        err << helpHint(program, hint);
    return status;
}

} // namespace zorv::cli
