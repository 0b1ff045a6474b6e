/*
 * Decides which spooler printers the chooser offers and what it says when none qualify. Only
 * printers whose driver name ModelCodeForDriver maps to a non-empty model code are kept, in the
 * order given. The constructor fills the choices and the empty-state text once, and CommandFor
 * later turns a list index into the command line that opens the media manager.
 */
#include "chooser/PrinterChooserModel.h"

#include "app/PrinterModel.h"

namespace qlx {

namespace {

constexpr const char* kHowToAdd =
    "To add one, name a printers file in the environment variable QLX_PRINTERS and list the "
    "printer under [Printers] as\n"
    "    <queue name>=Quellix LT-5300E,<port>\n"
    "with the driver of its model (LT-4100A, LT-5200E, LT-5200EW, LT-5300E or LT-5300EW) and "
    "its port (USB001, COM3, ...). See docs/printers-file.md.";

} // namespace

PrinterChooserModel::PrinterChooserModel(const std::vector<platform::PrinterInfo>& printers,
                                         bool spoolerAnswered) {
    // When the spooler did not answer, the list given is ignored and no choices are kept.
    if (spoolerAnswered) {
        for (const platform::PrinterInfo& printer : printers) {
            if (!ModelCodeForDriver(printer.driverName).empty()) {
                choices_.push_back({printer.name, printer.driverName, printer.portName});
            }
        }
    }
    // emptyText_ stays "" whenever at least one choice was kept.
    if (!spoolerAnswered) {
        emptyText_ = std::string("The printer list cannot be read: no printers file is set or it "
                                 "cannot be opened.\n\n") +
                     kHowToAdd;
    } else if (choices_.empty()) {
        emptyText_ =
            std::string("No label printer of the supported models is set up.\n\n") + kHowToAdd;
    }
}

const char* PrinterChooserModel::Title() {
    return "Label Media Manager";
}

const char* PrinterChooserModel::Prompt() {
    return "Choose the label printer whose papers you want to manage:";
}

std::vector<std::string> PrinterChooserModel::ColumnNames() {
    return {"Printer", "Model", "Port"};
}

const char* PrinterChooserModel::OpenButton() {
    return "Open";
}

std::vector<std::string> PrinterChooserModel::CommandFor(const std::string& programFolder,
                                                         int index) const {
    // A negative index or one past the end gives an empty command, never an out-of-range read.
    if (index < 0 || index >= static_cast<int>(choices_.size())) {
        return {};
    }
    // The program path followed by the queue name as its single argument.
    return {programFolder + "/qlx5srct", choices_[static_cast<std::size_t>(index)].queue};
}

} // namespace qlx
