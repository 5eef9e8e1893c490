/*
 * Reads the words given after the program name and decides between help, the version, a usage
 * error and the window, with an archive or paths. WithoutToolkitOptions runs first and drops Qt's
 * own options, so ParseStartArguments sees only the program's words. AnswerWithoutWindow then
 * fills the output text and exit status for every action but ShowWindow.
 */
#include "ui/shell/StartArguments.h"

#include <sys/stat.h>

#include "archive/ArchiveOpenFlow.h"

namespace zorv {

namespace {

constexpr const char* kProgramName = "zorv-ds";
// Exit status of a usage error, handed out by AnswerWithoutWindow; help and version end with 0.
constexpr int kExitUsage = 64;

bool IsOption(const std::string& word)
{
    // A lone "-" is no option, so it passes as a path.
    return word.size() > 1 && word[0] == '-';
}

// A name of the open dialog's "All ZORV archives" filter.
bool IsArchiveName(const std::string& path)
{
    // A name counts when it is self-decrypting, or when the standard open filter gives the path
    // back unchanged.
    return IsSelfDecryptingName(path) || ApplyOpenFilter(path, ArchiveFileFilter::Standard) == path;
}

bool IsRegularFile(const std::string& path)
{
    struct stat facts {};
    // stat follows symbolic links, so a link to a regular file counts; folders and missing paths
    // do not.
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

// Qt's options that take a value, and those that do not (either with one dash or two).
constexpr const char* kToolkitOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "name",          "title",  "visual",
    "fontengine",  "qmljsdebugger",
};
constexpr const char* kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option's name without its dashes, or "" when the word is not an option.
std::string OptionName(const std::string& word)
{
    if (!IsOption(word))
        return {};
    // Takes off two dashes when the word starts with "--", else one: "--style" and "-style" both
    // give "style".
    return word.substr(word.rfind("--", 0) == 0 ? 2 : 1);
}

template <std::size_t N> bool Names(const char* const (&names)[N], const std::string& name)
{
    for (const char* known : names)
        if (name == known)
            return true;
    return false;
}

} // namespace

std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& words)
{
    std::vector<std::string> left;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Everything from "--" on is kept as given, the "--" included, so ParseStartArguments
        // still sees where options end.
        if (words[i] == "--") {
            left.insert(left.end(), words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            break;
        }
        const std::string name = OptionName(words[i]);
        const auto equals = name.find('='); // "-style=fusion" carries its value
        if (equals != std::string::npos && Names(kToolkitOptionsWithValue, name.substr(0, equals)))
            continue;
        // A value option takes the next word too, so "-style fusion" drops both; as the last word,
        // the skip just ends the loop. Words that are no option give "" and are kept.
        if (Names(kToolkitOptionsWithValue, name))
            ++i;
        else if (!Names(kToolkitFlags, name))
            left.push_back(words[i]);
    }
    return left;
}

StartArguments ParseStartArguments(const std::vector<std::string>& words)
{
    StartArguments arguments;
    bool optionsEnded = false;
    for (const std::string& word : words) {
        // The first help, version or unknown option decides at once, and later words are never
        // looked at; after "--" even "-h" is a path.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (word == "--help" || word == "-h")) {
            arguments.action = StartAction::Help;
            return arguments;
        } else if (!optionsEnded && (word == "--version" || word == "-V")) {
            arguments.action = StartAction::Version;
            return arguments;
        } else if (!optionsEnded && IsOption(word)) {
            arguments.action = StartAction::UsageError;
            arguments.error = "unknown option '" + word + "'";
            return arguments;
        } else if (!word.empty()) {
            arguments.paths.push_back(word);
        }
    }
    // Only a lone word can become the archive: "a.dat" naming an existing file is opened, while
    // "a.dat b.txt" keeps both as paths to add.
    if (arguments.paths.size() == 1 && IsArchiveName(arguments.paths.front()) &&
        IsRegularFile(arguments.paths.front())) {
        arguments.archive = arguments.paths.front();
        arguments.paths.clear();
    }
    return arguments;
}

std::string StartHelpText()
{
    return std::string("Usage: ") + kProgramName + " [ARCHIVE | PATH...]\n" + "       " + kProgramName +
           " --help | --version\n\n"
           "Encrypted, authenticated archives, file wiping, keys and text messages\n"
           "of ZORV Data Security, in a desktop window.\n\n"
           "With one ARCHIVE (an existing .dat or .exe file) the program opens it: the key is\n"
           "asked first. Folders and files are put on the list to be encrypted, as Add in the\n"
           "selection window puts them.\n\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -V, --version  show the version and exit\n";
}

std::string StartVersionText()
{
    return std::string(kProgramName) + " (ZORV Data Security) " + ZORV_VERSION + "\n";
}

std::string StartUsageHint(const std::string& error)
{
    return std::string(kProgramName) + ": " + error + "\nTry '" + kProgramName + " --help' for more information.\n";
}

// For ShowWindow, out, err and status are left untouched.
bool AnswerWithoutWindow(const StartArguments& arguments, std::string& out, std::string& err, int& status)
{
    switch (arguments.action) {
    case StartAction::Help:
        out = StartHelpText();
        status = 0;
        return true;
    case StartAction::Version:
        out = StartVersionText();
        status = 0;
        return true;
    case StartAction::UsageError:
        err = StartUsageHint(arguments.error);
        status = kExitUsage;
        return true;
    case StartAction::ShowWindow:
        break;
    }
    return false;
}

} // namespace zorv
