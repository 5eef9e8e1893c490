#include "ui/desktop/StartFiles.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "interaction/Interaction.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "platform/DriveInfo.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"
#include "ui/shell/ShellTexts.h"
#include "ui/view/MainView.h"

namespace zorv {

namespace {

std::string AbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/' ? path : currentFolder() + "/" + path;
}

// The path without "/" at its end (the root stays "/").
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The folder that holds path and the name in it; the root is its own folder.
std::pair<std::string, std::string> SplitLocation(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == 0)
        return {"/", path.substr(1)};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Adds the paths that exist, one call per run of paths in the same folder, as the selection
// window adds the lines of its location.
void AddPaths(const std::vector<std::string>& paths, ApplicationContext& context)
{
    std::string location;
    std::vector<AddLine> lines;
    const auto addCollected = [&] {
        if (!lines.empty())
            AddLines(context.list(), context.port(), location, lines);
        lines.clear();
    };
    for (const std::string& given : paths) {
        const std::string path = WithoutTrailingSlashes(AbsolutePath(given));
        struct stat facts {};
        if (path == "/" || ::stat(path.c_str(), &facts) != 0) {
            context.port().ShowMessageBox(DocumentMissingText(given), kButtonOk, MessageKind::Error);
            continue;
        }
        auto [folder, name] = SplitLocation(path);
        if (folder != location)
            addCollected();
        location = folder;
        lines.push_back({name, S_ISDIR(facts.st_mode), S_ISDIR(facts.st_mode) ? 0 : facts.st_size});
    }
    addCollected();
}

} // namespace

void ApplyStartArguments(const StartArguments& arguments, MainView& view, ArchiveReadingCommands& reading,
                         ApplicationContext& context)
{
    if (!arguments.archive.empty()) {
        reading.openArchiveFile(AbsolutePath(arguments.archive));
    } else if (!arguments.paths.empty()) {
        AddPaths(arguments.paths, context);
        view.refreshList();
    }
}

} // namespace zorv
