/*
 * Sorts an MDT library's paper records into three groups and converts each record into a paper
 * entry and a printable area. It works in two passes: the first counts records per group so each
 * group's count can be checked against 16 bits and its vectors reserved, and the second converts
 * the records. Everything is built in local groups and moved in only on success, so a failure
 * leaves the earlier tables in place.
 */
#include "devcaps/CapabilityTables.h"

#include "devcaps/PaperConversion.h"

#include <new>

namespace qlx::devcaps {

bool CapabilityTables::Build(const ModelData& model, std::span<const uint8_t> records,
                             uint32_t count) {
    // Both checks are needed: 3 records must come as exactly 756 bytes, and any byte left over
    // after the last whole record fails too.
    if (records.size() / kPaperRecordBytes != count || records.size() % kPaperRecordBytes != 0)
        return false;
    const auto record = [&](size_t i) {
        return PaperRecordView(records.subspan(i * kPaperRecordBytes).first<kPaperRecordBytes>());
    };
    std::array<size_t, 3> sizes{};
    for (size_t i = 0; i < count; ++i)
        ++sizes[static_cast<size_t>(
            PaperConversion::GroupOfKind(PaperConversion::Kind(record(i))))];
    // Each group's size must fit the 16-bit count the answers carry.
    for (const size_t size : sizes) {
        if (size > 0xFFFF)
            return false;
    }
    // Running out of memory while reserving or converting throws bad_alloc, which is turned into
    // false with the members untouched.
    try {
        std::array<Group, 3> groups;
        for (size_t g = 0; g < groups.size(); ++g) {
            groups[g].papers.reserve(sizes[g]);
            groups[g].areas.reserve(sizes[g]);
        }
        for (size_t i = 0; i < count; ++i) {
            Group& group = groups[static_cast<size_t>(
                PaperConversion::GroupOfKind(PaperConversion::Kind(record(i))))];
            group.papers.push_back(PaperConversion::ToEntry(record(i), model));
            group.areas.push_back(PaperConversion::ToArea(record(i)));
        }
        groups_ = std::move(groups);
        // The model data is replaced only together with the groups.
        model_ = model;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

uint32_t CapabilityTables::PaperCount() const {
    uint32_t count = 0;
    // The sum covers all three groups, each of whose sizes was checked against 16 bits when built.
    for (const Group& group : groups_)
        count += static_cast<uint32_t>(group.papers.size());
    return count;
}

} // namespace qlx::devcaps
