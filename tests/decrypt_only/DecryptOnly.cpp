// A program that can only decrypt: it links the reading side of the engine and nothing
// that writes archives, wipes or makes keys, which is what the decrypting stub of a
// self-decrypting archive may carry. It extracts every entry of an archive below a folder.
//
//   decrypt_only ARCHIVE KEY_TEXT_FILE FOLDER
//
// The key text file holds one key text per line. Exit status 0 when everything was
// extracted and authenticated, 1 otherwise.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "interaction/TerminalInteraction.h"
#include "operations/ApplicationContext.h"
#include "operations/ArchiveExtraction.h"
#include "operations/EntryMarking.h"
#include "operations/KeyFolding.h"
#include "operations/OpenedArchive.h"
#include "platform/SecureWipe.h"

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::cerr << "usage: decrypt_only ARCHIVE KEY_TEXT_FILE FOLDER\n";
        return 64;
    }
    zorv::TerminalInteraction port(std::cin, std::cerr, zorv::TerminalPolicy{});
    zorv::ApplicationContext app(port);

    std::vector<std::string> lines;
    std::ifstream keyFile(argv[2]);
    for (std::string line; std::getline(keyFile, line);)
        lines.push_back(line);
    zorv::KeyTextSet keys;
    for (const std::string& line : lines)
        keys.texts.push_back(line);

    zorv::OpenedArchive archive(app, port);
    const zorv::ArchiveKeySource keySource = [&](std::span<std::uint8_t, zorv::kArchiveKeySize> key) {
        return zorv::FoldKeyTexts(app.keys(), port, keys, false, key);
    };
    const bool opened =
        archive.open(argv[1], zorv::ArchiveOpenMode::Decryption, keySource) == zorv::ArchiveOpenEnd::Opened;
    for (std::string& line : lines)
        zorv::WipeString(line);
    if (!opened)
        return 1;
    zorv::MarkEntriesByName(archive.list(), {});
    const zorv::ExtractionOutcome outcome =
        zorv::ExtractMarkedEntries(archive, port, zorv::ExtractionMode::ChosenLocation, argv[3]);
    return outcome.aborted || outcome.status != zorv::ExtractionStatus::Clean ? 1 : 0;
}
