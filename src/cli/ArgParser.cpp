/*
 * Turns a command line's words into a ParsedArgs by matching them against a list of OptionSpec
 * entries, and formats the same entries as aligned help lines. ParseArgs walks the words once,
 * left to right. It looks each option up by its long or short name and stores the value under the
 * long name. So ParsedArgs::value and values need only the long name, whichever spelling was
 * typed. The first usage error stops the walk and makes ParseArgs return nothing.
 */
#include "cli/ArgParser.h"

#include <algorithm>

namespace zorv::cli {

// Gives the last value given, so "--out a --out b" yields "b". A flag yields an empty string
// rather than nothing, so has() is the test for flags.
std::optional<std::string> ParsedArgs::value(const std::string& longName) const
{
    const auto found = m_options.find(longName);
    if (found == m_options.end() || found->second.empty())
        return std::nullopt;
    return found->second.back();
}

// Returns a copy of every value in command-line order, or an empty list for an option that was
// never given.
std::vector<std::string> ParsedArgs::values(const std::string& longName) const
{
    const auto found = m_options.find(longName);
    return found == m_options.end() ? std::vector<std::string>{} : found->second;
}

namespace {

// Linear search in which the first spec with the name wins, so an earlier entry hides a later one
// with the same name (findShort below works the same way).
const OptionSpec* findLong(const std::vector<OptionSpec>& specs, const std::string& name)
{
    const auto found =
        std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.longName == name; });
    return found == specs.end() ? nullptr : &*found;
}

const OptionSpec* findShort(const std::vector<OptionSpec>& specs, char name)
{
    const auto found =
        std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.shortName == name; });
    return found == specs.end() ? nullptr : &*found;
}

} // namespace

std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs,
                                    std::string& error)
{
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // After "--", a lone "-", a one-character word or any word not starting with '-' is
        // positional. "--" itself has two characters, so it falls through to the next test.
        if (optionsEnded || word == "-" || word.size() < 2 || word[0] != '-') {
            parsed.addPositional(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (word[1] == '-') {
            const std::size_t equals = word.find('=');
            // The name runs from after "--" up to the first '='. So "--out=a=b" gives name "out"
            // and value "a=b", while "--=x" gives an empty name and fails as unknown.
            const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionSpec* spec = findLong(specs, name);
            if (spec == nullptr) {
                error = "unknown option --" + name;
                return std::nullopt;
            }
            if (!spec->takesValue) {
                if (equals != std::string::npos) {
                    error = "option --" + name + " takes no value";
                    return std::nullopt;
                }
                parsed.addOption(name, "");
            } else if (equals != std::string::npos) {
                parsed.addOption(name, word.substr(equals + 1));
            } else if (i + 1 < words.size()) {
                // The next word is taken as the value even when it starts with '-', so "--out -x"
                // stores "-x".
                parsed.addOption(name, words[++i]);
            } else {
                error = "option --" + name + " needs a value";
                return std::nullopt;
            }
            continue;
        }
        // Each character after '-' is an option, so "-qy" sets two flags. In "-qofile" the
        // value-taking o takes the rest of the word, "file", and the break ends the word. "-qo"
        // with nothing after it takes the next word instead.
        for (std::size_t at = 1; at < word.size(); ++at) {
            const OptionSpec* spec = findShort(specs, word[at]);
            if (spec == nullptr) {
                error = std::string("unknown option -") + word[at];
                return std::nullopt;
            }
            if (!spec->takesValue) {
                parsed.addOption(spec->longName, "");
                continue;
            }
            if (at + 1 < word.size()) {
                parsed.addOption(spec->longName, word.substr(at + 1));
            } else if (i + 1 < words.size()) {
                parsed.addOption(spec->longName, words[++i]);
            } else {
                error = std::string("option -") + word[at] + " needs a value";
                return std::nullopt;
            }
            break;
        }
    }
    return parsed;
}

std::string FormatOptionHelp(const std::vector<OptionSpec>& specs)
{
    std::vector<std::string> left;
    std::size_t width = 0;
    for (const OptionSpec& spec : specs) {
        // Options without a short name get four spaces, the width of "-x, ", so that all long
        // names line up.
        std::string text = spec.shortName != 0 ? std::string("-") + spec.shortName + ", " : "    ";
        text += "--" + spec.longName;
        if (spec.takesValue)
            text += " " + (spec.valueName.empty() ? std::string("VALUE") : spec.valueName);
        width = std::max(width, text.size());
        left.push_back(std::move(text));
    }
    std::string help;
    // Each line pads its left part to the widest one plus two spaces. With "-q, --quiet" (11
    // characters) beside "    --out FILE" (14), the quiet line gets five spaces before its help
    // text.
    for (std::size_t i = 0; i < specs.size(); ++i)
        help += "  " + left[i] + std::string(width - left[i].size() + 2, ' ') + specs[i].help + "\n";
    return help;
}

} // namespace zorv::cli
