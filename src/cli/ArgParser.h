#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorv::cli {

struct OptionSpec {
    char shortName = 0;   // 0 when the option has only a long name
    std::string longName; // without the leading "--"
    bool takesValue = false;
    std::string valueName; // shown in help, e.g. "FILE"
    std::string help;
};

// What the command line said: option values by long name (repeatable options keep every
// value in order, flags hold one empty string per occurrence) and the positional words.
class ParsedArgs {
public:
    bool has(const std::string& longName) const { return m_options.count(longName) != 0; }
    std::optional<std::string> value(const std::string& longName) const;
    std::vector<std::string> values(const std::string& longName) const;
    const std::vector<std::string>& positionals() const { return m_positionals; }

    void addOption(const std::string& longName, std::string value) { m_options[longName].push_back(std::move(value)); }
    void addPositional(std::string word) { m_positionals.push_back(std::move(word)); }

private:
    std::map<std::string, std::vector<std::string>> m_options;
    std::vector<std::string> m_positionals;
};

// Parses "-x", "-xVALUE", "-x VALUE", "--long", "--long=VALUE", "--long VALUE", grouped
// short flags ("-qy"), "--" ending the options and "-" as a positional (standard input or
// output). On a usage error returns nothing and puts the reason into error.
std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs,
                                    std::string& error);

// The option lines of a help text, aligned.
std::string FormatOptionHelp(const std::vector<OptionSpec>& specs);

} // namespace zorv::cli
