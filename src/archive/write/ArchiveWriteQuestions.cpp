/*
 * Asks the first questions of Encrypt and Update and builds their texts. PlannedChangesOf reads
 * the list's states, and UpdateQuestion and WipeQuestion turn them into questions.
 * PrepareArchiveWrite checks memory first, then asks the update question and then the wipe
 * question. Each declined answer is followed by NothingWrittenText. Buffer B is reserved only
 * after both questions are answered Yes, and only for a compressed archive.
 */
#include "archive/write/ArchiveWriteQuestions.h"

#include "archive/WorkBuffers.h"
#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "list/EntryList.h"
#include "list/ListCounters.h"

namespace zorv {

namespace {

// Any answer other than Yes, whether No or Cancel, counts as declined in PrepareArchiveWrite's
// confirmed.
constexpr int kYesNoCancel = kButtonYes | kButtonNo | kButtonCancel;

} // namespace

PlannedChanges PlannedChangesOf(const EntryList& list)
{
    const ListCounters counters = Recount(list);
    // Removal comes from entries marked kStateRemove, overwriting from kStateOverwrite, and adding
    // from kStateSelected. Each flag only tells whether at least one such entry exists.
    return {counters.any(kStateRemove), counters.any(kStateOverwrite), counters.any(kStateSelected)};
}

std::string UpdateQuestion(const PlannedChanges& changes)
{
    const char* what = nullptr;
    // The combinations are tested from the most specific down. For example, removal and adding
    // without overwriting fails the first two tests and gives "remove and add files to open
    // archive".
    if (changes.removal && changes.overwriting && changes.adding)
        what = "remove, overwrite and add files to open archive";
    else if (changes.removal && changes.overwriting)
        what = "remove and overwrite files in open archive";
    else if (changes.removal && changes.adding)
        what = "remove and add files to open archive";
    else if (changes.overwriting && changes.adding)
        what = "overwrite and add files to open archive";
    else if (changes.removal)
        what = "remove files from open archive";
    else if (changes.overwriting)
        what = "overwrite files in open archive";
    else if (changes.adding)
        what = "add files to open archive";
    // With no planned change at all, the update only re-encrypts and copies the archive unchanged.
    if (what == nullptr)
        return "You chose to update the archive. The whole archive will be copied to a new archive, both copies of "
               "header and file-name-block will be encrypted and written again. Content of archive will not change. "
               "Continue?";
    return std::string("You chose to ") + what + ". Continue?";
}

std::optional<std::string> WipeQuestion(bool update, const PlannedChanges& changes, std::uint16_t rounds)
{
    // The rounds are shown as given; for example, 3 ends the question with "Number of wipe rounds:
    // 3".
    const std::string tail = " after they are encrypted? Number of wipe rounds: " + std::to_string(rounds);
    // A creation always asks about the selected files, whatever changes holds.
    if (!update)
        return "Are you sure to wipe selected files unrecoverably" + tail;
    if (changes.overwriting && changes.adding)
        return "Are you sure to wipe files overwritten and added to archive" + tail;
    if (changes.overwriting)
        return "Are you sure to wipe files overwritten in archive" + tail;
    if (changes.adding)
        return "Are you sure to wipe files added to archive" + tail;
    // An update that only removes entries encrypts no disk file, so there is no wipe question.
    return std::nullopt;
}

std::string NothingWrittenText(bool update)
{
    return update ? "Archive update did not proceed. The archive was not changed"
                  : "Encryption did not proceed. No data was encrypted and no archive was created";
}

bool PrepareArchiveWrite(Interaction& interaction, const EntryList& list, WorkBuffers& buffers, bool update,
                         bool compressed, bool wipe, std::uint16_t rounds)
{
    // The memory check comes before any question and shows its own message, not
    // NothingWrittenText.
    if (!MemoryAvailable(interaction, "Memory allocation error. Operation aborted")) {
        return false;
    }
    const auto confirmed = [&](const std::string& question) {
        if (interaction.ShowMessageBox(question, kYesNoCancel, MessageKind::Caution) == kButtonYes)
            return true;
        interaction.ShowMessageBox(NothingWrittenText(update), kButtonOk, MessageKind::Caution);
        return false;
    };
    // A creation leaves all three changes false. WipeQuestion ignores them for a creation, so the
    // list is counted only for an update.
    const PlannedChanges changes = update ? PlannedChangesOf(list) : PlannedChanges{};
    if (update && !confirmed(UpdateQuestion(changes)))
        return false;
    if (wipe) {
        const std::optional<std::string> question = WipeQuestion(update, changes, rounds);
        if (question && !confirmed(*question))
            return false;
    }
    // The allocation comes after the questions, so a declined question never reserves buffer B.
    if (compressed && !buffers.allocateB()) {
        interaction.ShowMessageBox(
            "Memory allocation error. Encryption cannot proceed. Try to encrypt without compression", kButtonOk,
            MessageKind::Error);
        return false;
    }
    return true;
}

} // namespace zorv
