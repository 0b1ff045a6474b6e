#pragma once

#include "app/Messages.h"

#include <string>

namespace qlx {

// The texts labelmedia shows for the messages of the window's commands it runs, in the
// terse form of a command line ("" for the questions, which it answers itself).
class CliMessageTexts final : public StringSource {
public:
    std::string String(int id) const override;
};

} // namespace qlx
