#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "TemporaryFolder.h"
#include "archive/OpenArchiveState.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveWriteRequest.h"
#include "archive/write/ArchiveWriter.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/KeySet.h"
#include "list/EntryList.h"
#include "operations/write/WipeAfterWriteFollowUp.h"

namespace zorv::test {

// The scripted port with a hook on every new headline and on every question, so that a
// test can act at a chosen phase (say, damage the archive just before it is verified, or
// mend a file before the answer is Retry).
class HookedInteraction : public ScriptedInteraction {
public:
    std::function<void(const std::string& headline)> onHeadline;
    std::function<void(const std::string& question)> onQuestion;

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override
    {
        if (onQuestion)
            onQuestion(text);
        return ScriptedInteraction::presentMessageBox(text, buttons, kind);
    }
    void presentProgress(ProgressEvent event) override
    {
        ScriptedInteraction::presentProgress(event);
        if (event == ProgressEvent::Headline && onHeadline)
            onHeadline(Progress().headline());
    }
};

// Source files in a temporary folder, the writer with everything it needs, a pretended
// local EXT4 drive with plenty of room, and helpers that open and extract what it wrote.
class ArchiveWriterFixture : public ::testing::Test {
public:
    ArchiveWriterFixture();
    ~ArchiveWriterFixture() override;

    // Full path below the source folder.
    std::string source(const std::string& relative) const { return m_folder.file("src/" + relative); }
    std::string makeFile(const std::string& relative, const Bytes& content) const;
    std::string makeFolder(const std::string& relative) const;

    // Puts source items (relative paths, folders ending with '/') on the list as the
    // selection window does.
    void select(const std::vector<std::string>& relatives);

    ArchiveWriteRequest request(const std::string& archiveName) const;
    // Encrypt: the first questions, then the writer. The key is the fixture's key.
    ArchiveWriteOutcome create(const ArchiveWriteRequest& request);
    // Opens an archive for update, its entries on the list.
    void openForUpdate(const std::string& name, bool selfDecrypting = false);
    ArchiveWriteOutcome update(const ArchiveWriteRequest& request);
    // The writer alone (after PrepareArchiveWrite or instead of it).
    ArchiveWriteOutcome write(const ArchiveWriteRequest& request, bool update);

    // Reads an archive under the fixture key and decrypts everything below a fresh folder;
    // returns that folder ("" when the archive did not open or did not decrypt cleanly).
    std::string extractAll(const std::string& name, bool selfDecrypting = false, std::string* comment = nullptr);

    std::vector<std::string> messageTexts() const;
    std::string lastMessage() const;
    bool sawMessage(const std::string& text) const;

    TemporaryFolder m_folder;
    ZorvCipher m_cipher;
    std::array<std::uint8_t, 64> m_archiveKey{};
    std::array<std::uint8_t, 64> m_key{};
    std::array<std::uint8_t, 16> m_vector{};
    WorkBuffers m_buffers;
    HookedInteraction m_port;
    VolumeSetWriter m_volumes;
    EntryList m_list;
    KeySet m_keys;
    WipeAfterWriteFollowUp m_followUp;
    Bytes m_stub;
    OpenArchiveState m_open;
    DriveInfo m_drive;
    std::int64_t m_freeSpace = 1'000'000'000'000;
    std::vector<ArchiveInformation> m_shownInformation;
    ArchiveWriter m_writer;

private:
    int m_extractions = 0;
};

} // namespace zorv::test
