/*
 * Reads and writes the editor pane's text files and proposes their names. Reading converts CR LF
 * to LF, while writing converts the pane's line breaks into a buffer sized by messageTextLength.
 * That buffer is wiped however the write ends, because the text may be a secret. The name helpers
 * add ".txt" only when the text-file filter is chosen.
 */
#include "operations/write/TextFiles.h"

#include <algorithm>
#include <cctype>

#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"
#include "text/TextMessage.h"

namespace zorv {

namespace {

constexpr std::string_view kTextExtension = ".txt";
constexpr int kMostProposals = 99;

std::string inFolder(const std::string& folder, const std::string& name)
{
    // Avoids a doubled separator: "docs" or "docs/" with "a" both give "docs/a", and "" with "a"
    // gives "a".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

} // namespace

std::optional<std::string> ReadTextFile(const std::string& path)
{
    File file;
    if (file.open(path, OpenMode::Read))
        return std::nullopt;
    const Result<std::int64_t> size = file.size();
    if (!size)
        return std::nullopt;
    // The whole file is read at once, at the size the file reports.
    std::string text(static_cast<std::size_t>(*size), '\0');
    if (file.readFully(text.data(), text.size())) {
        // A failed read may have left part of the file in the buffer, so it is wiped before it is
        // dropped.
        WipeString(text);
        return std::nullopt;
    }
    toLocalLineEnds(text);
    return text;
}

bool WriteTextFile(const std::string& path, std::string_view text)
{
    // Sized for the converted text; WipeOnExit wipes it on every return below.
    std::string bytes(messageTextLength(text), '\0');
    const WipeOnExit wipeBytes(bytes);
    copyWithMessageLineEnds(text, reinterpret_cast<std::uint8_t*>(bytes.data()));
    // Only an existing file is touched; a failure to clear its attributes ends the write before
    // anything is opened.
    if (pathExists(path) && clearProtectiveAttributes(path))
        return false;
    // The pane holds a secret before it is encrypted and after it is decrypted.
    File file;
    if (file.open(path, OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly))
        return false;
    if (file.write(bytes.data(), bytes.size()))
        return false;
    return !file.close();
}

std::string WithTextExtension(const std::string& name, bool textFilter)
{
    if (!textFilter)
        return name;
    const bool hasExtension =
        name.size() >= kTextExtension.size() &&
        std::equal(kTextExtension.begin(), kTextExtension.end(), name.end() - kTextExtension.size(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
    return hasExtension ? name : name + std::string(kTextExtension);
}

std::string ProposeTextFileName(const std::string& folder, bool textFilter)
{
    for (int number = 1; number <= kMostProposals; ++number) {
        const std::string name = "text" + std::to_string(number);
        // The name is returned without the extension, but existence is checked with it: when
        // "text1.txt" exists and the filter is on, "text2" is proposed.
        if (!pathExists(inFolder(folder, textFilter ? name + std::string(kTextExtension) : name)))
            return name;
    }
    return "text";
}

} // namespace zorv
