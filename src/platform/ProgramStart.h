#pragma once

#include <string>
#include <vector>

namespace qlx::platform {

// Starts argv[0] with the argument vector (no shell, no quoting) as a program of its own that
// outlives the caller and is not its child to wait for. False when it could not be started
// (no such program, not executable).
bool StartProgram(const std::vector<std::string>& argv);

} // namespace qlx::platform
