#pragma once

#include <string>
#include <vector>

#include "cli/Command.h"

namespace zorv::cli {

class CommandRegistry {
public:
    void add(Command command);

    // The command whose words start the argument list, and how many words it used.
    const Command* find(const std::vector<std::string>& args, std::size_t& wordsUsed) const;
    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
};

// Options every command accepts.
const std::vector<OptionSpec>& CommonOptions();

// Fills the registry with every command the tool offers.
void RegisterAllCommands(CommandRegistry& registry);

} // namespace zorv::cli
