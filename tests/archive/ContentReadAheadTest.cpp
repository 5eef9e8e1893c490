#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ArchiveWriterFixture.h"
#include "archive/write/ContentReadAhead.h"

namespace zorv::test {
namespace {

class ContentReadAheadTest : public ArchiveWriterFixture {
protected:
    // Selects the named files and returns their entries, in list order.
    std::vector<const SelectionEntry*> selectFiles(const std::vector<std::string>& names)
    {
        select(names);
        std::vector<const SelectionEntry*> files;
        for (const SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
            if (isFileKind(entry->kind()))
                files.push_back(entry);
        }
        return files;
    }
};

// Every piece read ahead is wiped when its file leaves the line, whether its turn came or
// the line was dropped with files still in it.
TEST_F(ContentReadAheadTest, WipesEveryPieceItHeld)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("f" + std::to_string(i));
        makeFile(names.back(), i == 5 ? RandomBytes(kPieceSize + 10, 5) : TextBytes(100 + 50 * i));
    }
    const std::vector<const SelectionEntry*> files = selectFiles(names);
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

// More large files than the shared room holds, among small ones, so that the reading
// thread waits for room, and pieces are placed again from the start of the block at
// various offsets: each file still gets its own first bytes, in line order, whether the
// line is kept full or taken a few files at a time.
TEST_F(ContentReadAheadTest, FilesShareTheRoomInTurn)
{
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> contents;
    for (int i = 0; i < 90; ++i) {
        const std::size_t size =
            i % 3 == 0 ? kPieceSize + 1000 * static_cast<std::size_t>(i) : 7 + 333 * static_cast<std::size_t>(i);
        names.push_back("g" + std::to_string(100 + i));
        contents.push_back(RandomBytes(size, static_cast<std::uint32_t>(i)));
        makeFile(names.back(), contents.back());
    }
    const std::vector<const SelectionEntry*> files = selectFiles(names);
    ASSERT_EQ(files.size(), names.size());

    for (const std::size_t keptAhead : {ContentReadAhead::kJobCount, std::size_t{3}}) {
        SCOPED_TRACE("files kept ahead: " + std::to_string(keptAhead));
        ContentReadAhead readAhead(true);
        std::size_t queued = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            for (; queued < files.size() && queued - i < keptAhead && !readAhead.full(); ++queued)
                readAhead.queue(*files[queued]);
            // The thread gets time to fill the room and wait for more, so that a piece
            // placed over one still in line would show.
            if (i < 24 && keptAhead == ContentReadAhead::kJobCount)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const SourceAhead& first = readAhead.front();
            ASSERT_EQ(first.entry, files[i]);
            const std::vector<std::uint8_t>& content = contents[i];
            const std::size_t length = std::min(content.size(), kPieceSize);
            ASSERT_EQ(first.firstPiece.bytes.size(), length);
            EXPECT_TRUE(std::equal(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(length),
                                   first.firstPiece.bytes.begin()))
                << names[i];
            readAhead.popFront();
        }
        readAhead.clear();
        EXPECT_TRUE(readAhead.holdsNoContent());
    }
}

} // namespace
} // namespace zorv::test
