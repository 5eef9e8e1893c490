#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "list/ListMode.h"
#include "ui/view/MainCommand.h"

namespace zorv {

// The main window's commands that the families of windows provide: each family (archive
// reading, archive writing, texts, wipe, keys) registers what its commands do, and the main
// window runs the one registered for a command when its key, button or menu item asks for it.
// A program offers what its families registered: the decrypting program registers only the
// reading family's.
class CommandRegistry {
public:
    using Handler = std::function<void()>;
    using Caption = std::function<QString()>;
    using ArchiveWritten = std::function<void(const std::string& archiveName)>;

    // What a command does in every mode, or in one mode only (which wins in that mode).
    void add(MainCommand command, Handler handler);
    void add(MainCommand command, ListMode mode, Handler handler);
    // What runs the command in the mode; null when no family provides it.
    const Handler* find(MainCommand command, ListMode mode) const;

    // A caption that a family keeps for a command's button in a mode ("Clear [Esc]" while the
    // texts pane holds text).
    void setCaption(MainCommand command, ListMode mode, Caption caption);
    std::optional<QString> caption(MainCommand command, ListMode mode) const;

    // An archive was written: the families that open archives start their dialog there next.
    void onArchiveWritten(ArchiveWritten listener);
    void announceArchiveWritten(const std::string& archiveName) const;

private:
    // No mode: the command's handler in every mode.
    using Key = std::pair<MainCommand, std::optional<ListMode>>;

    std::map<Key, Handler> m_handlers;
    std::map<Key, Caption> m_captions;
    std::vector<ArchiveWritten> m_archiveWritten;
};

} // namespace zorv
