/*
 * Runs text encrypt and text decrypt in-process, in a fresh folder for each test. It checks the
 * armoured message format and round trips with keys from descriptors, typed keys, generated key
 * files and the constant --no-key key, as well as the handling of line ends and binary data. It
 * also checks each refusal: failed authentication, malformed messages, bad or missing key options,
 * over-long, empty, equal or mismatched keys, existing output files and unreadable input. Success,
 * failure, usage and with-errors exits are told apart by status, and the fixed messages by their
 * text on the error stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CliTestSupport.h"
#include "ScopedUmask.h"
#include "cli/ExitStatus.h"

namespace zorv::cli {
namespace {

using test::contains;
using test::KeyPipe;
using test::readFileIfPresent;
using test::runTool;
using test::TemporaryFolder;
using test::ToolRun;
using test::writeFile;

// Exact texts the tool writes to the error stream; the tests look for them as substrings.
const std::string kMacError = "Error: MAC: Error - text corrupted or incorrect key used. Restore previous text?";
const std::string kMacOk = "Information: MAC: OK - Decryption finished successfully";
const std::string kIncorrectFormat = "Error: Text for decryption has incorrect format. Decryption cannot proceed";

// Line ends travel as CR LF inside a message and come back as LF.
const std::string kText = "Meet at noon\nby the old mill.\n";

// Each test gets its own TemporaryFolder, which also points the tool's configuration folder into
// it, so saved-key lists never carry over between tests.
class TextCommands : public ::testing::Test {
protected:
    // Encrypts kText from a file with the keys of a pipe; the armoured message.
    std::string encryptWithKeys(const std::string& keys)
    {
        // Rewrites plain.txt on each call, so repeated calls encrypt the same text; the KeyPipe
        // closes its reading end when this function returns.
        writeFile(m_folder.file("plain.txt"), kText);
        const KeyPipe pipe(keys);
        const ToolRun run = runTool({"text", "encrypt", "--key-fd", pipe.fd(), m_folder.file("plain.txt")});
        EXPECT_EQ(run.status, kExitSuccess) << run.err;
        return run.out;
    }

    TemporaryFolder m_folder;
};

TEST_F(TextCommands, RoundTripWithKeysFromDescriptorsInAnyOrderAndLineEnd)
{
    const std::string message = encryptWithKeys("first key\nsecond key\n");
    // The armour: lines of 40 characters, CR LF ended, the last one too.
    ASSERT_GE(message.size(), 42u);
    // A 40-character first line puts its CR LF at bytes 40 and 41, hence the size of at least 42.
    EXPECT_EQ(message.substr(40, 2), "\r\n");
    EXPECT_EQ(message.substr(message.size() - 2), "\r\n");
    // Encrypting the same text with the same keys twice must give different messages.
    EXPECT_NE(message, encryptWithKeys("first key\nsecond key\n")) << "every message needs a fresh vector";

    // The same keys in the other order, from two descriptors, one of them CR LF ended.
    const KeyPipe second("second key\r\n");
    // This key has no line end at all; the end of the pipe's data ends it.
    const KeyPipe first("first key");
    // The second key's descriptor comes first, so decryption must not depend on key order.
    const ToolRun run = runTool({"text", "decrypt", "--key-fd", second.fd(), "--key-fd", first.fd()}, message);
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out, kText);
    EXPECT_TRUE(contains(run.err, kMacOk));
}

TEST_F(TextCommands, RoundTripWithGeneratedKeyFileFallingBackToTheNextCopy)
{
    const std::string keyFile = m_folder.file("key.txt");
    // Two copies with --spacing 0 give key.txt and key_1.txt.
    const ToolRun generated = runTool({"key", "generate", "-o", keyFile, "--copies", "2", "--spacing", "0"});
    ASSERT_EQ(generated.status, kExitSuccess) << generated.err;

    writeFile(m_folder.file("plain.txt"), kText);
    const std::string messageFile = m_folder.file("message.txt");
    const ToolRun encrypted =
        runTool({"text", "encrypt", "-k", keyFile, "-o", messageFile, m_folder.file("plain.txt")});
    ASSERT_EQ(encrypted.status, kExitSuccess) << encrypted.err;
    EXPECT_TRUE(encrypted.out.empty());

    // The first copy is lost: the key comes from key_1.txt.
    std::filesystem::remove(keyFile);
    const std::string plainFile = m_folder.file("decrypted.txt");
    // Set only now, so it governs the decrypted file created below.
    const zorv::test::ScopedUmask umask(022);
    const ToolRun decrypted = runTool({"text", "decrypt", "-k", keyFile, messageFile, "-o", plainFile});
    EXPECT_EQ(decrypted.status, kExitSuccess) << decrypted.err;
    EXPECT_EQ(readFileIfPresent(plainFile), kText);
    EXPECT_EQ(zorv::test::permissionsOf(plainFile), 0600); // the decrypted text is its owner's alone
    // The error stream records the failed open, the offered next copy and the answer taken, with
    // no input given.
    EXPECT_TRUE(contains(decrypted.err, "Error: No access in opening key file " + keyFile +
                                            ". Try to load key from next file " + m_folder.file("key_1.txt") +
                                            " ?\n  -> Yes\n"));

    // With no copy left the load gives up instead of trying copy numbers without end.
    std::filesystem::remove(m_folder.file("key_1.txt"));
    // Both copies are gone, so the fallback answers Break and the run fails, naming the first key
    // file.
    const ToolRun noKey = runTool({"text", "decrypt", "-k", keyFile, messageFile});
    EXPECT_EQ(noKey.status, kExitFailed);
    EXPECT_TRUE(contains(noKey.err, "  -> Break\n"));
    EXPECT_TRUE(contains(noKey.err, "zorv-cli: no key could be loaded from key file " + keyFile));
}

TEST_F(TextCommands, LineEndsTravelAsCrLfAndBinaryKeepsEveryByte)
{
    // 3000 bytes cycling through the values 0 to 250, which include CR and LF; withoutCr turns
    // each CR into LF for text mode, and the binary copy gains CR LF, LF and a lone CR at its end.
    std::string binary;
    for (int i = 0; i < 3000; ++i)
        binary += static_cast<char>((i * 7919) % 251);
    std::string withoutCr = binary;
    std::replace(withoutCr.begin(), withoutCr.end(), '\r', '\n');
    binary += "\r\n\n\r";
    struct Case {
        const char* what;
        std::string input;
        bool binary;
        std::string back;      // what decryption in the same mode gives
        std::string inMessage; // what decryption with --binary shows of the message's text
    };
    // The same lines with LF and with CR LF; encrypting in text mode stores CR LF either way.
    const std::string unix = "one\ntwo\n\nthree";
    const std::string crlfUnix = "one\r\ntwo\r\n\r\nthree";
    // inMessage is left empty for the CR-free bytes, which skips the --binary look at the stored
    // text.
    for (const Case& c : {
             Case{"text with LF", unix, false, unix, crlfUnix},
             Case{"text with CR LF comes back with LF", crlfUnix, false, unix, crlfUnix},
             Case{"lone CR stays", "a\rb\n", false, "a\rb\n", "a\rb\r\n"},
             Case{"any bytes but CR", withoutCr, false, withoutCr, {}},
             Case{"text with LF, --binary", unix, true, unix, unix},
             Case{"binary data, --binary", binary, true, binary, binary},
         }) {
        SCOPED_TRACE(c.what);
        writeFile(m_folder.file("in"), c.input);
        const std::vector<std::string> mode =
            c.binary ? std::vector<std::string>{"--binary"} : std::vector<std::string>{};
        std::vector<std::string> encrypt = {"text", "encrypt", "--no-key", m_folder.file("in")};
        encrypt.insert(encrypt.end(), mode.begin(), mode.end());
        const ToolRun message = runTool(encrypt);
        ASSERT_EQ(message.status, kExitSuccess) << message.err;

        std::vector<std::string> decrypt = {"text", "decrypt", "--no-key"};
        decrypt.insert(decrypt.end(), mode.begin(), mode.end());
        const ToolRun back = runTool(decrypt, message.out);
        EXPECT_EQ(back.status, kExitSuccess) << back.err;
        EXPECT_EQ(back.out, c.back);
        // Decrypting with --binary shows the stored text without any line-end change: text mode
        // stored each LF as CR LF but left a lone CR as it was, while --binary stored the bytes
        // unchanged.
        if (!c.inMessage.empty()) {
            const ToolRun raw = runTool({"text", "decrypt", "--no-key", "--binary"}, message.out);
            EXPECT_EQ(raw.out, c.inMessage);
        }
    }
}

TEST_F(TextCommands, MessageThatFailsAuthenticationWritesNoPlaintext)
{
    // Flips the character at offset 5 between 'A' and 'B', so it always changes.
    std::string tampered = encryptWithKeys("the key\n");
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    const std::string untouched = encryptWithKeys("the key\n");
    struct Case {
        const char* what;
        std::string message;
        std::string keys;
    };
    // A changed message, a key one letter off and a key set with an extra key must each fail
    // authentication.
    for (const Case& c : {Case{"tampered", tampered, "the key\n"}, Case{"wrong key", untouched, "the kez\n"},
                          Case{"missing key", untouched, "the key\nanother key\n"}}) {
        SCOPED_TRACE(c.what);
        const std::string outFile = m_folder.file("out.txt");
        const KeyPipe pipe(c.keys);
        const ToolRun run = runTool({"text", "decrypt", "--key-fd", pipe.fd(), "-o", outFile}, c.message);
        EXPECT_EQ(run.status, kExitWithErrors);
        EXPECT_TRUE(run.out.empty());
        // When authentication fails, no output file is created at all, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(outFile));
        EXPECT_TRUE(contains(run.err, kMacError)) << run.err;
    }
}

TEST_F(TextCommands, MalformedMessageIsRefusedWithTheFormatMessage)
{
    // Fewer than 37 bytes decode from each of these; whitespace and line breaks count for nothing.
    for (const std::string& message :
         {std::string(), std::string("\r\n \t\n"), std::string("QUJD"), std::string(48, 'A') + "\r\n"}) {
        SCOPED_TRACE(message);
        const KeyPipe pipe("the key\n");
        const ToolRun run = runTool({"text", "decrypt", "--key-fd", pipe.fd()}, message);
        EXPECT_EQ(run.status, kExitFailed);
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(contains(run.err, kIncorrectFormat)) << run.err;
    }
}

TEST_F(TextCommands, KeyOptionsAreRequiredAndChecked)
{
    writeFile(m_folder.file("plain.txt"), kText);
    const std::string plain = m_folder.file("plain.txt");
    // No key option, --no-key together with -p, a non-numeric descriptor, descriptor 0 with no
    // input file and two input files are each usage errors.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"text", "encrypt", plain},
             {"text", "decrypt", plain},
             {"text", "encrypt", "--no-key", "-p", plain},
             {"text", "encrypt", "--key-fd", "three", plain},
             {"text", "encrypt", "--key-fd", "0"},
             {"text", "encrypt", "--no-key", plain, plain},
         }) {
        SCOPED_TRACE(args.back());
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(contains(run.err, "zorv-cli: ")) << run.err;
    }
}

TEST_F(TextCommands, KeyTextsFromDescriptorsAreBoundedAndRequired)
{
    writeFile(m_folder.file("plain.txt"), kText);
    struct Case {
        const char* what;
        std::string keys;
        int status;
    };
    // 155 characters is the longest key accepted, counted after its CR LF is removed; 156 fails,
    // and a pipe holding only empty lines gives no key.
    const Case cases[] = {
        {"longest key, CR LF ended", std::string(155, 'k') + "\r\n", kExitSuccess},
        {"one character too long", std::string(156, 'k') + "\n", kExitFailed},
        {"empty lines only", "\n\r\n\n", kExitFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyPipe pipe(c.keys);
        const ToolRun run = runTool({"text", "encrypt", "--key-fd", pipe.fd(), m_folder.file("plain.txt")});
        EXPECT_EQ(run.status, c.status) << run.err;
        // Standard output holds the message only when the run succeeds.
        EXPECT_EQ(run.out.empty(), c.status != kExitSuccess);
    }
    // Descriptor 987 is expected to be closed in the test process, so reading it fails with its
    // number in the error.
    const ToolRun closed = runTool({"text", "encrypt", "--key-fd", "987", m_folder.file("plain.txt")});
    EXPECT_EQ(closed.status, kExitFailed);
    EXPECT_TRUE(contains(closed.err, "cannot read keys from file descriptor 987"));
}

TEST_F(TextCommands, TypedKeysAreAskedTwiceWhenEncrypting)
{
    writeFile(m_folder.file("plain.txt"), kText);
    const std::string plain = m_folder.file("plain.txt");

    // Each key is typed twice; the empty line after the second key's repeat ends the list.
    const ToolRun encrypted = runTool({"text", "encrypt", "-p", plain}, "key one\nkey one\nkey two\nkey two\n\n");
    ASSERT_EQ(encrypted.status, kExitSuccess) << encrypted.err;
    EXPECT_TRUE(contains(encrypted.err, "Key 1: Key 1 again: Key 2 (Enter alone to finish): "));

    writeFile(m_folder.file("message.txt"), encrypted.out);
    // Decryption asks for each key once, here in the other order.
    const ToolRun decrypted = runTool({"text", "decrypt", "-p", m_folder.file("message.txt")}, "key two\nkey one\n");
    EXPECT_EQ(decrypted.status, kExitSuccess) << decrypted.err;
    EXPECT_EQ(decrypted.out, kText);

    // A repeat differing only in case is a mismatch; the run fails with nothing on standard
    // output.
    const ToolRun mismatch = runTool({"text", "encrypt", "-p", plain}, "key one\nkey One\n");
    EXPECT_EQ(mismatch.status, kExitFailed);
    EXPECT_TRUE(mismatch.out.empty());
    EXPECT_TRUE(contains(mismatch.err, "Error: Keys are different. Please re-input them\n"));

    // An empty line as the first key leaves no key, and the run fails.
    const ToolRun none = runTool({"text", "encrypt", "-p", plain}, "\n");
    EXPECT_EQ(none.status, kExitFailed);
    EXPECT_TRUE(none.out.empty());
}

TEST_F(TextCommands, KeysThatCancelEachOtherAreRefused)
{
    writeFile(m_folder.file("plain.txt"), kText);
    // Two equal keys in one descriptor are refused before any message is written.
    const KeyPipe pipe("same key\nsame key\n");
    const ToolRun run = runTool({"text", "encrypt", "--key-fd", pipe.fd(), m_folder.file("plain.txt")});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_TRUE(run.out.empty());
    EXPECT_TRUE(contains(run.err, "Caution: Input keys are likely identical, which would cause a drastic fall in "
                                  "security level. Please input different keys"));
}

TEST_F(TextCommands, ConstantKeyWarnsAndDecryptsWithoutAKey)
{
    // --no-key with no input file encrypts standard input and warns on the error stream.
    const ToolRun encrypted = runTool({"text", "encrypt", "--no-key"}, kText);
    ASSERT_EQ(encrypted.status, kExitSuccess) << encrypted.err;
    EXPECT_TRUE(contains(encrypted.err, "ENCRYPTING WITH A CONSTANT KEY GIVES NO CRYPTOGRAPHIC SECURITY"));

    const ToolRun decrypted = runTool({"text", "decrypt", "--no-key"}, encrypted.out);
    EXPECT_EQ(decrypted.status, kExitSuccess) << decrypted.err;
    EXPECT_EQ(decrypted.out, kText);

    const KeyPipe pipe("a real key\n");
    // A message made with the constant key fails authentication under a real key, exiting with
    // errors rather than failing outright.
    EXPECT_EQ(runTool({"text", "decrypt", "--key-fd", pipe.fd()}, encrypted.out).status, kExitWithErrors);
}

TEST_F(TextCommands, ExistingOutputIsReplacedOnlyWhenConfirmed)
{
    const std::string outFile = m_folder.file("out.txt");
    writeFile(outFile, "keep me");
    // Without -y the existing file is left as it was, and the run fails after asking.
    const ToolRun kept = runTool({"text", "encrypt", "--no-key", "-o", outFile}, kText);
    EXPECT_EQ(kept.status, kExitFailed);
    EXPECT_TRUE(contains(kept.err, "Caution: File " + outFile + " already exists. Replace it with new file?"));
    EXPECT_EQ(readFileIfPresent(outFile), "keep me");

    const ToolRun replaced = runTool({"text", "encrypt", "--no-key", "-y", "-o", outFile}, kText);
    EXPECT_EQ(replaced.status, kExitSuccess) << replaced.err;
    // The replaced file must hold a valid message, decrypted here from the file argument.
    const ToolRun decrypted = runTool({"text", "decrypt", "--no-key", outFile});
    EXPECT_EQ(decrypted.out, kText);
}

TEST_F(TextCommands, NothingToEncryptOrUnreadableInputFails)
{
    // Empty standard input counts as nothing to encrypt and fails.
    EXPECT_EQ(runTool({"text", "encrypt", "--no-key"}, "").status, kExitFailed);
    const ToolRun missing = runTool({"text", "encrypt", "--no-key", m_folder.file("missing.txt")});
    EXPECT_EQ(missing.status, kExitFailed);
    EXPECT_TRUE(contains(missing.err, "Error: No access in reading text from file " + m_folder.file("missing.txt")));
}

} // namespace
} // namespace zorv::cli
