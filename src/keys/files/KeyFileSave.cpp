/*
 * Runs one interactive key save. KeySaver::run checks the key text and the name, builds the key
 * block and asks for confirmation; checkBeforeSaving then looks at free space, folders and an
 * existing file before any copy is written. saveCopies writes copies 1..N through saveCopy, which
 * calls writeCopy (a retry loop around writeKeyCopy) and then listCopy (an entry in
 * saved-keys.txt), and a false return anywhere on that path ends the loop. finish shows the
 * summary, reads the copies back when the target is removable and shows the report. The key block,
 * the spacing block and all names live in SaveState, whose destructor wipes them when the saver is
 * destroyed, whichever path run took.
 */
#include "keys/files/KeyFileSave.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "interaction/Interaction.h"
#include "interaction/SizeText.h"
#include "keys/files/KeyCopyWriter.h"
#include "keys/files/KeyFileNames.h"
#include "keys/files/KeyFileVerification.h"
#include "keys/files/SavedKeysList.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {

constexpr const char* kNoKeyText = "Please input key - use \"Generate key\" button in \"Key generation\" tab";
constexpr const char* kNoFileName = "Please input file name for the key - use \"Save key\" button";
constexpr const char* kKeyTooLong = "Key is longer than 155 characters and cannot be saved";
constexpr const char* kKeyNotSaved = "Key was NOT saved";
constexpr const char* kSavingHeadline = "Saving keys";

// Where the copies go. A path on a local file system stands where a drive letter would:
// only such a target gets the free-space and folder checks, and only a removable or
// optical one is read back instead of being listed in saved-keys.txt.
struct SaveTarget {
    bool local = false;
    bool removable = false;
    std::string drive; // the mount point, named where the drive letter would be
};

// Relative names, a missing driveOf, a failed lookup or a remote drive all give the default
// target, which is neither local nor removable. Such a target skips the space and folder checks
// and is listed in saved-keys.txt.
SaveTarget classifyTarget(const std::string& name, const KeyFileDrives& drives)
{
    if (name.empty() || name.front() != '/' || !drives.driveOf)
        return {};
    const Result<DriveInfo> drive = drives.driveOf(name);
    if (!drive.ok() || drive->isRemote())
        return {};
    return {true, drive->isRemovableOrOptical(), drive->mountPoint};
}

// The dialogs always give full names; a relative one (from the command line) is taken
// from the working folder, so that the checks apply and saved-keys.txt gets a full name.
std::string absoluteName(std::string_view name)
{
    // If the working folder cannot be read, the relative name is kept, and classifyTarget then
    // treats it as not local.
    if (name.empty() || name.front() == '/')
        return std::string(name);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return std::string(name);
    std::string base = folder.string();
    // Keeps the root folder "/" from producing a double slash.
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + std::string(name);
}

std::string folderOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    // "/mnt/k/KEY.TXT" gives "/mnt/k/", with the trailing slash kept. A bare name gives "", which
    // skips the folder check in checkBeforeSaving.
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string existingFileQuestion(const std::string& name)
{
    return "File " + name +
           " already exists. Make sure it does not contain a needed key or whether it should not be wiped. "
           "Cancel saving to this file?";
}

std::string notEnoughSpaceMessage(const SaveTarget& target, int copies, std::int64_t required, std::int64_t available)
{
    const char* keys = copies == 1 ? "key" : "keys";
    return "Not enough free space on drive " + target.drive + ":. To save " + keys + ", " + SizeText(required) +
           " is required and only " + SizeText(available) + " is available. Free space on this drive or save " + keys +
           " on different drive";
}

// Everything that holds the key or names a key file during one save; wiped when it ends.
struct SaveState {
    std::string name;
    std::vector<std::string> copyNames;
    KeyBlock block{};
    std::vector<std::uint8_t> spacingBlock;

    // Runs when the KeySaver that owns this state is destroyed, so early returns from run are
    // covered as well.
    ~SaveState()
    {
        WipeString(name);
        for (std::string& copyName : copyNames)
            WipeString(copyName);
        SecureZero(block.data(), block.size());
        SecureZero(spacingBlock.data(), spacingBlock.size());
    }
};

class KeySaver {
public:
    KeySaver(const KeySaveRequest& request, Interaction& port) : m_request(request), m_port(port) {}

    KeySaveResult run();

private:
    bool checkBeforeSaving(KeySaveResult& result);
    bool openSavedKeysList();
    // Saves every copy until the last one or until the user breaks off.
    void saveCopies(KeySaveResult& result);
    // Saves one copy, asking about an existing file and failures; false ends the loop.
    bool saveCopy(int copy, KeySaveResult& result);
    bool writeCopy(const std::string& copyName, bool& saved);
    bool listCopy(const std::string& copyName);
    void finish(KeySaveResult& result);

    // Returns the button the user pressed, which callers compare with the kButton constants.
    int ask(const std::string& text, int buttons, MessageKind kind)
    {
        return m_port.ShowMessageBox(text, buttons, kind);
    }
    KeySaveResult refuse(KeySaveOutcome outcome, const char* message = nullptr, bool focus = false);

    // Held by reference; saveKeyFiles keeps the request alive for the whole lifetime of the saver.
    const KeySaveRequest& m_request;
    Interaction& m_port;
    SaveState m_state;
    SaveTarget m_target;
    int m_copies = 1;
    int m_spacingKB = 0;
    // Stays empty for removable targets, and also when the list could not be opened and the user
    // went on without it.
    std::optional<SavedKeysList> m_list;
};

KeySaveResult KeySaver::refuse(KeySaveOutcome outcome, const char* message, bool focus)
{
    // clearFileName is always set, so that the user chooses the name again.
    if (message != nullptr)
        ask(message, kButtonOk, MessageKind::Caution);
    KeySaveResult result;
    result.outcome = outcome;
    result.clearFileName = true;
    result.focusFileName = focus;
    return result;
}

KeySaveResult KeySaver::run()
{
    KeySaveResult result;
    // These three checks return before anything is written, and result.copies stays empty.
    if (m_request.keyText.empty()) {
        ask(kNoKeyText, kButtonOk, MessageKind::Caution);
        result.outcome = KeySaveOutcome::NoKeyText;
        return result;
    }
    if (m_request.fileName.empty()) {
        ask(kNoFileName, kButtonOk, MessageKind::Caution);
        result.outcome = KeySaveOutcome::NoFileName;
        return result;
    }
    if (!buildKeyBlock(m_request.keyText, m_state.block)) {
        ask(kKeyTooLong, kButtonOk, MessageKind::Error);
        result.outcome = KeySaveOutcome::KeyTooLong;
        return result;
    }
    // The option fields never give other values; a caller that does gets the nearest.
    m_copies = std::clamp(m_request.copies, 1, kMaximumKeyFileCopies);
    m_spacingKB = std::clamp(m_request.spacingKB, 0, kMaximumCopySpacingKB);
    // The name is made absolute before the question, so the user confirms the full path.
    m_state.name = absoluteName(m_request.fileName);

    const std::string question = "Save " + std::to_string(m_copies) +
                                 (m_copies == 1 ? " copy of key with " : " copies of key with ") +
                                 std::to_string(m_spacingKB) + " KB space to file " + m_state.name + "?";
    // Only Yes goes on; No and Cancel both count as declined.
    if (ask(question, kButtonYes | kButtonNo | kButtonCancel, MessageKind::Question) != kButtonYes) {
        result.outcome = KeySaveOutcome::Declined;
        return result;
    }
    if (!checkBeforeSaving(result))
        return result;

    // All copy names are built up front so that the save, the read-back and the report can index
    // them by copy-1.
    m_state.copyNames.reserve(static_cast<std::size_t>(m_copies));
    for (int copy = 1; copy <= m_copies; ++copy)
        m_state.copyNames.push_back(keyCopyName(m_state.name, copy));
    // The spacing block is filled once and reused for every copy.
    m_state.spacingBlock.assign(kSpacingBlockSize, static_cast<std::uint8_t>(kSpacingFiller));
    // Every copy starts as Error and is marked Saved only after a complete write, so skipped or
    // failed copies show up under errors.
    result.copies.assign(static_cast<std::size_t>(m_copies), KeyCopyStatus::Error);

    if (!m_target.removable && !openSavedKeysList()) {
        result.outcome = KeySaveOutcome::ListRefused;
        result.copies.clear();
        return result;
    }

    m_port.ProgressStart(kSavingHeadline, m_copies);
    saveCopies(result);
    // The list is closed before the summary, whether or not the loop was broken off.
    if (m_list)
        m_list->close();
    // The break button's request has been answered; the read-back starts afresh.
    m_port.ClearAbort();
    finish(result);
    m_port.ProgressFinish();
    return result;
}

bool KeySaver::checkBeforeSaving(KeySaveResult& result)
{
    const std::string& name = m_state.name;
    m_target = classifyTarget(name, m_request.drives);

    if (m_target.local && m_request.drives.freeSpaceOf) {
        // The header is counted whether or not it is written.
        const std::int64_t required =
            m_copies * (static_cast<std::int64_t>(kKeyFileHeaderSize) + m_spacingKB * kSpacingUnit +
                        static_cast<std::int64_t>(kKeyBlockSize));
        const Result<std::int64_t> available = m_request.drives.freeSpaceOf(name);
        // If the free-space query fails, the check is skipped. Only Ignore goes on; OK and Break
        // refuse, with no further message.
        if (available.ok() && available.value() < required &&
            ask(notEnoughSpaceMessage(m_target, m_copies, required, available.value()),
                kButtonOk | kButtonBreak | kButtonIgnore, MessageKind::Error) != kButtonIgnore) {
            result = refuse(KeySaveOutcome::NotEnoughSpace);
            return false;
        }
    }

    // A folder also makes pathExists true, so the folder is checked first to get its own message.
    if (isFolder(name)) {
        ask("There exists folder " + name + " with the same name as selected name of key file. Change file name",
            kButtonOk, MessageKind::Caution);
        result = refuse(KeySaveOutcome::NameIsFolder);
        return false;
    }
    // The question asks whether to cancel, so only No overwrites; Yes and Cancel keep the file.
    if (pathExists(name) &&
        ask(existingFileQuestion(name), kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution) != kButtonNo) {
        result = refuse(KeySaveOutcome::FileKept, kKeyNotSaved);
        return false;
    }

    if (m_target.local) {
        std::string folder = folderOf(name);
        // folder is wiped when this scope ends, on each of the three returns below.
        const WipeOnExit wipeFolder(folder);
        if (!folder.empty() && !isFolder(folder)) {
            if (ask("Folder " + folder + " does not exist. Create it?", kButtonYes | kButtonNo | kButtonCancel,
                    MessageKind::Caution) != kButtonYes) {
                result = refuse(KeySaveOutcome::FolderMissing, kKeyNotSaved, true);
                return false;
            }
            // Judged by whether the folder is there afterwards; made for its owner alone, as the keys in it.
            (void)createFolders(folder, NewFileAccess::OwnerOnly);
            if (!isFolder(folder)) {
                ask("No access in creating folder " + folder + ". Key was NOT saved", kButtonOk, MessageKind::Error);
                result = refuse(KeySaveOutcome::FolderNotCreated);
                return false;
            }
        }
    }
    return true;
}

bool KeySaver::openSavedKeysList()
{
    m_list.emplace();
    // When open returns false, the list is kept and saving goes on. A true result is met with the
    // no-access message.
    if (!m_list->open())
        return true;
    const std::string message = "No access in opening file \"" + m_list->path() +
                                "\". Names of saved key files will not be saved. Keys saved on hard drives, here " +
                                m_state.name + ", should be later wiped for security reasons. See NOTE [F3]";
    // Dropping the list makes listCopy skip it. Continue carries on without listing, and Break
    // makes run return ListRefused.
    m_list.reset();
    return ask(message, kButtonBreak | kButtonContinue, MessageKind::Error) == kButtonContinue;
}

void KeySaver::saveCopies(KeySaveResult& result)
{
    for (int copy = 1; copy <= m_copies; ++copy) {
        if (!saveCopy(copy, result))
            return;
        // Progress advances for every copy that does not end the loop, including a skipped copy.
        m_port.ProgressAdd(1);
        // An abort request is looked at only between copies. Yes stops; No or Cancel clears the
        // request and goes on.
        if (m_port.AbortRequested()) {
            const std::string question =
                "Saving keys aborted after saving " + std::to_string(copy) + " copies of key. Are you sure to abort?";
            if (ask(question, kButtonYes | kButtonNo | kButtonCancel, MessageKind::Question) == kButtonYes)
                return;
            m_port.ClearAbort();
        }
    }
}

bool KeySaver::saveCopy(int copy, KeySaveResult& result)
{
    const std::string& copyName = m_state.copyNames[static_cast<std::size_t>(copy - 1)];
    m_port.ProgressDetail("Key copy No " + std::to_string(copy) + "  ---  " + copyName);

    // The chosen name of copy 1 was already checked in checkBeforeSaving.
    if (copy > 1) {
        if (isFolder(copyName)) {
            const int answer = ask("There exists folder " + copyName +
                                       " with the same name as name of key file copy. This copy of key cannot be saved",
                                   kButtonBreak | kButtonContinue, MessageKind::Error);
            // Continue skips this copy, which stays Error, and goes on with the next one.
            return answer == kButtonContinue;
        }
        if (pathExists(copyName)) {
            const int answer = ask(existingFileQuestion(copyName),
                                   kButtonYes | kButtonNo | kButtonCancel | kButtonBreak, MessageKind::Caution);
            if (answer == kButtonBreak)
                return false;
            // Yes and Cancel keep the existing file and leave this copy as Error.
            if (answer != kButtonNo)
                return true; // keep that file, go on with the next copy
        }
    }

    bool saved = false;
    if (!writeCopy(copyName, saved))
        return false;
    // A failure the user went past with Continue leaves the copy as Error and goes on with the
    // next copy.
    if (!saved)
        return true;

    result.copies[static_cast<std::size_t>(copy - 1)] = KeyCopyStatus::Saved;
    ++result.saved;
    (void)setReadOnlyArchive(copyName); // protection only; the copy is good without it
    // Whether saving goes on now depends on listing the copy.
    return listCopy(copyName);
}

bool KeySaver::writeCopy(const std::string& copyName, bool& saved)
{
    // The loop repeats only on Retry, which calls writeKeyCopy again with the same arguments.
    for (;;) {
        switch (writeKeyCopy(copyName, m_state.block, m_request.withHeader, m_spacingKB, m_state.spacingBlock)) {
        case KeyCopyWrite::Written:
            saved = true;
            return true;
        case KeyCopyWrite::CreateFailed: {
            const int answer = ask("No access in creating key file " + copyName,
                                   kButtonRetry | kButtonBreak | kButtonContinue, MessageKind::Error);
            if (answer == kButtonRetry)
                continue;
            return answer == kButtonContinue;
        }
        case KeyCopyWrite::FillFailed: {
            const int answer =
                ask("Error in writing to key file " + copyName + ". Probably not enough free space on disk",
                    kButtonRetry | kButtonBreak | kButtonContinue, MessageKind::Error);
            if (answer == kButtonRetry)
                continue;
            return answer == kButtonContinue;
        }
        // No Retry is offered here, since part of the key may already be in the file.
        case KeyCopyWrite::KeyBlockFailed: {
            const int answer =
                ask("Error in writing to key file " + copyName +
                        ". Part of the key was probably written to the file. Check content of the file and if it "
                        "contains parts of the key, WIPE this file for security reasons (option \"Add files\" and "
                        "\"Wipe\" in application's main window)",
                    kButtonBreak | kButtonContinue, MessageKind::Error);
            return answer == kButtonContinue;
        }
        }
        // Reached only for a value that none of the cases handles; it ends the save.
        return false;
    }
}

bool KeySaver::listCopy(const std::string& copyName)
{
    // Returns true without asking when the target is removable, no list is open, or append returns
    // false. Only a true result from append brings up the message.
    if (m_target.removable || !m_list || !m_list->isOpen() || !m_list->append(copyName))
        return true;
    const std::string message = "No access in writing to file " + m_list->path() + ". Name of saved key file " +
                                copyName +
                                " was not saved. Keys saved on hard drives should be later WIPED for security "
                                "reasons. See NOTE [F3]";
    return ask(message, kButtonBreak | kButtonContinue, MessageKind::Error) == kButtonContinue;
}

void KeySaver::finish(KeySaveResult& result)
{
    // With no copy saved, no summary, read-back or report follows.
    if (result.saved == 0) {
        ask("None of the planned " + std::to_string(m_copies) + " key copies was saved", kButtonOk, MessageKind::Error);
        result.outcome = KeySaveOutcome::NoneSaved;
        return;
    }
    result.outcome = result.saved < m_copies ? KeySaveOutcome::PartlySaved : KeySaveOutcome::Saved;

    KeySaveSummary summary = keySaveSummary(m_state.name, m_copies, result.saved);
    const WipeOnExit wipeSummary(summary.text);
    KeyVerificationRun verification = KeyVerificationRun::None;
    // On a removable target the user is asked to reinsert the disk before the copies are read
    // back. result.copies and saved are passed to the read-back together with the key block.
    if (m_target.removable) {
        std::string message = keySaveSummaryBeforeVerification(summary.text, m_copies, m_target.drive);
        const WipeOnExit wipeMessage(message);
        ask(message, kButtonOk, summary.kind);
        verification = verifyKeyCopies(m_state.copyNames, result.copies, m_state.block, result.saved, m_port);
    } else {
        ask(summary.text, kButtonOk, summary.kind);
    }

    // The names and statuses are read as parallel lists; verification decides which status the
    // report counts as good.
    std::string report = keySaveReport(m_state.copyNames, result.copies, verification);
    const WipeOnExit wipeReport(report);
    m_port.ShowInformation(report);
}

} // namespace

KeySaveResult saveKeyFiles(const KeySaveRequest& request, Interaction& port)
{
    // The saver is local, so its SaveState is wiped as soon as saveKeyFiles returns.
    KeySaver saver(request, port);
    return saver.run();
}

} // namespace zorv
