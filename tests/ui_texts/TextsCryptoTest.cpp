/*
 * Tests texts mode's encryption and decryption against the command-line tool in both directions,
 * and the questions and reports that come from key verification and the MAC check. cliMessage and
 * cliDecryptPane write the key and the input to files in the temporary folder and run the tool
 * with "text encrypt" or "text decrypt". Each test registers its key-input answers and its
 * expected questions before the key press that starts the operation, then inspects the pane, the
 * clipboard, the mail openings and the messages that port recorded.
 */
#include "TextsModeFixture.h"
#include "text/Base64.h"

namespace zorv::test {
namespace {

// These texts are compared in full with the messages that port records, so any change to the
// program's wording breaks the tests.
constexpr const char* kKeysEqual = "Keys are equal. Text will be encrypted";
constexpr const char* kVerificationAborted = "Key verification aborted. Text will be encrypted";
constexpr const char* kKeysDifferent = "Keys are different. Please re-input them. Encryption will not proceed";
constexpr const char* kMacOk = "MAC: OK - Decryption finished successfully";
constexpr const char* kMacError = "MAC: Error - text corrupted or incorrect key used. Restore previous text?";
constexpr const char* kIncorrectFormat = "Text for decryption has incorrect format. Decryption cannot proceed";

class TextsCrypto : public TextsModeFixture {
protected:
    // The text message zorv-cli makes of text with the key.
    QString cliMessage(const std::string& text, const std::string& key)
    {
        const std::string keyFile = writeKeyFile("cli-key.txt", key);
        const std::string plainFile = folder.writeFile("cli-plain.txt", text);
        const std::optional<QByteArray> message =
            runCli({"text", "encrypt", "-k", QString::fromStdString(keyFile), QString::fromStdString(plainFile)});
        // An empty QString stands for a failed run; the callers check it with isEmpty before using
        // the message.
        return message ? QString::fromLatin1(*message) : QString();
    }
    // What zorv-cli makes of the pane's message with the key.
    std::optional<QByteArray> cliDecryptPane(const std::string& key)
    {
        const std::string keyFile = writeKeyFile("pane-key.txt", key);
        // The pane's text is written as it stands, with "\n" line ends.
        const std::string messageFile = folder.writeFile("pane-message.txt", pane().text().toStdString());
        return runCli({"text", "decrypt", "-k", QString::fromStdString(keyFile), QString::fromStdString(messageFile)});
    }
    std::vector<std::string> reports(MessageKind kind) const
    {
        // Only messages whose buttons are exactly kButtonOk are kept, so questions answered with
        // other buttons are left out.
        std::vector<std::string> texts;
        for (const ScriptedInteraction::Message& message : port.messages()) {
            if (message.kind == kind && message.buttons == kButtonOk)
                texts.push_back(message.text);
        }
        return texts;
    }
};

TEST_F(TextsCrypto, EncryptedInThePaneDecryptsWithTheCli)
{
    typeText(QStringLiteral("Meet at noon.\nBring the folder.\n"));
    answerKeyInput(*generatedKey);
    port.expectQuestion(kKeysEqual, kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);

    // The key module runs once for a text key, and the key input window shows only once, titled as
    // verification, and is back to " Key input" afterwards.
    EXPECT_EQ(generatedFor, std::vector<KeyPurpose>{KeyPurpose::Text});
    EXPECT_EQ(keyInputTitles, std::vector<QString>{" Key verification"});
    EXPECT_EQ(keyInput().windowTitle(), " Key input");
    EXPECT_FALSE(keyInput().verificationLabel()->isVisibleTo(&keyInput()));
    expectNoKeysLeft();
    EXPECT_TRUE(port.allQuestionsAsked());

    // The message: lines of 40 characters; inside it the text's lines end with CR LF.
    const QString message = pane().text();
    const QStringList lines = message.split(QLatin1Char('\n'));
    // Every line but the last has exactly 40 characters.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 40) << i;
    // The plaintext with CR LF line ends is 34 bytes, so the decoded message must be 70 bytes, 36
    // more than the text.
    EXPECT_EQ(Base64_Unit::decode(message.toStdString()).size(),
              std::string("Meet at noon.\r\nBring the folder.\r\n").size() + 36);
    EXPECT_EQ(pane().textCursor().position(), 0);
    EXPECT_FALSE(pane().document()->isUndoAvailable()); // no undo brings the plaintext back

    const std::optional<QByteArray> decrypted = cliDecryptPane(*generatedKey);
    ASSERT_TRUE(decrypted);
    // The tool gives the text back with "\n" line ends.
    EXPECT_EQ(*decrypted, "Meet at noon.\nBring the folder.\n");
}

// Two encryptions whose module made the same vector from the clock still differ: the
// system's randomness is mixed into every vector.
TEST_F(TextsCrypto, SameKeysAndClockStillGiveDifferentMessages)
{
    // Both rounds use the same fixed clock reading.
    fixedClock = ClockReading{};
    QStringList messages;
    for (int round = 0; round < 2; ++round) {
        pane().replaceText(QStringLiteral("same text"));
        answerKeyInput(*generatedKey);
        port.expectQuestion(kKeysEqual, kButtonOk);
        press(Qt::Key_Return, Qt::ControlModifier);
        messages << pane().text();
    }
    ASSERT_EQ(messages.size(), 2);
    EXPECT_NE(messages[0], messages[1]);
    // The sizes are equal because only the text's length decides them.
    EXPECT_EQ(messages[0].size(), messages[1].size());
}

TEST_F(TextsCrypto, CliMessageDecryptsInThePaneWithTheKeyFile)
{
    const QString message = cliMessage("first line\nsecond line\n", "shared key 42");
    ASSERT_FALSE(message.isEmpty());
    // The key file holds the key that the tool encrypted with; the chooser returns this file
    // whenever the key input window asks for one.
    const std::string keyFile = writeKeyFile("loaded-key.txt", "shared key 42");
    keyInput().setKeyFileChooser([keyFile](QWidget*, const QString&, const QString&) {
        return std::optional<ChosenKeyFile>(ChosenKeyFile{QString::fromStdString(keyFile), true});
    });
    // The tool's message goes onto the clipboard unchanged, for Paste & Decrypt to take.
    QGuiApplication::clipboard()->setText(message);

    for (int round = 0; round < 2; ++round) { // the vector travels in the message: twice the same
        onNextModal([this](QWidget*) {
            // Insert in the key field and then Return on the focused widget complete the key
            // input; the key traces must be cleared once the window is done.
            QTest::keyClick(keyInput().keyField(), Qt::Key_Insert);
            QTest::keyClick(keyInput().focusWidget(), Qt::Key_Return);
            expectKeyTracesCleared();
        });
        // In the second round the pane already holds the decrypted text, so the paste first asks
        // whether to clear it; in the first round the pane is empty and nothing is asked.
        if (round == 1)
            port.expectQuestion("Clear all text and paste new text from clipboard?", kButtonYes);
        press(Qt::Key_Space, Qt::ShiftModifier); // Paste & Decrypt
        EXPECT_EQ(pane().text(), "first line\nsecond line\n");
        expectNoKeysLeft();
    }
    EXPECT_EQ(reports(MessageKind::Information), (std::vector<std::string>{kMacOk, kMacOk}));
    EXPECT_TRUE(port.allQuestionsAsked());
}

// One outcome of Encrypt & Send: whether the module accepts, what is entered again, which question
// is answered with which button, the only error expected and whether encryption happens.
struct VerificationCase {
    const char* name;
    bool moduleAccepts;
    std::optional<std::string> reentered; // none: the key input window is cancelled
    std::optional<std::pair<const char*, int>> question;
    const char* error;
    bool encrypted;
};

void PrintTo(const VerificationCase& verification, std::ostream* out)
{
    *out << verification.name;
}

// Combines the crypto fixture with the parameter interface, so each case gets a fresh fixture.
class TextsVerification : public TextsCrypto, public ::testing::WithParamInterface<VerificationCase> {};

// Encrypt & Send: the keys are entered again, and only an encryption that ran to its end
// is sent. A cancelled verification encrypts with the keys of the module, after a question.
TEST_P(TextsVerification, EncryptsAndSendsOnlyWhenTheKeysHold)
{
    const VerificationCase& verification = GetParam();
    // When the module does not accept, the generated key is cleared and no key input answer is
    // registered.
    if (!verification.moduleAccepts)
        generatedKey.reset();
    typeText(QStringLiteral("plain"));
    if (verification.moduleAccepts)
        answerKeyInput(verification.reentered);
    if (verification.question)
        port.expectQuestion(verification.question->first, verification.question->second);

    // Ctrl+Space is Encrypt & Send, as in TextPane's key table.
    press(Qt::Key_Space, Qt::ControlModifier);

    EXPECT_TRUE(port.allQuestionsAsked());
    expectNoKeysLeft();
    const std::vector<std::string> errors = reports(MessageKind::Error);
    EXPECT_EQ(errors, verification.error ? std::vector<std::string>{verification.error} : std::vector<std::string>{});
    // When nothing was encrypted, the pane keeps "plain" and no mail was opened.
    if (!verification.encrypted) {
        EXPECT_EQ(pane().text(), "plain");
        EXPECT_TRUE(mail.opened.empty());
        return;
    }
    EXPECT_EQ(mail.opened.size(), 1U);
    // The clipboard holds the pane's message with "\n" turned into CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), pane().text().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    // Decrypting with "generated key 1" shows that even an aborted verification encrypted with the
    // key the module gave.
    const std::optional<QByteArray> decrypted = cliDecryptPane("generated key 1");
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(*decrypted, "plain");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, TextsVerification,
    ::testing::Values(VerificationCase{"KeysEqual", true, "generated key 1", std::make_pair(kKeysEqual, kButtonOk),
                                       nullptr, true},
                      VerificationCase{"KeysEqualCancelled", true, "generated key 1",
                                       std::make_pair(kKeysEqual, kButtonCancel), nullptr, false},
                      VerificationCase{"KeysDifferent", true, "generated key 2", std::nullopt, kKeysDifferent, false},
                      VerificationCase{"VerificationAborted", true, std::nullopt,
                                       std::make_pair(kVerificationAborted, kButtonOk), nullptr, true},
                      VerificationCase{"VerificationAbortedCancelled", true, std::nullopt,
                                       std::make_pair(kVerificationAborted, kButtonCancel), nullptr, false},
                      VerificationCase{"ModuleCancelled", false, std::nullopt, std::nullopt, nullptr, false}),
    [](const ::testing::TestParamInfo<VerificationCase>& info) { return std::string(info.param.name); });

// A wrong key gives text whose MAC differs: No keeps it, any other answer restores the message.
TEST_F(TextsCrypto, WrongKeyAsksWhetherToRestoreTheMessage)
{
    QString message = cliMessage("the real text", "right key");
    ASSERT_FALSE(message.isEmpty());
    // The tool's CR LF line ends are turned into "\n", as the pane holds its text, so that the
    // restored text compares equal.
    message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const int answer : {kButtonYes, kButtonCancel, kButtonNo}) {
        // Each answer starts from the message again, because a No leaves decrypted bytes in the
        // pane.
        pane().replaceText(message);
        answerKeyInput("wrong key");
        port.expectQuestion(kMacError, answer);
        press(Qt::Key_Return, Qt::ShiftModifier);
        if (answer == kButtonNo) {
            EXPECT_NE(pane().text(), message); // the decrypted bytes, whatever they read
        } else {
            EXPECT_EQ(pane().text(), message);
        }
        expectNoKeysLeft();
    }
    EXPECT_TRUE(port.allQuestionsAsked());
}

// Nothing is asked for an empty pane; a text that is no message is refused and stays.
TEST_F(TextsCrypto, EmptyPaneAndTextThatIsNoMessage)
{
    // With the pane empty, neither Ctrl+Return nor Shift+Return starts the key module or the key
    // input window.
    press(Qt::Key_Return, Qt::ControlModifier);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(generatedFor.empty());
    EXPECT_TRUE(keyInputTitles.empty());

    typeText(QStringLiteral("not a message"));
    // Cancelling the key input for text that is not a message reports nothing and leaves the text
    // as it is.
    answerKeyInput(std::nullopt);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(pane().text(), "not a message");
    EXPECT_TRUE(port.messages().empty());

    answerKeyInput("any key");
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(pane().text(), "not a message");
    // The format is judged only after a key is given, so the key input window appears in both
    // attempts, as the two titles show.
    EXPECT_EQ(reports(MessageKind::Error), std::vector<std::string>{kIncorrectFormat});
    expectNoKeysLeft();
    EXPECT_EQ(keyInputTitles, (std::vector<QString>{" Key input", " Key input"}));
}

} // namespace
} // namespace zorv::test
