/*
 * Keeps the write-behind state for one volume slot. start() turns gathering on at a known archive
 * position. beforeTurn() runs before each entry and at the end: it flushes once enough is gathered
 * and saves what the entry holds. A flush is confirmed one step late: flushBefore() records a
 * landing, and the next successful flush promotes it to the checkpoint and drops the saved entries
 * it covers. rewind() restores the saved entries after a failure.
 */
#include "archive/write/GatheredRecords.h"

#include "archive/write/VolumeSetWriter.h"
#include "interaction/Interaction.h"
#include "list/SelectionEntry.h"

namespace zorv {

GatheredRecords::GatheredRecords(VolumeSetWriter& volumes, int slot, Interaction& interaction)
    : m_volumes(volumes), m_slot(slot), m_interaction(interaction)
{
}

void GatheredRecords::start(SelectionEntry* first)
{
    m_failed = false;
    const std::int64_t position = m_volumes.VolumeTell(m_slot);
    // With no known position, gathering stays off and every record is written directly.
    if (position < 0)
        return;
    m_volumes.VolumeGather(m_slot, kCapacity);
    m_on = true;
    m_checkpoint = {first, position, m_interaction.Progress().done()};
    m_hasLanding = false;
    m_sinceCheckpoint.clear();
}

void GatheredRecords::stop()
{
    if (m_on)
        m_volumes.VolumeGather(m_slot, 0);
    m_on = false;
    m_sinceCheckpoint.clear();
}

void GatheredRecords::flushBefore(SelectionEntry* entry)
{
    if (m_volumes.VolumeFlushBehind(m_slot) != VolumeIoResult::Ok) {
        m_failed = true;
        return;
    }
    // Every write before this one has reached the archive: so has the last landing place.
    if (m_hasLanding) {
        m_checkpoint = m_landing;
        // The first m_entriesBeforeLanding saved entries now lie behind the new checkpoint, so
        // only the later ones could still need restoring.
        m_sinceCheckpoint.erase(m_sinceCheckpoint.begin(),
                                m_sinceCheckpoint.begin() + static_cast<std::ptrdiff_t>(m_entriesBeforeLanding));
    }
    const std::int64_t position = m_volumes.VolumeTell(m_slot);
    if (position < 0) {
        // With no place to come back to, the rest is written one write at a time.
        flushAtEnd();
        if (!m_failed)
            stop();
        return;
    }
    m_landing = {entry, position, m_interaction.Progress().done()};
    m_hasLanding = true;
    m_entriesBeforeLanding = m_sinceCheckpoint.size();
}

void GatheredRecords::flushAtEnd()
{
    if (m_volumes.VolumeFlush(m_slot) != VolumeIoResult::Ok) {
        m_failed = true;
        return;
    }
    m_checkpoint = {nullptr, m_volumes.VolumeTell(m_slot), m_interaction.Progress().done()};
    m_hasLanding = false;
    m_sinceCheckpoint.clear();
}

void GatheredRecords::beforeTurn(SelectionEntry* entry)
{
    if (!m_on || m_failed)
        return;
    if (entry == nullptr)
        flushAtEnd();
    else if (m_volumes.VolumeGathered(m_slot) >= kCheckpointAfter)
        flushBefore(entry);
    // Saves the entry only if gathering is still on, since a flush in this call may have stopped
    // it or failed.
    if (m_on && !m_failed && entry != nullptr)
        m_sinceCheckpoint.push_back(
            {entry, entry->dataPosition(), entry->size(), entry->state(), entry->pendingScan()});
}

bool GatheredRecords::settleBeforeAsking()
{
    if (!m_on)
        return true;
    if (m_failed || m_volumes.VolumeFlush(m_slot) != VolumeIoResult::Ok) {
        m_failed = true;
        return false;
    }
    stop();
    return true;
}

GatheredRecords::Checkpoint GatheredRecords::rewind()
{
    // Restores in reverse, so if an entry was saved twice its earliest values are applied last.
    for (auto before = m_sinceCheckpoint.rbegin(); before != m_sinceCheckpoint.rend(); ++before) {
        before->entry->setDataPosition(before->dataPosition);
        before->entry->setSize(before->size);
        before->entry->setState(before->state);
        before->entry->setPendingScan(before->pendingScan);
    }
    stop();
    m_failed = false;
    m_hasLanding = false;
    // Progress returns to its value at the checkpoint, because every entry after it is written
    // again.
    m_interaction.ProgressSet(m_checkpoint.progress);
    return m_checkpoint;
}

} // namespace zorv
