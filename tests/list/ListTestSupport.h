#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "interaction/ScriptedInteraction.h"
#include "list/EntryList.h"

namespace zorv::test {

// A fresh folder for one test, removed with everything in it afterwards.
class ScratchFolder {
public:
    // The folder, without a trailing '/'.
    const std::string& path() const { return m_folder.path(); }
    // path() + "/" + relative.
    std::string at(const std::string& relative) const { return m_folder.file(relative); }
    // Creates the file (and its folders) with the given size, as a sparse file.
    std::string file(const std::string& relative, std::int64_t size = 0) const;
    std::string folder(const std::string& relative) const;

private:
    TemporaryFolder m_folder;
};

// One entry as the tests compare it.
struct EntryView {
    int kind = 0;
    int state = 0;
    int flag = 0;
    std::int64_t size = 0;
    std::string path;
    bool operator==(const EntryView&) const = default;
};
void PrintTo(const EntryView& entry, std::ostream* out);

std::vector<EntryView> ChainOf(const EntryList& list);
// The entry with this path (first in chain order, whatever its kind), or a failed test.
const SelectionEntry& EntryAt(const EntryList& list, const std::string& path);

// A port whose unexpected questions fail the test.
class TestPort : public ScriptedInteraction {
public:
    TestPort()
    {
        onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }
};

#define EXPECT_INDEXES_CONSISTENT(list) EXPECT_EQ((list).checkIndexes(), "")

} // namespace zorv::test
