/*
 * Keeps the families' handlers and captions in maps keyed by a command and an optional mode, and
 * keeps the archive-written listeners in a list.
 */
#include "ui/view/CommandRegistry.h"

namespace zorv {

void CommandRegistry::add(MainCommand command, Handler handler)
{
    // Registering again for the same key overwrites the earlier handler.
    m_handlers[{command, std::nullopt}] = std::move(handler);
}

void CommandRegistry::add(MainCommand command, ListMode mode, Handler handler)
{
    m_handlers[{command, mode}] = std::move(handler);
}

const CommandRegistry::Handler* CommandRegistry::find(MainCommand command, ListMode mode) const
{
    // The pointer refers into m_handlers. A later add with the same key overwrites the handler it
    // points to.
    if (const auto inMode = m_handlers.find({command, mode}); inMode != m_handlers.end())
        return &inMode->second;
    if (const auto everywhere = m_handlers.find({command, std::nullopt}); everywhere != m_handlers.end())
        return &everywhere->second;
    return nullptr;
}

void CommandRegistry::setCaption(MainCommand command, ListMode mode, Caption caption)
{
    m_captions[{command, mode}] = std::move(caption);
}

std::optional<QString> CommandRegistry::caption(MainCommand command, ListMode mode) const
{
    // Captions have no every-mode fallback: only the exact command and mode are looked up.
    const auto found = m_captions.find({command, mode});
    if (found == m_captions.end())
        return std::nullopt;
    // The caption function runs on each call, so the text follows the current state, such as
    // whether the pane is empty.
    return found->second();
}

void CommandRegistry::onArchiveWritten(ArchiveWritten listener)
{
    m_archiveWritten.push_back(std::move(listener));
}

void CommandRegistry::announceArchiveWritten(const std::string& archiveName) const
{
    // Listeners are called in the order they were added.
    for (const ArchiveWritten& listener : m_archiveWritten)
        listener(archiveName);
}

} // namespace zorv
