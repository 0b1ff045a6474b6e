#pragma once

#include "platform/Spooler.h"

#include <string>
#include <vector>

namespace qlx {

// One printer the chooser offers: a queue whose driver is one of the five models.
struct PrinterChoice {
    std::string queue;
    std::string model; // the driver name as the spooler has it ("Quellix LT-5300E")
    std::string port;
};

// The rules of the printer chooser the desktop entry starts: which of the spooler's printers
// it lists (those of the five models, in the spooler's order), what it says when there are
// none and how to add one, and the command line that opens the media manager for a choice.
class PrinterChooserModel {
public:
    // `spoolerAnswered`: false when the spooler could not be asked at all.
    PrinterChooserModel(const std::vector<platform::PrinterInfo>& printers, bool spoolerAnswered);

    static const char* Title();
    static const char* Prompt();
    static std::vector<std::string> ColumnNames(); // queue, model, port
    static const char* OpenButton();

    const std::vector<PrinterChoice>& Choices() const { return choices_; }
    // What the chooser says instead of the list when there is nothing to choose; "" when there
    // is a choice.
    const std::string& EmptyText() const { return emptyText_; }

    // The media manager in `programFolder` (no trailing '/') for the choice at `index`; empty
    // for an index outside the list.
    std::vector<std::string> CommandFor(const std::string& programFolder, int index) const;

private:
    std::vector<PrinterChoice> choices_;
    std::string emptyText_;
};

} // namespace qlx
