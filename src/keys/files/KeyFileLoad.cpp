/*
 * Loads a key text from a key file, trying the copies named by KeyFileCandidates in turn until one
 * yields a key or the user stops. loadKeyFile builds a KeyLoader for a single load, and run walks
 * the candidate index. readCandidate reads the first 156 bytes and finds the key text.
 * askAfterFailure turns each failure, through the user's answer, into retrying the same file,
 * moving to the next or stopping. Progress goes to the optional callback as steps, which
 * keyLoadStatusText turns into status lines.
 */
#include "keys/files/KeyFileLoad.h"

#include <algorithm>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "keys/files/KeyFileNames.h"
#include "platform/File.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {

// What to do after a candidate failed.
enum class Next { SameFile, NextFile, Stop };

class KeyLoader {
public:
    KeyLoader(std::string_view fileName, std::span<char, kKeyTextMaximum> keyText, Interaction& port,
              const KeyLoadProgress& progress)
        : m_keyText(keyText), m_port(port), m_progress(progress), m_candidates(fileName)
    {
    }
    ~KeyLoader()
    {
        // The block and both file names are wiped when the loader goes away, whether the load
        // succeeded or not.
        SecureZero(m_block.data(), m_block.size());
        WipeString(m_current);
        WipeString(m_next);
    }
    KeyLoader(const KeyLoader&) = delete;
    KeyLoader& operator=(const KeyLoader&) = delete;

    KeyLoadResult run();

private:
    // Reads the current candidate: the length of its key text, or 0 and what to do next.
    std::size_t readCandidate(Next& next);
    Next askAfterFailure(const std::string& text, int buttons, bool& yesToAll);
    void report(KeyLoadStep step, unsigned fileNumber)
    {
        // An empty progress callback is allowed and skipped.
        if (m_progress)
            m_progress(step, fileNumber);
    }

    std::span<char, kKeyTextMaximum> m_keyText;
    Interaction& m_port;
    const KeyLoadProgress& m_progress;
    KeyFileCandidates m_candidates;
    KeyBlock m_block{};
    std::string m_current;
    std::string m_next;
    // "Yes to All" answers every later failure of its kind in this load, and no other load.
    bool m_skipReadFailures = false;
    bool m_skipFormatErrors = false;
};

Next KeyLoader::askAfterFailure(const std::string& text, int buttons, bool& yesToAll)
{
    // Once "Yes to All" was chosen for this kind of failure, no box is shown and the next file is
    // tried.
    if (yesToAll)
        return Next::NextFile;
    switch (m_port.ShowMessageBox(text, buttons, MessageKind::Error)) {
    case kButtonYes:
        return Next::NextFile;
    case kButtonRetry:
        return Next::SameFile;
    case kButtonYesToAll:
        yesToAll = true;
        return Next::NextFile;
    // Break, or any answer not listed, ends the whole load.
    default:
        return Next::Stop;
    }
}

std::size_t KeyLoader::readCandidate(Next& next)
{
    // m_next is named in every prompt, so the user sees which file "Yes" moves to.
    const std::string tryNext = ". Try to load key from next file " + m_next + " ?";
    File file;
    // A true result from open is taken as failure. Opening offers no "Yes to All", so a throwaway
    // flag is passed and every such failure asks again.
    if (file.open(m_current, OpenMode::Read)) {
        bool notOffered = false;
        next = askAfterFailure("No access in opening key file " + m_current + tryNext,
                               kButtonYes | kButtonRetry | kButtonBreak, notOffered);
        return 0;
    }
    // A file shorter than the key block cannot hold a key: that is a read failure too.
    const bool readFailed = static_cast<bool>(file.readFully(m_block.data(), m_block.size()));
    (void)file.close(); // everything needed has been read
    if (readFailed) {
        next = askAfterFailure("No access in reading first 156 bytes from key file " + m_current + tryNext,
                               kButtonYes | kButtonRetry | kButtonYesToAll | kButtonBreak, m_skipReadFailures);
        return 0;
    }
    const std::size_t length = keyTextLengthInBlock(m_block);
    // A missing or leading "<" offers Yes, Yes to All and Break, but no Retry.
    if (length == 0) {
        next = askAfterFailure("Key loaded from file " + m_current + " has incorrect format" + tryNext,
                               kButtonYes | kButtonYesToAll | kButtonBreak, m_skipFormatErrors);
    }
    // Zero with next set means failure; a non-zero length leaves next untouched.
    return length;
}

KeyLoadResult KeyLoader::run()
{
    // The output is wiped first, so that a failed load leaves none of an earlier key in it.
    SecureZero(m_keyText.data(), m_keyText.size());
    report(KeyLoadStep::Started, 0);
    std::int64_t index = 0;
    for (;;) {
        m_current = m_candidates.at(index);
        m_next = m_candidates.at(index + 1);
        // File numbers shown to the user are 1-based: index 0 is file No 1.
        const auto fileNumber = static_cast<unsigned>(index + 1);
        report(KeyLoadStep::Reading, fileNumber);

        Next next = Next::Stop;
        const std::size_t length = readCandidate(next);
        if (length > 0) {
            // length is at most 155, the position of the last "<" in the block, so it fits the
            // 155-character output.
            std::copy_n(m_block.begin(), length, m_keyText.begin());
            report(KeyLoadStep::Loaded, fileNumber);
            return {true, length, fileNumber, m_current};
        }
        if (next == Next::Stop)
            break;
        // SameFile leaves index as it is, so Retry reads the same candidate again.
        if (next == Next::NextFile)
            ++index;
    }
    SecureZero(m_keyText.data(), m_keyText.size());
    report(KeyLoadStep::Failed, 0);
    return {};
}

} // namespace

std::string keyLoadStatusText(KeyLoadStep step, std::uint32_t keyNumber, unsigned fileNumber)
{
    // keyLoadStatusText(Reading, 3, 2) gives "Key 3 -- Loading file No 2"; only Reading uses
    // fileNumber.
    const std::string key = "Key " + std::to_string(keyNumber) + " -- ";
    switch (step) {
    case KeyLoadStep::Started:
        return key + "Loading...";
    case KeyLoadStep::Reading:
        return key + "Loading file No " + std::to_string(fileNumber);
    case KeyLoadStep::Failed:
        return key + "Errors in loading";
    case KeyLoadStep::Loaded:
        return key + "Loaded";
    }
    // Reached only for a value outside the enum.
    return {};
}

KeyLoadResult loadKeyFile(std::string_view fileName, std::span<char, kKeyTextMaximum> keyText, Interaction& port,
                          const KeyLoadProgress& progress)
{
    // The loader lives only within this call, so its references to keyText, port and progress
    // never outlive the caller's objects.
    KeyLoader loader(fileName, keyText, port, progress);
    return loader.run();
}

} // namespace zorv
