/*
 * Builds the texts shown at the end of a save: a summary line with its message kind, the request
 * to reinsert the disk before verification, and the final report of good and failed copies.
 * keySaveSummary names the copies with keyCopyName and splitExtension, the same scheme the save
 * uses, and wipes its temporary name parts. keySaveReport reads copyNames and statuses as parallel
 * vectors indexed by copy.
 */
#include "keys/files/KeyFileSaveReport.h"

#include "keys/files/KeyFileNames.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {

constexpr std::size_t kDashLineLength = 118;

void addLine(std::string& report, std::string_view line)
{
    report.append(line).append("\n");
}

} // namespace

KeySaveSummary keySaveSummary(std::string_view name, int copies, int saved)
{
    const std::string nameText(name);
    // Any shortfall gives an Error summary with both counts, for example "Only 3 out of planned
    // 5".
    if (saved < copies) {
        return {"Only " + std::to_string(saved) + " out of planned " + std::to_string(copies) +
                    " key copies were saved. Name of key file: " + nameText,
                MessageKind::Error};
    }
    if (copies == 1)
        return {"1 copy of key was successfully saved to file " + nameText, MessageKind::Information};
    if (copies == 2) {
        // For "KEY.TXT" the second name is "KEY_1.TXT".
        std::string second = keyCopyName(name, 2);
        const WipeOnExit wipeSecond(second);
        return {"2 copies of key were successfully saved to files " + nameText + " and " + second,
                MessageKind::Information};
    }
    FileNameParts parts = splitExtension(name);
    // For 5 copies of "KEY.TXT" this reads "KEY.TXT and KEY_1.TXT ... KEY_4.TXT".
    KeySaveSummary summary{std::to_string(copies) + " copies of key were successfully saved to files " + nameText +
                               " and " + parts.base + "_1" + parts.extension + " ... " + parts.base + "_" +
                               std::to_string(copies - 1) + parts.extension,
                           MessageKind::Information};
    WipeString(parts.base);
    WipeString(parts.extension);
    return summary;
}

std::string keySaveSummaryBeforeVerification(const std::string& summary, int copies, std::string_view drive)
{
    return summary + (copies == 1 ? ". File will be verified" : ". Files will be verified") +
           " - TO RESET SYSTEM CACHE, REMOVE DISK FROM DRIVE " + std::string(drive) +
           ": THEN INSERT IT AGAIN AND PRESS OK";
}

std::string keySaveReport(const std::vector<std::string>& copyNames, const std::vector<KeyCopyStatus>& statuses,
                          KeyVerificationRun verification)
{
    const std::string dashes(kDashLineLength, '-');
    // Without a read-back, Saved counts as good; after one, only Verified does.
    const KeyCopyStatus good =
        verification == KeyVerificationRun::None ? KeyCopyStatus::Saved : KeyCopyStatus::Verified;
    std::string report;
    switch (verification) {
    case KeyVerificationRun::None:
        addLine(report, "Names of correctly saved key files:");
        break;
    case KeyVerificationRun::Complete:
        addLine(report, "Names of correctly saved and verified key files:");
        break;
    case KeyVerificationRun::Aborted:
        addLine(report, "Names of correctly saved key files (verification was aborted):");
        break;
    }
    addLine(report, dashes);
    for (std::size_t i = 0; i < copyNames.size(); ++i) {
        // statuses must have at least as many entries as copyNames.
        if (statuses[i] == good)
            addLine(report, copyNames[i]);
    }
    // After an aborted read-back, copies still marked Saved are listed separately as not verified.
    if (verification == KeyVerificationRun::Aborted) {
        for (std::size_t i = 0; i < copyNames.size(); ++i) {
            if (statuses[i] == KeyCopyStatus::Saved)
                addLine(report, "NOT VERIFIED:  " + copyNames[i]);
        }
    }
    addLine(report, dashes);
    addLine(report, "");
    addLine(report, "Names of key files saved with errors:");
    addLine(report, dashes);
    // Copies left as Error, whether skipped, failed or kept as existing files, are listed here.
    for (std::size_t i = 0; i < copyNames.size(); ++i) {
        if (statuses[i] == KeyCopyStatus::Error)
            addLine(report, "ERROR:  " + copyNames[i]);
    }
    // The closing dash line has no trailing newline.
    report.append(dashes);
    return report;
}

} // namespace zorv
