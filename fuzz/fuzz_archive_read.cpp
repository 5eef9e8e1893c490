// Reads an archive made of arbitrary bytes the way opening and verification do: both
// header copies, the comment, both name-block copies, then every listed file record
// (authenticated and, in a compressed archive, inflated) into an empty sink.
//
// The key is fixed (bytes i * 7 + 3, the key make_archive_fuzz_seeds writes the seed
// archives under), so that the seeds get past the MACs and the fuzzer explores what lies
// behind them.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "archive/ArchiveReader.h"
#include "archive/FileRecordDecryption.h"
#include "archive/OpenArchiveState.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "list/EntryList.h"

namespace {

// Never Retry (a retry of a failed read fails again and would never end): Break, else
// Continue, else OK, else whatever else is offered.
class NoRetryInteraction : public zorv::Interaction {
protected:
    int presentMessageBox(const std::string&, int buttons, zorv::MessageKind) override
    {
        for (const int button : {zorv::kButtonBreak, zorv::kButtonContinue, zorv::kButtonOk, zorv::kButtonCancel,
                                 zorv::kButtonNo, zorv::kButtonIgnore, zorv::kButtonYes}) {
            if ((buttons & button) != 0)
                return button;
        }
        return buttons & -buttons;
    }
    void presentInformation(const std::string&) override {}
    void presentProgress(zorv::ProgressEvent) override {}
};

std::string archiveFile()
{
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz_archive_read.XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        return std::string(folder) + "/ARCH.DAT";
    }();
    return path;
}

constexpr std::size_t kMostRecords = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = archiveFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    zorv::ZorvCipher cipher;
    std::array<std::uint8_t, 64> key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::array<std::uint8_t, 16> vector{};
    const zorv::ArchiveCrypto crypto{cipher, key, vector};
    zorv::WorkBuffers buffers;
    NoRetryInteraction interaction;
    zorv::VolumeSet volumes(crypto, buffers);
    zorv::EntryList list;
    zorv::ArchiveReader reader(volumes, crypto, buffers, interaction, list);
    zorv::OpenArchiveState state;
    state.name = path;

    // Silent first (the verification after writing), then interactive, which lists.
    (void)reader.ReadArchive(state, false);
    state.name = path;
    if (reader.ReadArchive(state, true) != zorv::ArchiveReadResult::Opened)
        return 0;

    zorv::FileRecordReader records(volumes, crypto, buffers, interaction);
    std::size_t decrypted = 0;
    for (const zorv::SelectionEntry* entry = list.head(); entry != nullptr && decrypted < kMostRecords;
         entry = entry->next()) {
        if (!zorv::isFileKind(entry->kind()))
            continue;
        ++decrypted;
        if (!zorv::VolumeOpenUsable(volumes.VolumeOpen(zorv::kArchiveSlot, path)))
            break;
        if (volumes.VolumeSeek(zorv::kArchiveSlot, false, entry->dataPosition()) == zorv::VolumeSeekResult::Ok) {
            zorv::DecryptedFileInfo info;
            (void)records.DecryptFileRecord(zorv::kArchiveSlot, entry->size(), {}, info);
        }
        (void)volumes.VolumeClose(zorv::kArchiveSlot);
    }
    return 0;
}
