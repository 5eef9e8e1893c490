/*
 * Adapts the wipe that follows a verified archive write to the writer's follow-up interface.
 * afterVerifiedWrite runs the wipe over the stored entry list, interaction and keys and keeps its
 * result. reportAfterCleanUp later shows that result's summary, so it reads m_result and is meant
 * to come after afterVerifiedWrite.
 */
#include "operations/write/WipeAfterWriteFollowUp.h"

#include <algorithm>
#include <optional>
#include <string>

#include "interaction/Interaction.h"

namespace zorv {

WipeAfterWriteFollowUp::WipeAfterWriteFollowUp(EntryList& list, Interaction& port, KeySet& keys)
    : m_list(list), m_port(port), m_keys(keys)
{
}

ArchiveWipeEnd WipeAfterWriteFollowUp::afterVerifiedWrite(std::uint16_t rounds, bool update, bool writeErrors)
{
    WipeAfterWritingRequest request;
    // A round count of 0 is raised to 1, so the request never asks for zero rounds.
    request.rounds = std::max<std::uint16_t>(rounds, 1);
    request.update = update;
    request.writeErrors = writeErrors;
    m_result = WipeAfterWriting(m_list, m_port, m_keys, request);
    switch (m_result.outcome) {
    case WipeAfterWritingOutcome::Done:
        return ArchiveWipeEnd::Done;
    case WipeAfterWritingOutcome::FinishedWithErrors:
        return ArchiveWipeEnd::WithErrors;
    // Every other outcome maps to Aborted.
    default:
        return ArchiveWipeEnd::Aborted;
    }
}

void WipeAfterWriteFollowUp::reportAfterCleanUp(Interaction& port)
{
    const std::optional<std::string> summary = WipeAfterWritingSummary(m_result);
    if (!summary)
        return;
    // The bar is filled before the summary of a wipe that went on past its errors.
    if (m_result.outcome == WipeAfterWritingOutcome::FinishedWithErrors)
        port.ProgressAdd(-1);
    port.ShowMessageBox(*summary, kButtonOk, MessageKind::Caution);
}

} // namespace zorv
