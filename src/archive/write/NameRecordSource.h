#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "archive/NameRecord.h"

namespace zorv {

class EntryList;
class SelectionEntry;

// One name record as the name-block writer takes it; the path is borrowed from its owner.
struct NameRecordView {
    std::string_view path;
    int kind = 0;
    std::int64_t size = 0;
    std::int64_t offset = 0;
};

// Hands out the records of a name block in order. The block is written twice, so the
// writer rewinds once between the copies.
class NameRecordSource {
public:
    virtual ~NameRecordSource() = default;
    virtual void rewind() = 0;
    // False when there are no more records.
    virtual bool next(NameRecordView& record) = 0;
};

// Records held in memory (test archives, tools).
class VectorNameRecordSource : public NameRecordSource {
public:
    explicit VectorNameRecordSource(const std::vector<NameRecord>& records) : m_records(records) {}
    void rewind() override { m_next = 0; }
    bool next(NameRecordView& record) override;

private:
    const std::vector<NameRecord>& m_records;
    std::size_t m_next = 0;
};

// The entries of the entry list that an archive holds: every entry of kinds 1 to 4 whose
// state is not 1 (removed), not 5 (ignored) and below 128 (not taken off), in list order.
class EntryListNameRecordSource : public NameRecordSource {
public:
    explicit EntryListNameRecordSource(const EntryList& list) : m_list(list) { rewind(); }
    void rewind() override;
    bool next(NameRecordView& record) override;

private:
    const EntryList& m_list;
    const SelectionEntry* m_next = nullptr;
    // The path of the record last given; the list puts its paths together on demand.
    std::string m_path;
};

// Whether an entry of the list is written to the archive.
bool IsWrittenEntry(const SelectionEntry& entry);

// Writes a record at out (NameRecordSize bytes); 0 when the path is too long.
std::size_t EncodeNameRecordView(const NameRecordView& record, std::uint8_t* out);

} // namespace zorv
