#pragma once

#include <string>
#include <vector>

namespace qlx::bench {

// What one run of a program cost, as the kernel counted it for that child alone.
struct ChildCost {
    bool ok = false;         // started and exited with status 0
    double cpuMs = 0;        // user + system time
    double peakMemoryMb = 0; // maximum resident set size
    double wallMs = 0;
};

// Runs `argv` with `environment` added to this process's own, stdout and stderr going to
// `outputPath` ("" : /dev/null), and waits for it.
ChildCost RunChild(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& outputPath = {});

// The instructions callgrind counts for one run of `argv`; 0 when valgrind is missing or the
// run failed.
double CallgrindInstructions(const std::vector<std::string>& argv,
                             const std::vector<std::string>& environment,
                             const std::string& scratchFolder);

bool HaveValgrind();

double Median(std::vector<double> values);

} // namespace qlx::bench
