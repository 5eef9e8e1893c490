/*
 * Runs the steps that come before an archive is written, then hands it to ArchiveWriter.
 * CreateArchive prepares the write, asks for keys, lets a window choose the archive, attaches the
 * stub for a self-decrypting archive and makes a fresh vector. UpdateArchive does the same with
 * the open archive's key, vector storage and compression setting. Every early return after
 * preparation releases buffer B. write() gives the writer a WipeAfterWriteFollowUp built from the
 * list, port and key set.
 */
#include "operations/write/ArchiveWriting.h"

#include <array>

#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveWriteQuestions.h"
#include "archive/write/ArchiveWriter.h"
#include "archive/write/VolumeSetWriter.h"
#include "keys/SecureBuffer.h"
#include "operations/ApplicationContext.h"
#include "operations/write/FreshVector.h"
#include "operations/write/WipeAfterWriteFollowUp.h"

namespace zorv {

namespace {

ArchiveWriteServices servicesFor(ApplicationContext& app, Interaction& port,
                                 std::span<std::uint8_t, kArchiveKeySize> key,
                                 std::span<std::uint8_t, kVectorSize> vector, VolumeSetWriter& volumes,
                                 const ArchiveWriteWindows& windows)
{
    return ArchiveWriteServices{app.cipher(),
                                key,
                                vector,
                                volumes,
                                app.buffers(),
                                port,
                                app.list(),
                                SystemDriveQueries(),
                                windows.showInformation,
                                windows.foldersWalked};
}

bool chooseArchive(const ArchiveWriteWindows& windows, ArchiveWriteRequest& request)
{
    // With no chooser window, the request is used as it stands.
    return !windows.chooseArchive || windows.chooseArchive(request);
}

ArchiveWriteResult write(ApplicationContext& app, Interaction& port, ArchiveWriter& writer,
                         const ArchiveWriteRequest& request, OpenArchiveState* openArchive)
{
    WipeAfterWriteFollowUp wipe(app.list(), port, app.keys());
    ArchiveWriteResult result;
    // stop is Written whenever the writer ran; how the writing went is in outcome.
    result.stop = ArchiveWriteStop::Written;
    result.outcome = writer.WriteArchive(request, openArchive, &wipe);
    return result;
}

} // namespace

ArchiveWriteResult CreateArchive(ApplicationContext& app, Interaction& port, ArchiveWriteRequest& request,
                                 const std::optional<StubSource>& stub, const ArchiveKeySource& keys,
                                 const ArchiveWriteWindows& windows)
{
    // The key lives in SecureBytes. It is zeroed explicitly on the later failures, after the key
    // source has filled it.
    SecureBytes key(kArchiveKeySize);
    std::array<std::uint8_t, kVectorSize> vector{};
    const std::span<std::uint8_t, kArchiveKeySize> keySpan(key.data(), kArchiveKeySize);
    VolumeSetWriter volumes(ArchiveCrypto{app.cipher(), keySpan, vector}, app.buffers());
    WorkBuffers& buffers = app.buffers();
    // Here the fourth argument is false and compression follows the request. UpdateArchive passes
    // true and the open archive's compressed flag instead.
    if (!PrepareArchiveWrite(port, app.list(), buffers, false, request.compress, request.wipe, request.wipeRounds))
        return {};
    if (!keys(keySpan)) {
        buffers.releaseB();
        return {ArchiveWriteStop::NoKeys, {}};
    }
    if (!chooseArchive(windows, request)) {
        SecureZero(key.data(), key.size());
        buffers.releaseB();
        return {};
    }
    // Without a located stub, a self-decrypting request gets no stub source set here.
    if (request.selfDecrypting && stub)
        volumes.setStubSource(*stub);
    // The vector is made only after the archive is chosen, so a cancelled choice returns before
    // MakeFreshVector is called.
    if (!MakeFreshVector(app.cipher(), vector)) {
        SecureZero(key.data(), key.size());
        buffers.releaseB();
        return {ArchiveWriteStop::NoFreshVector, {}};
    }
    ArchiveWriter writer(servicesFor(app, port, keySpan, vector, volumes, windows));
    return write(app, port, writer, request, nullptr);
}

ArchiveWriteResult UpdateArchive(ApplicationContext& app, Interaction& port, OpenedArchive& archive,
                                 ArchiveWriteRequest& request, const std::optional<StubSource>& stub,
                                 const ArchiveWriteWindows& windows)
{
    OpenArchiveState& state = archive.state();
    if (!PrepareArchiveWrite(port, archive.list(), archive.buffers(), true, state.compressed, request.wipe,
                             request.wipeRounds))
        return {};
    const ArchiveCrypto crypto = archive.crypto();
    // Here the vector comes first. It is written into the open archive's crypto vector, which is
    // zeroed again if the choice is cancelled.
    if (!MakeFreshVector(app.cipher(), crypto.vector)) {
        archive.buffers().releaseB();
        return {ArchiveWriteStop::NoFreshVector, {}};
    }
    if (!chooseArchive(windows, request)) {
        SecureZero(crypto.vector.data(), crypto.vector.size());
        archive.buffers().releaseB();
        return {};
    }
    // The writer opens the old archive in its own source slot; the open archive's reading
    // volumes are left alone.
    VolumeSetWriter volumes(crypto, archive.buffers());
    if (request.selfDecrypting && stub)
        volumes.setStubSource(*stub);
    ArchiveWriter writer(servicesFor(app, port, archive.key(), crypto.vector, volumes, windows));
    // The open archive's state goes to the writer, where CreateArchive passes nullptr.
    return write(app, port, writer, request, &state);
}

} // namespace zorv
