// The command-line splitter and the number parsers on any text: no overflow, no undefined
// conversion, and the reserved numbers' text is a fixed point after one round.
#include "ProfileNumber.h"
#include "app/CommandLine.h"
#include "app/Units.h"
#include "papers/HexNumber.h"
#include "papers/ReservedNumbers.h"
#include "update/CodeByte.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> words = qlx::SplitCommandLine(text);
    std::vector<std::string> argv{"qlx5srct"};
    argv.insert(argv.end(), words.begin(), words.end());
    qlx::ArgumentsFromArgv(argv);

    qlx::ParseHexDigits(text);
    qlx::ParseCodeByte(text);
    size_t used = 0;
    qlx::ParseProfileNumber(text, &used);
    if (used > text.size()) {
        std::abort();
    }
    const std::string once = qlx::FormatReservedNumbers(qlx::ParseReservedNumbers(text));
    if (qlx::FormatReservedNumbers(qlx::ParseReservedNumbers(once)) != once) {
        std::abort();
    }
    const double value = qlx::ParseDotDouble(text);
    if (!std::isfinite(value)) {
        std::abort();
    }
    qlx::RoundToDecimals(static_cast<float>(value), 2);
    qlx::RoundToDecimalsSigned(static_cast<float>(value), 1);
    qlx::MmTextToInchText(text, 2);
    qlx::MmTextToInchTextSigned(text, 1);
    return 0;
}
