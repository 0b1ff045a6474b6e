// The MDT library, linked in, on arbitrary table bytes: the first two bytes say how many of
// the rest form the preset table, the remainder is the user's table beside it. Whatever the
// bytes, every entry answers without reading or writing out of bounds.
#include "CompiledTable.h"
#include "MdtLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The library looks for tables in its own folder: here, the fuzzer's.
std::string OwnFolder() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&MDT_InitializeA), &info);
    std::string path = info.dli_fname != nullptr ? info.dli_fname : "./x";
    return path.substr(0, path.rfind('/') + 1);
}

void Put(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader itself: whatever it accepts, it writes back byte for byte.
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    if (const auto table = qlx::CompiledTable::Parse(whole); table && table->Serialize() != whole) {
        std::abort();
    }
    if (size < 2) {
        return 0;
    }
    static const std::string folder = OwnFolder();
    // A seed that is a whole table is the preset table alone.
    const bool isTable = size >= 8 && std::equal(data, data + 8, qlx::CompiledTable::kMagic);
    const size_t skip = isTable ? 0 : 2;
    const size_t presetSize = isTable ? size : std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    Put(folder + "QLXFUZZad.mdt", data + skip, presetSize);
    Put(folder + "QLXFUZZed.mdt", data + skip + presetSize, size - skip - presetSize);

    MdtFunctionTable functions{};
    functions.size = sizeof functions;
    if (MDT_InitializeA(&functions) == 0) {
        std::abort();
    }
    void* handle = nullptr;
    if (functions.open(&handle, "qlxfuzzad.mdt") == 0) {
        return 0;
    }
    uint8_t model[kMdtModelRecordSize];
    uint32_t scratch[8] = {};
    functions.readModelData(handle, 1, model, sizeof model, scratch);
    uint32_t needed = 0;
    uint32_t count = 0;
    if (functions.readPapers(handle, 1, nullptr, 0, &needed, &count) != 0 && needed < (1u << 24)) {
        std::vector<uint8_t> records(needed);
        functions.readPapers(handle, 1, records.data(), needed, &needed, &count);
        // One byte short is refused, not overrun.
        if (needed > 0) {
            std::vector<uint8_t> small(needed - 1);
            functions.readPapers(handle, 1, small.data(), needed - 1, &needed, &count);
        }
    }
    functions.close(handle);
    return 0;
}
