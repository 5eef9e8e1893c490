/*
 * Runs one extraction. It restores the archive's working key, fills a request from the archive's
 * state and the caller's choices, and decrypts the marked entries of the archive's list.
 */
#include "operations/ArchiveExtraction.h"

#include "operations/OpenedArchive.h"

namespace zorv {

ExtractionOutcome ExtractMarkedEntries(OpenedArchive& archive, Interaction& port, ExtractionMode mode,
                                       const std::string& chosenFolder, NewFileAccess access)
{
    archive.restoreWorkingKey();
    Extraction extraction(archive.volumes(), archive.crypto(), archive.buffers(), port);
    ExtractionRequest request;
    request.archiveName = archive.state().name;
    request.selfDecrypting = archive.state().selfDecrypting;
    request.compressed = archive.state().compressed;
    request.mode = mode;
    request.chosenFolder = chosenFolder;
    request.access = access;
    const ExtractionOutcome outcome = extraction.Decrypt(archive.list(), request);
    // The working key is wiped once Decrypt returns, before the outcome goes back.
    archive.wipeWorkingKey();
    return outcome;
}

} // namespace zorv
