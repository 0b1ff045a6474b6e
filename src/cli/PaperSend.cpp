/*
 * Implements `labelmedia send`: parses the printer and paper arguments, finds the printer's model
 * and the driver's paper files, loads the list, and converts the chosen paper into a printer file.
 * RegPaperModel then sends that file through the spooler. SendStrings supplies the texts for the
 * send outcomes and the full-list message, and StreamSink prints them: information to out,
 * everything else to err. The exit status follows the constants below, which differ from
 * PaperCommandSession's.
 */
#include "cli/PaperSend.h"

#include "app/PrinterModel.h"
#include "cli/SupportedPrinter.h"
#include "papers/PaperList.h"
#include "papers/TextCodec.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Spooler.h"
#include "transport/RegPaperModel.h"
#include "update/PublishDefinitions.h"

#include <memory>
#include <ostream>

namespace qlx {

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kHelp =
    "Usage: labelmedia send --printer NAME --paper PAPER [--inch|--mm]\n"
    "\n"
    "Converts one paper of printer queue NAME into the printer's definition file and sends it\n"
    "to the printer over the queue's USB or serial port, as Send to Printer does in the media\n"
    "manager. PAPER is a name as 'labelmedia list' prints it (millimetre names unless --inch)\n"
    "or #N for the paper at index N. Exit status 0 when the printer took the definition, 1\n"
    "with the reason otherwise, 2 for wrong arguments.\n";

// The texts of the send's outcomes and of the one message loading can raise.
class SendStrings : public StringSource {
public:
    // Ids not listed here yield an empty string.
    std::string String(int id) const override {
        switch (id) {
        case RegPaperModel::kStringSent:
            return "the printer took the paper definition";
        case RegPaperModel::kStringFileUnreadable:
            return "the printer file could not be read (the conversion failed); nothing was sent";
        case RegPaperModel::kStringSendFailed:
            return "the printer did not take the paper definition (not connected, busy, or the "
                   "port is in use)";
        case RegPaperModel::kStringUnsupportedPort:
            return "the printer's port is neither a USB nor a serial port";
        case PaperList::kStringListFull:
            return "the list holds 100 papers; the papers after them are not listed";
        default:
            return {};
        }
    }
};

class StreamSink : public MessageSink {
public:
    StreamSink(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    bool Show(MessageIcon icon, const std::string& text) override {
        (icon == MessageIcon::Information ? out_ : err_) << "labelmedia send: " << text << '\n';
        // Returning false means any question from loading or sending is answered "no".
        return false;
    }

private:
    std::ostream& out_;
    std::ostream& err_;
};

// The index of the paper named `wanted` (or "#N"), -1 when none.
int FindPaper(const PaperList& list, const std::string& wanted, bool inch) {
    // "#" alone is one character long, so it is treated as a name. Only digits are accepted, and
    // accumulation stops once the value passes kCapacity, which prevents int overflow. For
    // example, "#12" gives 12, which is returned only if the list has at least 13 papers.
    if (wanted.size() > 1 && wanted.front() == '#') {
        int index = 0;
        for (std::size_t i = 1; i < wanted.size(); ++i) {
            if (wanted[i] < '0' || wanted[i] > '9' || index > PaperList::kCapacity) {
                return -1;
            }
            index = index * 10 + (wanted[i] - '0');
        }
        return index < list.count ? index : -1;
    }
    for (int i = 0; i < list.count; ++i) {
        const PaperDef& paper = list.slots[static_cast<std::size_t>(i)];
        // Stored names are converted to UTF-8 before comparing, in the unit chosen by --inch.
        if (TextCodec::ToUtf8(inch ? paper.szPaperName_inch : paper.szPaperName_mm) == wanted) {
            return i;
        }
    }
    return -1;
}

} // namespace

const char* PaperSend::Help() {
    return kHelp;
}

int PaperSend::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string printer;
    std::string paperName;
    bool havePrinter = false;
    bool havePaper = false;
    bool inch = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            out << kHelp;
            return kOk;
        }
        if (args[i] == "--printer" && i + 1 < args.size()) {
            printer = args[++i];
            havePrinter = true;
        } else if (args[i] == "--paper" && i + 1 < args.size()) {
            paperName = args[++i];
            havePaper = true;
        } else if (args[i] == "--inch") {
            inch = true;
        } else if (args[i] == "--mm") {
            inch = false;
        } else {
            err << "labelmedia send: unexpected argument '" << args[i] << "'\n" << kHelp;
            return kUsage;
        }
    }
    if (!havePrinter || !havePaper) {
        err << "labelmedia send: --printer NAME and --paper PAPER are required\n" << kHelp;
        return kUsage;
    }

    const auto spooler = platform::CreateDefaultSpooler();
    std::string problem;
    const std::optional<SupportedPrinter> found =
        SupportedPrinter::Find(*spooler, printer, problem);
    if (!found) {
        err << "labelmedia send: " << problem << '\n';
        return kFailed;
    }
    const std::string& model = found->modelCode;
    // The driver's files sit in subfolder "3" of the driver directory and are matched ignoring
    // case: "<model>ad.txt" holds the presets and "<model>ed.txt" holds the user papers.
    const std::string folder = spooler->DriverDirectory() + "/3";
    const auto presets = platform::FindNameIgnoringCase(folder, model + "ad.txt");
    const auto users = platform::FindNameIgnoringCase(folder, model + "ed.txt");
    if (!presets || !users) {
        err << "labelmedia send: the printer driver's files are missing from " << folder << '\n';
        return kFailed;
    }

    SendStrings strings;
    StreamSink sink(out, err);
    auto list = std::make_unique<PaperList>();
    // The header is read from the user file before Load, and is later copied into the publish
    // environment and used for the printer file's name.
    list->ReadHeader(*users);
    list->Load(*presets, *users, inch, strings, sink);
    const int index = FindPaper(*list, paperName, inch);
    if (index < 0) {
        err << "labelmedia send: printer '" << printer << "' has no paper '" << paperName
            << "' (see labelmedia list)\n";
        return kFailed;
    }
    // The paper is selected before PublishDefinitions, whose callback writes the list through
    // WriteSingleSource.
    list->Select(index);

    PublishEnvironment environment;
    if (!platform::GetModuleDirectory(environment.programFolder)) {
        err << "labelmedia send: cannot find the program's folder\n";
        return kFailed;
    }
    environment.tempFolder = platform::PrivateTempFolder();
    if (environment.tempFolder.empty()) {
        err << "labelmedia send: no private temporary folder\n";
        return kFailed;
    }
    environment.modelCode = model;
    environment.header = list->header;
    const PublishOutcome converted = PublishDefinitions(
        environment, PublishVariant::Send,
        [&list](const std::string& path) { return list->WriteSingleSource(path); }, {});

    RegPaperModel send(strings, sink, *spooler);
    send.SetPrinterName(printer);
    send.SetPaperName(paperName);
    // When the conversion did not succeed, the send still runs, using the path the printer file
    // would have in the temporary folder, and the outcome is reported through the send's own
    // messages.
    send.SetFilePath(converted.ok ? converted.temporaryPrinterFile
                                  : environment.tempFolder + PrinterFileName(list->header));
    // Only Outcome::Sent gives 0; every other outcome gives kFailed (1).
    return send.Send() == RegPaperModel::Outcome::Sent ? kOk : kFailed;
}

} // namespace qlx
