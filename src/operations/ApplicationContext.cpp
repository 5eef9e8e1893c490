#include "operations/ApplicationContext.h"

#include "list/EntryList.h"

namespace zorv {

ApplicationContext::ApplicationContext(Interaction& port) : m_port(port), m_keys(m_cipher)
{
    m_list.ChainInit();
}

ApplicationContext::~ApplicationContext()
{
    wipeAll();
}

void ApplicationContext::wipeAll()
{
    m_keys.wipeAll();
    m_cipher.ZorvWipe();
    m_list.ChainClear();
    m_openArchive.clear();
    WipeString(m_defaultArchiveName);
    m_buffers.releaseB();
    m_buffers.wipe();
}

} // namespace zorv
