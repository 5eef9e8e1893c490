#include "operations/BrowseList.h"

#include <algorithm>

#include "interaction/SizeText.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

char lowerAscii(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool sameLetter(char a, char b)
{
    return lowerAscii(a) == lowerAscii(b);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Matches one character against the set that starts after the '[' at pattern[open].
// Returns the position after the closing ']', or npos when the set is not closed (then the
// '[' is an ordinary character).
std::size_t matchSet(std::string_view pattern, std::size_t open, char character, bool& matched)
{
    std::size_t at = open + 1;
    bool negated = false;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) {
        negated = true;
        ++at;
    }
    bool inSet = false;
    bool first = true;
    const unsigned char lower = static_cast<unsigned char>(lowerAscii(character));
    while (at < pattern.size() && (pattern[at] != ']' || first)) {
        first = false;
        unsigned char from = static_cast<unsigned char>(lowerAscii(pattern[at]));
        unsigned char to = from;
        if (at + 2 < pattern.size() && pattern[at + 1] == '-' && pattern[at + 2] != ']') {
            to = static_cast<unsigned char>(lowerAscii(pattern[at + 2]));
            at += 2;
        }
        if (from > to)
            std::swap(from, to);
        if (lower >= from && lower <= to)
            inSet = true;
        // A range of capitals written as such ("A-Z") must still take the small letters.
        const unsigned char plain = static_cast<unsigned char>(character);
        if (plain >= from && plain <= to)
            inSet = true;
        ++at;
    }
    if (at >= pattern.size())
        return std::string_view::npos;
    matched = inSet != negated;
    return at + 1;
}

// One step of the pattern at p against name[n]: the position after the pattern element, or
// npos when it does not match there.
std::size_t matchOne(std::string_view pattern, std::size_t p, char character)
{
    if (pattern[p] == '?')
        return p + 1;
    if (pattern[p] == '[') {
        bool matched = false;
        const std::size_t after = matchSet(pattern, p, character, matched);
        if (after != std::string_view::npos)
            return matched ? after : std::string_view::npos;
    }
    return sameLetter(pattern[p], character) ? p + 1 : std::string_view::npos;
}

} // namespace

bool IsBrowseRoot(std::string_view location)
{
    return location == "/";
}

std::string FilePatternOf(std::string_view filter)
{
    const std::string_view pattern = trimmed(filter);
    if (pattern.empty() || pattern == kDefaultFilter)
        return "*";
    return std::string(pattern);
}

bool MatchesFilePattern(std::string_view pattern, std::string_view name)
{
    // The usual greedy match with one remembered star: on a mismatch the last star takes one
    // more character. Linear enough for names and filters of people.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = ++p;
            starName = n;
            continue;
        }
        if (p < pattern.size()) {
            const std::size_t next = matchOne(pattern, p, name[n]);
            if (next != std::string_view::npos) {
                p = next;
                ++n;
                continue;
            }
        }
        if (starPattern == std::string_view::npos)
            return false;
        p = starPattern;
        n = ++starName;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<BrowseLine> BuildBrowseList(const std::string& location, std::string_view filter, NameOrder order)
{
    std::vector<BrowseLine> lines;
    if (!IsBrowseRoot(location))
        lines.push_back({kParentLineName, "", 0, BrowseLineType::Parent});
    Result<std::vector<FolderEntry>> entries = listFolder(location);
    if (!entries.ok())
        return lines;

    const std::string pattern = FilePatternOf(filter);
    for (FolderEntry& entry : entries.value()) {
        switch (entry.kind) {
        case EntryKind::Folder:
        case EntryKind::LinkToFolder:
            lines.push_back({std::move(entry.name), "--", -1, BrowseLineType::Folder});
            break;
        case EntryKind::File:
        case EntryKind::LinkToFile:
            if (MatchesFilePattern(pattern, entry.name))
                lines.push_back({std::move(entry.name), SizeText(entry.size), entry.size, BrowseLineType::File});
            break;
        case EntryKind::BrokenLink:
        case EntryKind::Other:
            break;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [order](const BrowseLine& a, const BrowseLine& b) {
        if (a.type != b.type)
            return a.type < b.type;
        return order(a.name, b.name) < 0;
    });
    return lines;
}

} // namespace zorv
