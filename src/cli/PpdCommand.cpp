/*
 * Builds the PPD media list of one supported model and either prints it or, with --refresh,
 * installs it for the queue through the spooler. Run takes the driver either from a named queue or
 * from the command line, maps it to a model code, and has ModelMediaPpd::Make read the model's
 * papers from the spooler's driver directory. For a refresh with no unit given, UsesInchNames
 * compares the page-size heads of the queue's present PPD against both unit versions, so an
 * installed inch naming is kept.
 */
#include "cli/PpdCommand.h"

#include "app/PrinterModel.h"
#include "cli/LabelMediaCommand.h"
#include "platform/Spooler.h"
#include "update/ModelMediaPpd.h"

#include <optional>
#include <ostream>
#include <set>

namespace qlx {

const char* const PpdCommand::kHelp =
    "Usage: labelmedia ppd --printer NAME [--inch|--mm] [--refresh]\n"
    "       labelmedia ppd --driver \"DRIVER NAME\" [--inch]\n"
    "\n"
    "Writes the PPD that offers the model's papers (presets, then yours) to print dialogs:\n"
    "page sizes named as the media manager names them (inch names with --inch), with their\n"
    "sizes and printable areas. --printer takes the model from the queue's driver, --driver\n"
    "from a driver name such as \"Quellix LT-5300E\" (before any queue exists). With\n"
    "--refresh the PPD is installed for the queue instead of printed (CUPS only), its\n"
    "names in the unit the queue's present PPD uses unless --inch or --mm is given; the\n"
    "media manager does this after it installed papers.\n";

namespace {

constexpr const char* kPrefix = "labelmedia ppd: ";

// The "*PageSize KEYWORD/TEXT:" heads of a PPD's page sizes.
std::set<std::string> PageSizeHeads(const std::string& ppd) {
    std::set<std::string> heads;
    // Each match starts at the newline before a "*PageSize " line. The head runs from that line's
    // start up to and including its first colon, so "*PageSize K/T: ..." gives "*PageSize K/T:". A
    // line with no colon before its own end adds nothing. The last line counts even with no
    // newline after it, since `end` is then npos.
    for (size_t at = ppd.find("\n*PageSize "); at != std::string::npos;
         at = ppd.find("\n*PageSize ", at + 1)) {
        const size_t colon = ppd.find(':', at);
        const size_t end = ppd.find('\n', at + 1);
        if (colon != std::string::npos && colon < end)
            heads.insert(ppd.substr(at + 1, colon - at));
    }
    return heads;
}

// Whether `present` names the papers as `inchPpd` does where that differs from `mmPpd`
// (the presets' inch names): an administrator who installed the inch names keeps them.
bool UsesInchNames(const std::string& present, const std::string& mmPpd,
                   const std::string& inchPpd) {
    // Only heads that the inch version adds over the millimetre one decide, because heads both
    // versions share say nothing about the unit. One such head found in `present` is enough.
    const std::set<std::string> mm = PageSizeHeads(mmPpd);
    const std::set<std::string> now = PageSizeHeads(present);
    for (const std::string& head : PageSizeHeads(inchPpd)) {
        if (mm.count(head) == 0 && now.count(head) != 0)
            return true;
    }
    return false;
}

} // namespace

int PpdCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string printer;
    std::string driver;
    std::optional<bool> inch; // not given: millimetres, or the queue's own for a refresh
    bool refresh = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            out << kHelp;
            return LabelMediaCommand::kOk;
        }
        if (args[i] == "--printer" && i + 1 < args.size()) {
            printer = args[++i];
        } else if ((args[i] == "--driver" || args[i] == "--model") && i + 1 < args.size()) {
            driver = args[++i];
        } else if (args[i] == "--inch") {
            inch = true;
        } else if (args[i] == "--mm") {
            inch = false;
        } else if (args[i] == "--refresh") {
            refresh = true;
        } else {
            err << kPrefix << "unexpected argument '" << args[i] << "'\n" << kHelp;
            return LabelMediaCommand::kFailed;
        }
    }
    // Exactly one of --printer and --driver (or its alias --model) must be given, and the equality
    // is true when both or neither are set. A refresh installs for a queue, so it also needs
    // --printer.
    if (printer.empty() == driver.empty() || (refresh && printer.empty())) {
        err << kPrefix
            << (refresh ? "--refresh needs --printer NAME\n"
                        : "give either --printer NAME or --driver \"DRIVER NAME\"\n")
            << kHelp;
        return LabelMediaCommand::kFailed;
    }

    // The spooler is needed even with --driver, because its driver directory holds the papers.
    const auto spooler = platform::CreateDefaultSpooler();
    if (!printer.empty()) {
        std::vector<platform::PrinterInfo> printers;
        if (!spooler->EnumPrinters(printers)) {
            err << kPrefix << "the spooler cannot be asked for its printers\n";
            return LabelMediaCommand::kProblems;
        }
        bool found = false;
        // The queue name must match exactly. Its driver name fills `driver`, which is empty here,
        // and then goes through the same model check as a --driver argument.
        for (const platform::PrinterInfo& info : printers) {
            if (info.name == printer) {
                driver = info.driverName;
                found = true;
                break;
            }
        }
        if (!found) {
            err << kPrefix << "no printer named '" << printer << "'\n";
            return LabelMediaCommand::kProblems;
        }
    }
    const std::string model = ModelCodeForDriver(driver);
    if (model.empty()) {
        err << kPrefix << "'" << driver << "' is not the driver of one of the supported models\n";
        return LabelMediaCommand::kProblems;
    }
    // Papers are read from the subfolder "3" of the spooler's driver directory, the same folder
    // PrintersCommand reports.
    const std::string folder = spooler->DriverDirectory() + "/3";
    std::optional<std::string> ppd =
        ModelMediaPpd::Make(folder, model, driver, inch.value_or(false));
    std::string present;
    // Only a refresh with no unit given looks at the present PPD. If the present PPD cannot be
    // fetched, or the inch version cannot be built, the millimetre version stays.
    if (ppd && refresh && !inch && spooler->GetMediaList(printer, present)) {
        std::optional<std::string> inchPpd = ModelMediaPpd::Make(folder, model, driver, true);
        if (inchPpd && UsesInchNames(present, *ppd, *inchPpd))
            ppd = std::move(inchPpd);
    }
    // An inch version built only for the comparison never stands in for a failed one, because that
    // branch needs `ppd` set.
    if (!ppd) {
        err << kPrefix << "the papers of " << model << " cannot be read from " << folder << '\n';
        return LabelMediaCommand::kProblems;
    }
    if (!refresh) {
        out << *ppd;
        return LabelMediaCommand::kOk;
    }
    // This is checked only after the PPD was built. Printing the PPD needs no media-list support.
    if (!spooler->KeepsMediaLists()) {
        err << kPrefix << "the spooler keeps no media lists (QLX_PRINTERS is set)\n";
        return LabelMediaCommand::kProblems;
    }
    if (!spooler->SetMediaList(printer, *ppd)) {
        err << kPrefix << "the media list of '" << printer
            << "' could not be installed (is administering it allowed?)\n";
        return LabelMediaCommand::kProblems;
    }
    return LabelMediaCommand::kOk;
}

} // namespace qlx
