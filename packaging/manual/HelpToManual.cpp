// Builds a manual page from a program's own --help texts, so that the page never says
// anything the program does not print itself:
//
//   help-to-manual PROGRAM NAME > NAME.1
//
// The program's "--help" gives the synopsis, the description, its commands (each asked
// with "COMMAND --help" in turn) or its options, and the exit statuses; "--version" gives
// the version in the page's header.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// What PROGRAM WORDS... prints on its standard output, line by line.
Lines RunProgram(const std::string& program, const Lines& words)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed to describe itself");
    Lines lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Text set in roff: backslashes escaped, hyphens kept as hyphens, and a line that would
// start with a control character protected.
std::string Roff(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "  left part   right part": the two columns of a command or option line.
std::pair<std::string, std::string> Columns(const std::string& line)
{
    const std::string text = Trim(line);
    const auto gap = text.find("  ");
    if (gap == std::string::npos)
        return {text, {}};
    return {text.substr(0, gap), Trim(text.substr(gap))};
}

// The parts of a help text: its usage lines, its paragraphs and its two-column sections
// ("Commands:", "Options:") by heading, in their order.
struct HelpText {
    Lines usage;
    std::vector<Lines> paragraphs;
    std::vector<std::pair<std::string, Lines>> sections;
    Lines closing; // the lines after the last section
};

HelpText ParseHelp(const Lines& lines)
{
    HelpText help;
    std::size_t i = 0;
    while (i < lines.size() && !lines[i].empty()) {
        std::string line = lines[i++];
        if (line.rfind("Usage:", 0) == 0)
            line = line.substr(6);
        help.usage.push_back(Trim(line));
    }
    Lines paragraph;
    Lines* section = nullptr;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            if (!paragraph.empty())
                help.paragraphs.push_back(paragraph);
            paragraph.clear();
            section = nullptr;
        } else if (line.back() == ':' && line[0] != ' ') {
            help.sections.push_back({line.substr(0, line.size() - 1), {}});
            section = &help.sections.back().second;
        } else if (section != nullptr) {
            section->push_back(line);
        } else if (!help.sections.empty()) {
            help.closing.push_back(line);
        } else {
            paragraph.push_back(line);
        }
    }
    if (!paragraph.empty())
        help.paragraphs.push_back(paragraph);
    return help;
}

void WriteParagraph(std::ostream& out, const Lines& lines)
{
    out << ".PP\n";
    for (const std::string& line : lines)
        out << Roff(Trim(line)) << "\n";
}

void WriteOptions(std::ostream& out, const Lines& options)
{
    for (const std::string& line : options) {
        const auto [names, meaning] = Columns(line);
        out << ".TP\n.B " << Roff(names) << "\n" << Roff(meaning) << "\n";
    }
}

const Lines* FindSection(const HelpText& help, const std::string& heading)
{
    for (const auto& [name, lines] : help.sections)
        if (name == heading)
            return &lines;
    return nullptr;
}

// One subsection per command: its synopsis, its one-line summary and its options.
void WriteCommands(std::ostream& out, const std::string& program, const Lines& commands)
{
    out << ".SH COMMANDS\n";
    for (const std::string& line : commands) {
        const std::string words = Columns(line).first;
        Lines arguments;
        std::istringstream split(words);
        for (std::string word; split >> word;)
            arguments.push_back(word);
        arguments.push_back("--help");
        const HelpText help = ParseHelp(RunProgram(program, arguments));
        out << ".SS \"" << Roff(words) << "\"\n";
        for (const std::string& usage : help.usage)
            out << ".B " << Roff(usage) << "\n.br\n";
        for (const Lines& paragraph : help.paragraphs)
            WriteParagraph(out, paragraph);
        if (const Lines* options = FindSection(help, "Options"))
            WriteOptions(out, *options);
    }
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Join(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " ") + Trim(line);
    return text;
}

void WriteManual(std::ostream& out, const std::string& program, const std::string& name)
{
    const HelpText help = ParseHelp(RunProgram(program, {"--help"}));
    const Lines version = RunProgram(program, {"--version"});
    out << ".TH " << UpperCase(name) << " 1 \"\" \"" << Roff(version.empty() ? name : version.front())
        << "\" \"User Commands\"\n";
    out << ".SH NAME\n" << Roff(name) << " \\- ";
    if (!help.paragraphs.empty())
        out << Roff(Join(help.paragraphs.front()));
    out << "\n.SH SYNOPSIS\n";
    for (const std::string& usage : help.usage)
        out << ".B " << Roff(usage) << "\n.br\n";
    out << ".SH DESCRIPTION\n";
    for (const Lines& paragraph : help.paragraphs)
        WriteParagraph(out, paragraph);
    Lines exitStatus;
    Lines notes;
    for (const std::string& line : help.closing)
        (line.rfind("Exit status:", 0) == 0 ? exitStatus : notes).push_back(line);
    if (!notes.empty())
        WriteParagraph(out, notes);
    if (const Lines* options = FindSection(help, "Options")) {
        out << ".SH OPTIONS\n";
        WriteOptions(out, *options);
    }
    if (const Lines* commands = FindSection(help, "Commands"))
        WriteCommands(out, program, *commands);
    if (!exitStatus.empty()) {
        out << ".SH EXIT STATUS\n";
        for (const std::string& line : exitStatus)
            out << Roff(Trim(line.substr(std::string("Exit status:").size()))) << "\n";
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "Usage: help-to-manual PROGRAM NAME > NAME.1\n";
        return 64;
    }
    try {
        WriteManual(std::cout, argv[1], argv[2]);
    } catch (const std::exception& failure) {
        std::cerr << "help-to-manual: " << failure.what() << "\n";
        return 1;
    }
    return std::cout ? 0 : 1;
}
