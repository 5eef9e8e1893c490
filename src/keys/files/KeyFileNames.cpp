/*
 * Builds and parses key file names: it splits a path's last component at its extension, names the
 * copies of a key set, lists the files a load tries, adds the text extension and proposes free
 * names for the dialogs. KeyFileCandidates parses the chosen name once in its constructor into a
 * prefix, a first copy number and an extension, and at() rebuilds each candidate from these three.
 * keyCopyName builds the same "base_N.ext" pattern from the save side, where copy c gets the
 * number c-1. Every temporary that holds a name part is wiped with WipeString before it goes out
 * of scope, and the class wipes its members in its destructor.
 */
#include "keys/files/KeyFileNames.h"

#include <algorithm>
#include <cctype>

#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {

constexpr char kCopySeparator = '_';
constexpr std::string_view kTextExtension = ".txt";
constexpr std::string_view kProposedStem = "param";
constexpr int kProposedNamesTried = 99;
// More digits than any copy number the save can write; longer runs are not copy numbers.
constexpr std::size_t kMaximumCopyDigits = 15;

// A copy number as the save writes it: decimal digits without a leading zero, at least 1.
// Anything else ("KEY_01", "KEY_0", "KEY_x") belongs to the name, so the chosen file is
// always the first one tried.
bool parseCopyNumber(std::string_view digits, std::int64_t& number)
{
    // The 15-digit cap keeps value below 10^15, far under the int64 limit, so the loop cannot
    // overflow. A leading '0' rejects both "0" and "01".
    if (digits.empty() || digits.size() > kMaximumCopyDigits || digits.front() == '0')
        return false;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        // For "12": 0*10+1 = 1, then 1*10+2 = 12.
        value = value * 10 + (c - '0');
    }
    // number is written only on success, so the caller's value is unchanged when this returns
    // false.
    number = value;
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator std::equal also compares lengths, so ".tx" against ".txt" is false. The
    // cast to unsigned char keeps negative chars out of tolower.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

FileNameParts splitExtension(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    const std::size_t componentStart = slash == std::string_view::npos ? 0 : slash + 1;
    // For "dir.v2/.hidden": componentStart is 7 and firstNonDot is 8, but the last dot is at 7, so
    // there is no extension. A component made only of dots gives npos and also has none.
    const std::size_t firstNonDot = name.find_first_not_of('.', componentStart);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || firstNonDot == std::string_view::npos || dot < firstNonDot)
        return {std::string(name), {}};
    // For "a/b.c.txt", base is "a/b.c" and extension is ".txt".
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

std::string keyCopyName(std::string_view name, std::int64_t copy)
{
    // Copy 1, and any number below it, keeps the name unchanged.
    if (copy <= 1)
        return std::string(name);
    FileNameParts parts = splitExtension(name);
    // For "KEY.TXT" and copy 3: "KEY" + '_' + "2" + ".TXT" = "KEY_2.TXT".
    std::string result = parts.base + kCopySeparator + std::to_string(copy - 1) + parts.extension;
    WipeString(parts.base);
    WipeString(parts.extension);
    return result;
}

KeyFileCandidates::KeyFileCandidates(std::string_view chosen) : m_chosen(chosen)
{
    FileNameParts parts = splitExtension(chosen);
    // The search runs on the base only, so an underscore in the extension is never taken for the
    // separator.
    const std::size_t underscore = parts.base.rfind(kCopySeparator);
    std::int64_t number = 0;
    if (underscore != std::string::npos &&
        parseCopyNumber(std::string_view(parts.base).substr(underscore + 1), number)) {
        m_prefix = parts.base.substr(0, underscore + 1);
        m_firstNumber = number;
    } else {
        m_prefix = parts.base + kCopySeparator;
        m_firstNumber = 0;
    }
    m_extension = parts.extension;
    WipeString(parts.base);
    WipeString(parts.extension);
}

KeyFileCandidates::~KeyFileCandidates()
{
    WipeString(m_prefix);
    WipeString(m_extension);
    WipeString(m_chosen);
}

std::string KeyFileCandidates::at(std::int64_t index) const
{
    const std::int64_t number = m_firstNumber + index;
    // Only index 0 of a name without a copy number gives 0, and it returns the chosen name
    // verbatim. Index 1 then gives "KEY_1.TXT".
    if (number == 0)
        return m_chosen;
    return m_prefix + std::to_string(number) + m_extension;
}

std::string withTextExtension(std::string_view name)
{
    const FileNameParts parts = splitExtension(name);
    // The comparison ignores case, so "key.TXT" is kept, while "key.dat" becomes "key.dat.txt".
    if (equalsIgnoringCase(parts.extension, kTextExtension))
        return std::string(name);
    return std::string(name) + std::string(kTextExtension);
}

std::string proposedKeyFileName(std::string_view folder, bool textFilter)
{
    std::string prefix(folder);
    // An empty folder leaves the names to be checked relative to the working folder.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    for (int k = 1; k <= kProposedNamesTried; ++k) {
        std::string name = std::string(kProposedStem) + std::to_string(k);
        if (textFilter)
            name += kTextExtension;
        if (!pathExists(prefix + name))
            return name;
    }
    // This fallback is returned without checking whether it exists.
    return std::string(kProposedStem);
}

std::string proposedKeyLoadName(unsigned keyNumber)
{
    return std::string(kProposedStem) + std::to_string(keyNumber);
}

} // namespace zorv
