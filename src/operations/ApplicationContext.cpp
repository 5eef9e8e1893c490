/*
 * Builds the shared state with the list's chain ready, and wipes all of it through wipeAll on
 * destruction.
 */
#include "operations/ApplicationContext.h"

#include "list/EntryList.h"

namespace zorv {

ApplicationContext::ApplicationContext(Interaction& port) : m_port(port), m_workspace(m_cipher)
{
    m_list.ChainInit();
}

ApplicationContext::~ApplicationContext()
{
    wipeAll();
}

void ApplicationContext::wipeAll()
{
    // The workspace is wiped before the cipher, whose context its key set uses until then.
    m_workspace.wipe();
    m_cipher.ZorvWipe();
    m_list.ChainClear();
    WipeString(m_defaultArchiveName);
    m_buffers.releaseB();
    m_buffers.wipe();
}

} // namespace zorv
