/*
 * Supplies name records to the name-block writer, either from an in-memory vector or by walking
 * the entry list and skipping entries that are not part of the archive.
 */
#include "archive/write/NameRecordSource.h"

#include "list/EntryList.h"
#include "list/SelectionEntry.h"

namespace zorv {

bool VectorNameRecordSource::next(NameRecordView& record)
{
    if (m_next >= m_records.size())
        return false;
    const NameRecord& source = m_records[m_next++];
    record = {source.path, source.kind, source.size, source.offset};
    return true;
}

bool IsWrittenEntry(const SelectionEntry& entry)
{
    // Entries an add set aside (the shifted kinds) keep their states in the chain but are
    // no part of the archive.
    if (!isListedKind(entry.kind()))
        return false;
    const std::uint8_t state = entry.state();
    // A state of 128 or above also counts as not written, alongside the removed and ignored
    // states.
    return state != kStateRemove && state != kStateIgnored && state < 128;
}

void EntryListNameRecordSource::rewind()
{
    m_next = m_list.head();
}

bool EntryListNameRecordSource::next(NameRecordView& record)
{
    // Skips entries that are not written; a null m_next means the list is exhausted.
    while (m_next != nullptr && !IsWrittenEntry(*m_next))
        m_next = m_next->next();
    if (m_next == nullptr)
        return false;
    // The view borrows m_path, so it stays valid only until the next call overwrites it.
    m_next->copyPath(m_path);
    record = {m_path, m_next->kind(), m_next->size(), m_next->dataPosition()};
    m_next = m_next->next();
    return true;
}

std::size_t EncodeNameRecordView(const NameRecordView& record, std::uint8_t* out)
{
    return EncodeNameRecordFields(record.path, record.kind, record.size, record.offset, out);
}

} // namespace zorv
