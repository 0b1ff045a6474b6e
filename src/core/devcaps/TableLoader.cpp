#include "devcaps/TableLoader.h"

#include "devcaps/PaperConversion.h"

#include <new>
#include <vector>

namespace qlx::devcaps {

namespace {

// Closes the library's handle when the load is over, whatever its outcome.
class OpenTable {
public:
    explicit OpenTable(const MdtFunctionTable& library) : library_(library) {}
    ~OpenTable() {
        if (handle_ != nullptr)
            library_.close(handle_);
    }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;

    bool Open(const char* tableName) {
        void* handle = nullptr;
        if (library_.open(&handle, tableName) == 0)
            return false;
        handle_ = handle;
        return handle_ != nullptr;
    }
    void* handle() const { return handle_; }

private:
    const MdtFunctionTable& library_;
    void* handle_ = nullptr;
};

// The largest paper count the groups' 16-bit counts can hold in any split.
constexpr uint32_t kMaxPapers = 0xFFFF;

} // namespace

bool TableLoader::Load(const MdtFunctionTable& library, const char* tableName,
                       CapabilityTables& tables) {
    if (library.open == nullptr || library.close == nullptr || library.readModelData == nullptr ||
        library.readPapers == nullptr || tableName == nullptr)
        return false;
    try {
        OpenTable table(library);
        if (!table.Open(tableName))
            return false;

        std::vector<uint8_t> modelRecord(kModelRecordBytes, 0);
        uint32_t scratch[8] = {};
        if (library.readModelData(table.handle(), 1, modelRecord.data(), kModelRecordBytes,
                                  scratch) == 0)
            return false;
        const ModelData model =
            PaperConversion::ReadModel(ModelRecordView(modelRecord.data(), kModelRecordBytes));

        // The sizes first. A count and a size that disagree with 252 bytes a paper are not
        // believed: the records are read into exactly count × 252 bytes or not at all.
        uint32_t needed = 0;
        uint32_t count = 0;
        if (library.readPapers(table.handle(), 1, nullptr, 0, &needed, &count) == 0 ||
            needed == 0 || count == 0 || count > kMaxPapers ||
            uint64_t{count} * kPaperRecordBytes != needed)
            return false;
        std::vector<uint8_t> records(needed, 0);
        uint32_t neededAgain = 0;
        uint32_t countAgain = 0;
        if (library.readPapers(table.handle(), 1, records.data(), needed, &neededAgain,
                               &countAgain) == 0)
            return false;
        // A table that changed between the two calls is not the one the buffer was sized for.
        if (neededAgain != needed || countAgain != count)
            return false;
        return tables.Build(model, records, count);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace qlx::devcaps
