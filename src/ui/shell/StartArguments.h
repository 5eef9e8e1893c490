#pragma once

#include <string>
#include <vector>

namespace zorv {

// What the words after "zorv-ds" ask for. A file manager passes the files a person chose
// ("Open with"): one archive is opened, anything else goes on the list to be encrypted.
enum class StartAction {
    ShowWindow, // with nothing, one archive to open or paths to add
    Help,
    Version,
    UsageError,
};

struct StartArguments {
    StartAction action = StartAction::ShowWindow;
    std::string archive;            // the archive to open, when one was given alone
    std::vector<std::string> paths; // folders and files to put on the list, as given
    std::string error;              // the reason of a usage error
};

// Words of Qt's own options (-platform NAME, -style NAME, -reverse, ...) are left out, with
// their values: they are Qt's to take, and only Qt knows them once the application exists.
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& words);

// An archive is one existing file named like one (".dat" or ".exe", any letter case); every
// other word that is not an option is a path to add.
StartArguments ParseStartArguments(const std::vector<std::string>& words);

// What "--help" and "--version" print, and the hint after a usage error.
std::string StartHelpText();
std::string StartVersionText();
std::string StartUsageHint(const std::string& error);

// Answers the words that need no window (help, version, a usage error) on the given streams:
// true with the exit status when the program is to end without starting its windows.
bool AnswerWithoutWindow(const StartArguments& arguments, std::string& out, std::string& err, int& status);

} // namespace zorv
