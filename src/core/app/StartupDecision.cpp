/*
 * Turns the arguments into the start-up decision. The first argument is looked up as a printer
 * queue, and its driver is mapped to a model code and a profile. The second argument, or else the
 * locale, picks the unit.
 */
#include "app/StartupDecision.h"

#include "app/PrinterModel.h"

namespace qlx {

int ChooseUnit(const std::vector<std::string>& args, bool localeIsMetric) {
    // The switch is read only in second place: {"Q", "/i"} gives 1, while {"Q", "x"} falls back to
    // the locale.
    if (args.size() >= 2) {
        const std::string& unit = args[1];
        if (unit == "/i" || unit == "i") {
            return 1;
        }
        if (unit == "/m" || unit == "m") {
            return 0;
        }
    }
    return localeIsMetric ? 0 : 1;
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A printer whose name differs from `name` only in the case of ASCII letters.
std::string SimilarPrinterName(const platform::Spooler& spooler, const std::string& name) {
    std::vector<platform::PrinterInfo> printers;
    if (!spooler.EnumPrinters(printers)) {
        return {};
    }
    for (const platform::PrinterInfo& printer : printers) {
        // Only names of the same byte length are compared letter by letter.
        if (printer.name.size() != name.size()) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            same = LowerAscii(printer.name[i]) == LowerAscii(name[i]);
        }
        if (same) {
            return printer.name;
        }
    }
    return {};
}

} // namespace

bool StartupDecision::Make(const std::vector<std::string>& args, const platform::Spooler& spooler,
                           bool localeIsMetric, StartupDecision& decision) {
    if (args.empty()) {
        return false;
    }
    // The decision is reset only after the empty check, so on false the caller's decision is left
    // untouched.
    decision = StartupDecision();
    std::string driverName;
    decision.queueName = args[0];
    if (FindPrinterDriver(spooler, args[0], driverName)) {
        decision.printerName = args[0];
        decision.driverName = driverName;
    } else {
        // A similar name is sought only without an exact match. driverName then stays "", and the
        // model code is looked up for an empty name.
        decision.similarQueueName = SimilarPrinterName(spooler, args[0]);
    }
    decision.modelCode = ModelCodeForDriver(driverName);
    decision.bInch = ChooseUnit(args, localeIsMetric);
    decision.profile = ModelProfileFor(decision.modelCode);
    // An empty model code gives the name "mutex_".
    decision.mutexName = "mutex_" + decision.modelCode;
    return true;
}

} // namespace qlx
