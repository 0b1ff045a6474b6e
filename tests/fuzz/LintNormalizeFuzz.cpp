// `labelmedia lint` and `normalize` on any file: they never crash, and normalizing what
// normalize wrote changes nothing.
#include "FuzzFile.h"
#include "cli/LabelMediaCommand.h"

#include <cstdlib>
#include <sstream>

// lint runs only to catch crashes, and its result is ignored.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qlx::fuzz::WriteInput("source.txt", data, size);
    std::ostringstream out;
    std::ostringstream err;
    qlx::LabelMediaCommand::Run({"lint", path}, out, err);
    std::ostringstream first;
    // A normalize that returns 2 ends the run, since there is then no normalized text to check.
    if (qlx::LabelMediaCommand::Run({"normalize", path}, first, err) == 2) {
        return 0;
    }
    const std::string written = first.str();
    const std::string again = qlx::fuzz::WriteInput(
        "normalized.txt", reinterpret_cast<const uint8_t*>(written.data()), written.size());
    std::ostringstream second;
    qlx::LabelMediaCommand::Run({"normalize", again}, second, err);
    // Normalizing the normalized text again must give the same text; any difference aborts, and
    // the fuzzer reports the input.
    if (second.str() != written) {
        std::abort();
    }
    return 0;
}
