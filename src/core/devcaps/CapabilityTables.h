#pragma once

#include "devcaps/ModelData.h"
#include "devcaps/PaperEntry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qlx::devcaps {

// Everything the extension answers from, read once from the MDT library: the model data and
// the papers in three groups, each with the printable areas in a parallel array.
class CapabilityTables {
public:
    struct Group {
        std::vector<PaperEntry> papers;
        std::vector<PrintableArea> areas;
    };

    // Sorts `count` 252-byte paper records into the groups in table order, converting each.
    // False when the records are not count × 252 bytes, a group would outgrow its 16-bit
    // count, or memory runs out; the tables are left as they were then.
    bool Build(const ModelData& model, std::span<const uint8_t> records, uint32_t count);

    const ModelData& Model() const { return model_; }
    const Group& GroupOf(PaperGroup group) const { return groups_[static_cast<size_t>(group)]; }
    // All papers, B + A + C.
    uint32_t PaperCount() const;

    // The order in which answers list the groups.
    static constexpr std::array<PaperGroup, 3> kAnswerOrder = {PaperGroup::B, PaperGroup::A,
                                                               PaperGroup::C};

private:
    ModelData model_;
    std::array<Group, 3> groups_;
};

} // namespace qlx::devcaps
