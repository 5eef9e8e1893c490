/*
 * Tests that Workspace leaves no key material behind. It covers closing an archive, wiping,
 * destruction, the end of a key flow, taking typed keys and moving or comparing accepted keys. The
 * helpers drive the same sequence the key input window uses: begin entry, take the typed text,
 * accept it into the KeySet's accumulator, end entry. fillEverything then plants non-zero data in
 * every store, so a later all-zero check proves that something cleared it. The ZorvCipher is owned
 * by each test and only referenced by the Workspace, so its permutation can still be inspected
 * after the workspace is gone. The WorkspaceOpening fixture writes a real archive under a typed
 * key and opens it again, checking which object ends up holding the key.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "operations/OpenedArchive.h"
#include "operations/Workspace.h"
#include "operations/write/ArchiveWriting.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

// True for an empty span as well; every caller passes a fixed-size key or vector.
bool allZero(std::span<const std::uint8_t> bytes)
{
    return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte == 0; });
}

// A wiped cipher is recognised by its permutation P being the identity, P[i] == i for every index.
bool identityPermutation(const ZorvCipher& cipher)
{
    const ZorvState state = cipher.State();
    for (std::size_t i = 0; i < state.P.size(); ++i) {
        if (state.P[i] != i)
            return false;
    }
    return true;
}

// A key typed and accepted at the key input window: the accumulator holds its fold.
void acceptKey(Workspace& workspace, std::string text)
{
    // The order matters: the typed key is folded into the accumulator by acceptInputKeys, between
    // beginKeyEntry and endKeyEntry.
    workspace.beginKeyEntry();
    // takeTypedKey also zeroes the caller's string; the text is a by-value copy, so the argument
    // itself is untouched.
    EXPECT_TRUE(workspace.takeTypedKey(text));
    workspace.keys().acceptInputKeys();
    workspace.endKeyEntry(KeyWindow::InputWindow);
}

// Everything a key can leave behind: the typed key, the accepted keys, the vector, the
// scratch space, and an open archive with its own key, name and comment.
void fillEverything(Workspace& workspace)
{
    acceptKey(workspace, "first key");
    workspace.keys().makeVectorSilent();
    workspace.setTypedKey("typed but not accepted");
    // 0x77 and 0x5a are just non-zero fillers; any non-zero byte makes the later zero checks
    // meaningful.
    std::ranges::fill(workspace.keys().workBuffer().span(), std::uint8_t{0x77});
    OpenArchiveState& archive = workspace.archive();
    std::ranges::fill(archive.key(), std::uint8_t{0x5a});
    archive.name = "/somewhere/secret.zorv";
    archive.comment = "a comment";
    // Update is chosen so the reset to Decryption after close can be seen.
    archive.mode = ArchiveOpenMode::Update;
    archive.open = true;
}

void expectArchiveForgotten(const Workspace& workspace)
{
    EXPECT_FALSE(workspace.archiveOpen());
    EXPECT_TRUE(allZero(workspace.archive().key()));
    EXPECT_TRUE(workspace.archive().name.empty());
    EXPECT_TRUE(workspace.archive().comment.empty());
    // The accumulator is checked here too, so every test using this helper also proves that the
    // accepted keys were dropped.
    EXPECT_TRUE(allZero(workspace.keys().KeyAccumulator()));
}

TEST(Workspace, CloseForgetsTheArchiveAndTheAcceptedKeys)
{
    ZorvCipher cipher;
    Workspace workspace(cipher);
    fillEverything(workspace);
    // Guards the test's premise: the accumulator must hold a fold before close can be shown to
    // clear it.
    ASSERT_FALSE(allZero(workspace.keys().KeyAccumulator()));

    workspace.close();

    expectArchiveForgotten(workspace);
    // Closing also resets the mode to Decryption.
    EXPECT_EQ(workspace.archiveMode(), ArchiveOpenMode::Decryption);
}

TEST(Workspace, WipeLeavesNoKeyAnywhere)
{
    ZorvCipher cipher;
    Workspace workspace(cipher);
    fillEverything(workspace);

    // Beyond close, wipe also clears the typed key, the vector and the work buffer, and resets the
    // shared cipher's permutation.
    workspace.wipe();

    expectArchiveForgotten(workspace);
    EXPECT_TRUE(workspace.typedKey().empty());
    EXPECT_TRUE(allZero(workspace.keys().InitializationVector()));
    EXPECT_TRUE(workspace.keys().workBuffer().isZero());
    EXPECT_TRUE(identityPermutation(cipher));
}

TEST(Workspace, DestructionWipesAsWipeDoes)
{
    // The stores go with the workspace; the cipher it shares outlives it and shows the wipe ran.
    ZorvCipher cipher;
    {
        Workspace workspace(cipher);
        fillEverything(workspace);
        // Without this fold the permutation would still be the identity and the check after the
        // scope would prove nothing.
        workspace.keys().FoldKey(); // leaves the permutation of a key schedule in the cipher
        ASSERT_FALSE(identityPermutation(cipher));
    }
    // The workspace's destructor has run by now; only the cipher it referenced survives to show
    // the reset.
    EXPECT_TRUE(identityPermutation(cipher));
}

TEST(Workspace, TheEndOfAFlowWipesItsKeysAndVectorButNotTheOpenArchive)
{
    ZorvCipher cipher;
    Workspace workspace(cipher);
    fillEverything(workspace);
    {
        // Holding FlowKeys keeps the keys alive; its destruction at the closing brace clears them.
        const Workspace::FlowKeys flow = workspace.flowKeys();
        EXPECT_FALSE(allZero(workspace.keys().KeyAccumulator()));
    }
    // The flow's end clears the accumulator and the vector, while the open archive keeps its own
    // key.
    EXPECT_TRUE(allZero(workspace.keys().KeyAccumulator()));
    EXPECT_TRUE(allZero(workspace.keys().InitializationVector()));
    EXPECT_TRUE(workspace.archiveOpen());
    EXPECT_FALSE(allZero(workspace.archive().key()));
}

TEST(Workspace, TypedKeysAreTakenAndTheirSourceOverwritten)
{
    ZorvCipher cipher;
    Workspace workspace(cipher);
    std::string typed = "correct horse";
    EXPECT_TRUE(workspace.takeTypedKey(typed));
    EXPECT_EQ(workspace.typedKey(), "correct horse");
    // The source string keeps its 13 characters, each overwritten with a zero byte.
    EXPECT_EQ(typed, std::string(13, '\0'));

    std::string tooLong(KeySet::kMaxKeyTextLength + 1, 'x');
    // A text one byte over kMaxKeyTextLength is refused and the previous typed key stays. The
    // refused text is still overwritten.
    EXPECT_FALSE(workspace.takeTypedKey(tooLong));
    EXPECT_EQ(workspace.typedKey(), "correct horse");
    EXPECT_EQ(tooLong, std::string(KeySet::kMaxKeyTextLength + 1, '\0'));

    workspace.clearTypedKey();
    EXPECT_TRUE(workspace.typedKey().empty());
}

TEST(Workspace, AcceptedKeysAreMovedOrComparedOnce)
{
    ZorvCipher cipher;
    Workspace workspace(cipher);
    acceptKey(workspace, "the key");
    std::array<std::uint8_t, kArchiveKeySize> key{};
    // The fold is moved into key, and the accumulator is left zeroed.
    workspace.takeAcceptedKeys(key);
    EXPECT_FALSE(allZero(key));
    EXPECT_TRUE(allZero(workspace.keys().KeyAccumulator()));

    acceptKey(workspace, "the key");
    // The same text folds to the same bytes. Comparing consumes the accumulator just as moving
    // does.
    EXPECT_TRUE(workspace.acceptedKeysEqual(key));
    EXPECT_TRUE(allZero(workspace.keys().KeyAccumulator()));

    acceptKey(workspace, "another key");
    // A different text does not match, and the accumulator is cleared all the same.
    EXPECT_FALSE(workspace.acceptedKeysEqual(key));
    EXPECT_TRUE(allZero(workspace.keys().KeyAccumulator()));
}

// A real archive written by the engine under a typed key, opened again through the workspace.
class WorkspaceOpening : public ::testing::Test {
protected:
    WorkspaceOpening()
    {
        // Any interaction the script did not expect becomes a test failure instead of a blocked
        // dialog.
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }

    std::string writeArchive(const std::string& keyText)
    {
        const std::string name = m_folder.writeFile("content.txt", "what the archive holds");
        // 22 is the byte length of "what the archive holds", the file written just above.
        EXPECT_EQ(AddLines(m_app.list(), m_port, m_folder.path(), {{"content.txt", false, 22}}).outcome,
                  AddOutcome::Completed);
        ArchiveWriteRequest request;
        request.archiveName = m_folder.file("kept.zorv");
        // Called by the engine when it needs the archive key: it accepts keyText and moves the
        // fold into the engine's span.
        const ArchiveKeySource keys = [&](std::span<std::uint8_t, kArchiveKeySize> key) {
            acceptKey(workspace(), keyText);
            workspace().takeAcceptedKeys(key);
            return true;
        };
        const ArchiveWriteResult result = CreateArchive(m_app, m_port, request, std::nullopt, keys);
        EXPECT_EQ(result.stop, ArchiveWriteStop::Written);
        // Ends the writing flow and empties the list, so the later open starts with no keys and no
        // entries.
        workspace().endFlow();
        m_app.list().ChainClear();
        return request.archiveName;
    }

    ArchiveOpenEnd open(const std::string& name, const ArchiveKeyCollector& collect)
    {
        // The reader lives only for this call; the workspace keeps what it needs from it.
        OpenedArchive reading(m_app, m_port);
        return workspace().open(reading, name, collect);
    }

    Workspace& workspace() { return m_app.workspace(); }

    TemporaryFolder m_folder;
    ScriptedInteraction m_port;
    // m_port is declared before m_app, so it exists when the context is built with a reference to
    // it.
    ApplicationContext m_app{m_port};
};

TEST_F(WorkspaceOpening, TheOpenArchiveKeepsTheKeysAndTheKeySetKeepsNone)
{
    const std::string name = writeArchive("archive key");
    // The expected archive key is the fold of the same text, taken the same way the writer took
    // it.
    std::array<std::uint8_t, kArchiveKeySize> expected{};
    acceptKey(workspace(), "archive key");
    workspace().takeAcceptedKeys(expected);

    // The collector accepts the key and picks Update; the workspace then moves the fold into the
    // open archive.
    const ArchiveOpenEnd end = open(name, [&]() -> std::optional<ArchiveOpenMode> {
        acceptKey(workspace(), "archive key");
        return ArchiveOpenMode::Update;
    });

    ASSERT_EQ(end, ArchiveOpenEnd::Opened);
    EXPECT_TRUE(workspace().archiveOpen());
    EXPECT_EQ(workspace().archiveMode(), ArchiveOpenMode::Update);
    EXPECT_EQ(workspace().archive().name, name);
    EXPECT_TRUE(std::ranges::equal(workspace().archive().key(), expected));
    // After a successful open the key lives only in the archive state, not in the KeySet.
    EXPECT_TRUE(allZero(workspace().keys().KeyAccumulator()));

    workspace().close();
    expectArchiveForgotten(workspace());
}

TEST_F(WorkspaceOpening, GivingUpAtTheKeyWindowLeavesNothingOpen)
{
    const std::string name = writeArchive("archive key");
    // Something already looks open before opening starts; the opening must close it even though it
    // fails.
    fillEverything(workspace()); // an archive shown before is closed by the opening
    const ArchiveOpenEnd end = open(name, [&]() -> std::optional<ArchiveOpenMode> {
        acceptKey(workspace(), "accepted, then the window was left"); // as if accepted, then given up
        // Returning no mode after a key was accepted must still discard that key, which
        // expectArchiveForgotten checks.
        return std::nullopt;
    });
    EXPECT_EQ(end, ArchiveOpenEnd::NoKeys);
    expectArchiveForgotten(workspace());
}

TEST_F(WorkspaceOpening, AMissingArchiveAsksNoKeysAndLeavesNothingOpen)
{
    fillEverything(workspace());
    // The missing file leads to one question, answered with Cancel, so the result is Declined.
    m_port.expectQuestion("", kButtonCancel);
    bool asked = false;
    const ArchiveOpenEnd end = open(m_folder.file("absent.zorv"), [&]() -> std::optional<ArchiveOpenMode> {
        asked = true;
        return ArchiveOpenMode::Decryption;
    });
    EXPECT_EQ(end, ArchiveOpenEnd::Declined);
    // The collector is never reached, so no key is asked for a file that does not exist.
    EXPECT_FALSE(asked);
    expectArchiveForgotten(workspace());
}

} // namespace
} // namespace zorv
