#include "papers/LineReader.h"

#include <algorithm>
#include <cstring>

namespace qlx {

uint64_t LineReader::TailNewlineBits(const char* block, const char* end) {
    // The last block: a zero-padded copy, so that nothing past the text is read.
    char tail[64];
    const auto available = std::min<std::size_t>(64, static_cast<std::size_t>(end - block));
    std::memset(tail, 0, sizeof tail);
    std::memcpy(tail, block, available);
    return BlockNewlineBits(tail);
}

} // namespace qlx
