/*
 * Keeps the commands in the order they were added and picks the one whose words open the argument
 * list. CommonOptions builds its list once and returns the same list on every call.
 */
#include "cli/CommandRegistry.h"

namespace zorv::cli {

void CommandRegistry::add(Command command)
{
    m_commands.push_back(std::move(command));
}

const Command* CommandRegistry::find(const std::vector<std::string>& args, std::size_t& wordsUsed) const
{
    const Command* best = nullptr;
    wordsUsed = 0;
    for (const Command& command : m_commands) {
        // Skips any command no longer than the best match so far, so the longest match wins and
        // the first-added one wins a tie. Commands with no words never match. For {"key","join"},
        // a command "key" (1 word) would give way to "key join" (2 words).
        if (command.words.size() <= wordsUsed || command.words.size() > args.size())
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < command.words.size() && matches; ++i)
            matches = command.words[i] == args[i];
        if (matches) {
            best = &command;
            wordsUsed = command.words.size();
        }
    }
    return best;
}

const std::vector<OptionSpec>& CommonOptions()
{
    static const std::vector<OptionSpec> options = {
        {'h', "help", false, "", "show this help and exit"},
        {'q', "quiet", false, "", "print nothing but errors"},
        {'y', "yes", false, "", "answer Yes / OK / Ignore to confirmations"},
        {0, "on-error", true, "skip|break",
         "answer per-item failures by skipping the item or breaking (default break); entries already in an "
         "archive are never given up"},
    };
    return options;
}

} // namespace zorv::cli
