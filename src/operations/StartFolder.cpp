/*
 * Keeps the file dialogs' default folder in step with start-folder.txt. At start,
 * LoadDefaultFolder reads the first line, ChooseDefaultFolder falls back from it to the home
 * folder and then to "/", and ApplyDefaultFolder stores the result in the context with a proposed
 * archive name built from it. ChangeDefaultFolder checks a typed folder, rewrites the file and
 * only then applies it.
 */
#include "operations/StartFolder.h"

#include "operations/ApplicationContext.h"
#include "operations/FolderText.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace zorv {

namespace {

// start-folder.txt holds one folder name; anything longer than a path can be is not ours.
constexpr std::size_t kMostLineBytes = 65536;
constexpr std::string_view kLineEnd = "\r\n";

bool isExistingFolder(const std::optional<std::string>& folder)
{
    return folder.has_value() && isFolder(*folder);
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

} // namespace

std::string StartFolderFilePath()
{
    const Result<std::string> folder = configFolder();
    return (folder.ok() ? folder.value() : std::string()) + std::string(kStartFolderFileName);
}

std::optional<std::string> ReadStartFolderLine(const std::string& filePath)
{
    File file;
    // open reports failure with a true value, as the other File calls here do.
    if (file.open(filePath, OpenMode::Read))
        return std::nullopt;
    // A single read of at most kMostLineBytes bytes, so a longer file is cut there; the line then
    // ends at the first CR or LF, so "/data\r\n" gives "/data".
    std::string content(kMostLineBytes, '\0');
    const Result<std::size_t> read = file.read(content.data(), content.size());
    if (!read.ok())
        return std::nullopt;
    content.resize(read.value());
    const std::size_t end = content.find_first_of("\r\n");
    if (end != std::string::npos)
        content.resize(end);
    return content;
}

std::string ChooseDefaultFolder(const std::optional<std::string>& line)
{
    if (line.has_value()) {
        const std::optional<std::string> folder = NormaliseFolderText(*line);
        if (isExistingFolder(folder))
            return *folder;
    }
    // Reached when the line is missing, does not normalise or names no existing folder; the home
    // folder gets the same check.
    const std::optional<std::string> home = NormaliseFolderText(homeFolder());
    if (isExistingFolder(home))
        return *home;
    return "/";
}

void LoadDefaultFolder(ApplicationContext& context, const std::string& filePath)
{
    ApplyDefaultFolder(context, ChooseDefaultFolder(ReadStartFolderLine(filePath)));
}

void ApplyDefaultFolder(ApplicationContext& context, std::string folder)
{
    if (folder.empty())
        folder = "/";
    // The old proposed name is overwritten before it is replaced. The new name is built from
    // folder before folder is moved into the context, since the move would leave it empty.
    WipeString(context.defaultArchiveName());
    context.defaultArchiveName() = FileDialogStartFor(FileDialog::SaveArchive, folder).proposedName;
    context.setDefaultFolder(std::move(folder));
}

DefaultFolderResult ChangeDefaultFolder(ApplicationContext& context, std::string_view text, const std::string& filePath)
{
    const std::optional<std::string> folder = NormaliseFolderText(text);
    if (!isExistingFolder(folder)) {
        // The message shows the normalised text when there is one, else the text as typed.
        const std::string name = folder.value_or(std::string(text));
        return {DefaultFolderChange::NotAFolder, "Folder " + name + " does not exist"};
    }
    // Without a configuration folder the bare file name would land in whatever folder the
    // program was started from.
    File file;
    // The file is created or truncated with owner-only access. CannotCreate covers both a bare
    // file name and a failed open.
    if (filePath.find('/') == std::string::npos ||
        file.open(filePath, OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly))
        return {DefaultFolderChange::CannotCreate, "No access in creating file " + quoted(filePath)};
    const std::string line = *folder + std::string(kLineEnd);
    const std::error_code written = file.write(line.data(), line.size());
    const std::error_code closed = file.close();
    // A failed close counts the same as a failed write, and either way the folder is not applied.
    if (written || closed)
        return {DefaultFolderChange::CannotWrite, "No access in writing to file " + quoted(filePath)};
    ApplyDefaultFolder(context, *folder);
    return {};
}

FileDialogStart FileDialogStartFor(FileDialog dialog, const std::string& defaultFolder)
{
    // Open dialogs propose a bare name and save dialogs a path joined from the folder and the
    // name; the key file dialog proposes none.
    switch (dialog) {
    case FileDialog::OpenTextFile:
        return {defaultFolder, "text1"};
    case FileDialog::OpenArchive:
        return {defaultFolder, "arch1"};
    case FileDialog::SaveTextFile:
        return {defaultFolder, FolderJoin(defaultFolder, "text1")};
    case FileDialog::OpenKeyFile:
        return {defaultFolder, ""};
    case FileDialog::SaveKeyFile:
        return {defaultFolder, FolderJoin(defaultFolder, "param1")};
    case FileDialog::InputKeyFile:
        return {defaultFolder, "param1"};
    case FileDialog::SaveArchive:
        return {defaultFolder, FolderJoin(defaultFolder, "arch1")};
    }
    return {defaultFolder, ""};
}

} // namespace zorv
