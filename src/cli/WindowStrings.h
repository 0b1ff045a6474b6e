#pragma once

#include "app/StringTable.h"

namespace qlx {

// The string table of the media manager's resource library, built into the command from the
// same source files, so that the command's messages are the window's texts.
class WindowStrings final : public StringSource {
public:
    static const WindowStrings& Instance();
    std::string String(int id) const override { return table_.String(id); }

private:
    WindowStrings();
    StringTable table_;
};

} // namespace qlx
