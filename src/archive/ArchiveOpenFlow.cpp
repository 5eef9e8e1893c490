/*
 * Handles choosing and opening an archive: completing the chosen name by filter, recognising
 * self-decrypting archives by extension, and asking the confirmations before another archive
 * replaces the open one. OpenArchive repeats key input and ReadArchive until the read is no longer
 * RetryKeys. On success it records the top-level entries, the mode and a copy of the key in the
 * state. Each of its failure paths clears the list and the state and zeroes the working key.
 */
#include "archive/ArchiveOpenFlow.h"

#include <cstring>
#include <new>

#include "archive/InterruptedUpdate.h"
#include "cipher/ZorvCipher.h"
#include "list/EntryList.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// Only ASCII a-z are raised; other bytes pass unchanged, so extension checks ignore letter case
// for ASCII letters only.
std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool yes(Interaction& interaction, const std::string& text)
{
    // Only Yes counts; No and Cancel both give false.
    return interaction.ShowMessageBox(text, kButtonYes | kButtonNo | kButtonCancel, MessageKind::Question) ==
           kButtonYes;
}

} // namespace

std::string FileExtension(const std::string& name)
{
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    // Only '/' is taken as a separator: for "dir.v/archive" the last dot lies before the slash, so
    // the result is empty, while "a.tar.dat" gives ".dat".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return name.substr(dot);
}

std::string ApplyOpenFilter(const std::string& name, ArchiveFileFilter filter)
{
    const std::string extension = upper(FileExtension(name));
    // Example: "x.txt" under Standard becomes "x.txt.dat", while "x.Dat" stays as it is because
    // the upper-cased extension is compared.
    if (filter == ArchiveFileFilter::Standard && extension != ".DAT")
        return name + ".dat";
    if (filter == ArchiveFileFilter::SelfDecrypting && extension != ".EXE")
        return name + ".exe";
    return name;
}

bool IsSelfDecryptingName(const std::string& name)
{
    return upper(FileExtension(name)) == ".EXE";
}

bool ConfirmOpenReplaces(Interaction& interaction, const std::string& openArchiveName, bool filesListHasItems)
{
    // An empty name means no archive is open, so that question is skipped.
    if (!openArchiveName.empty() && !yes(interaction, "Archive " + openArchiveName + " will be closed. Continue?"))
        return false;
    if (filesListHasItems && !yes(interaction, "The list with selected files will be cleared. Continue?"))
        return false;
    return true;
}

bool ConfirmArchiveExists(Interaction& interaction, const std::string& name, bool offerPutBack)
{
    // An existing path needs no question; otherwise the traces of an interrupted update are looked
    // for before the plain missing-file error.
    if (pathExists(name))
        return true;
    if (const std::optional<InterruptedUpdate> found = FindInterruptedUpdate(name))
        return ReportInterruptedUpdate(interaction, *found, offerPutBack);
    // Only Ignore goes on with a missing name; OK and Cancel stop.
    return interaction.ShowMessageBox("File " + name + " does not exist", kButtonOk | kButtonCancel | kButtonIgnore,
                                      MessageKind::Error) == kButtonIgnore;
}

ArchiveReadResult OpenArchive(ArchiveReader& reader, EntryList& list, Interaction& interaction, const std::string& name,
                              std::span<std::uint8_t, kArchiveKeySize> workingKey, const ArchiveKeyRequest& requestKeys,
                              OpenArchiveState& state, ArchiveReadReport* report, std::optional<bool> selfDecrypting)
{
    // State, list and key are cleared before the first key request, so nothing of a previous
    // archive survives even when the user cancels.
    state.clear();
    list.ChainClear();
    SecureZero(workingKey.data(), workingKey.size());
    // Shared by the failure paths below; it leaves the list empty, the state cleared and the
    // working key zeroed.
    const auto fail = [&]() {
        list.ChainClear();
        state.clear();
        SecureZero(workingKey.data(), workingKey.size());
        return ArchiveReadResult::Failed;
    };

    ArchiveReadResult result = ArchiveReadResult::RetryKeys;
    ArchiveOpenMode mode = ArchiveOpenMode::Decryption;
    // Each round asks for the keys again and sets the name and type before reading. ReadArchive
    // returns RetryKeys only when both header copies failed authentication and the user chose
    // Retry.
    while (result == ArchiveReadResult::RetryKeys) {
        const std::optional<ArchiveOpenMode> accepted = requestKeys();
        if (!accepted)
            return fail();
        mode = *accepted;
        state.name = name;
        state.selfDecrypting = selfDecrypting.value_or(IsSelfDecryptingName(name));
        result = reader.ReadArchive(state, true, report);
    }
    if (result != ArchiveReadResult::Opened)
        return fail();

    try {
        // Only entries of the two top-level kinds are kept, as pointers into the list.
        for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
            if (entry->kind() == kKindTopFolder || entry->kind() == kKindTopFile)
                state.topLevel.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        // fail() clears the list and the state before the message, so the pointers already pushed
        // are dropped too.
        fail();
        interaction.ShowMessageBox("Memory allocation error. Archive cannot be open", kButtonOk, MessageKind::Error);
        return ArchiveReadResult::Failed;
    }
    // The key is copied into the state only after a successful read, and open is set last.
    std::memcpy(state.key().data(), workingKey.data(), kArchiveKeySize);
    state.mode = mode;
    state.open = true;
    return ArchiveReadResult::Opened;
}

} // namespace zorv
