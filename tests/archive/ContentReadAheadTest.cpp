#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveWriterFixture.h"
#include "archive/write/ContentReadAhead.h"

namespace zorv::test {
namespace {

using ContentReadAheadTest = ArchiveWriterFixture;

// Every piece read ahead is wiped when its file leaves the line, whether its turn came or
// the line was dropped with files still in it.
TEST_F(ContentReadAheadTest, WipesEveryPieceItHeld)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("f" + std::to_string(i));
        makeFile(names.back(), i == 5 ? RandomBytes(kPieceSize + 10, 5) : TextBytes(100 + 50 * i));
    }
    select(names);
    std::vector<const SelectionEntry*> files;
    for (const SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (isFileKind(entry->kind()))
            files.push_back(entry);
    }
    ASSERT_EQ(files.size(), names.size());

    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "on its own thread" : "on the calling thread");
        ContentReadAhead readAhead(threaded);
        for (std::size_t i = 0; i < 8; ++i)
            readAhead.queue(*files[i]);
        for (std::size_t i = 0; i < 6; ++i) {
            const SourceAhead& first = readAhead.front();
            EXPECT_EQ(first.entry, files[i]);
            EXPECT_FALSE(first.openError);
            ASSERT_TRUE(first.facts.ok());
            EXPECT_EQ(first.firstPiece.bytes.size(), std::min<std::size_t>(first.facts->size, kPieceSize));
            // Only a file larger than its first piece is still open for the rest.
            EXPECT_EQ(first.file.isOpen(), i == 5);
            readAhead.popFront();
        }
        readAhead.queue(*files[8]);
        (void)readAhead.front();
        readAhead.clear();
        EXPECT_TRUE(readAhead.empty());
        EXPECT_TRUE(readAhead.holdsNoContent());
    }
}

} // namespace
} // namespace zorv::test
