#pragma once

#include "app/Messages.h"

#include <iosfwd>
#include <string>

namespace qlx {

// Prints what the core would show in a message box: errors on `err`, the rest on `out`,
// each as one line "labelmedia COMMAND: text" (the paragraphs of a message joined by ": ").
// Questions are not printed; they get `answer`.
class CliMessageSink final : public MessageSink {
public:
    CliMessageSink(std::string command, std::ostream& out, std::ostream& err, bool answer);
    bool Show(MessageIcon icon, const std::string& text) override;

private:
    std::string prefix_;
    std::ostream& out_;
    std::ostream& err_;
    bool answer_;
};

} // namespace qlx
