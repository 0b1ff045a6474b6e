/*
 * Gives the print queues of one model a new media list after an install into the driver folder, by
 * running the labelmedia helper once for each queue whose driver maps to that model and collecting
 * the queues that did not succeed. Install joins the parts through the observer that
 * PublishDefinitions calls: it creates the default spooler, finds the helper with HelperPath, runs
 * Refresh and passes the failures to Report, whose single message goes to the sink. Runner lets a
 * caller replace the real process launch.
 */
#include "update/MediaListRefresh.h"

#include "app/FormatMessage.h"
#include "app/PrinterModel.h"
#include "platform/Files.h"
#include "platform/InstallLayout.h"
#include "platform/Paths.h"
#include "update/PublishDefinitions.h"

namespace qlx {

std::vector<std::string> MediaListRefresh::Refresh(const platform::Spooler& spooler,
                                                   const std::string& modelCode,
                                                   const std::string& helper,
                                                   const std::function<void()>& whileWaiting,
                                                   const Runner& run) {
    std::vector<std::string> failed;
    std::vector<platform::PrinterInfo> printers;
    // A spooler without media lists, an empty model code or a failed enumeration returns an empty
    // list, so nothing is reported as failed.
    if (!spooler.KeepsMediaLists() || modelCode.empty() || !spooler.EnumPrinters(printers))
        return failed;
    for (const platform::PrinterInfo& printer : printers) {
        if (ModelCodeForDriver(printer.driverName) != modelCode)
            continue;
        // An empty helper path starts no process, and the queue is judged by a default-constructed
        // result instead.
        const platform::ProcessResult result =
            helper.empty()
                ? platform::ProcessResult{}
                : run({helper, "ppd", "--refresh", "--printer", printer.name}, whileWaiting);
        if (!result.started || result.exitCode != 0)
            failed.push_back(printer.name);
    }
    return failed;
}

std::string MediaListRefresh::Report(const std::vector<std::string>& failed,
                                     const StringSource& strings) {
    if (failed.empty())
        return {};
    // Names are joined by newlines, e.g. {"A", "B"} gives "A\nB", which fills the message's single
    // %s.
    std::string names;
    for (const std::string& name : failed) {
        if (!names.empty())
            names += '\n';
        names += name;
    }
    return FormatMessage(strings.String(kStringNotRefreshed), {names});
}

std::string MediaListRefresh::HelperPath() {
    std::string folder;
    // The copy beside the running program wins over the helper folder; when neither has
    // labelmedia, "" is returned and Refresh starts nothing.
    if (platform::GetModuleDirectory(folder) && platform::FileExists(folder + "/labelmedia"))
        return folder + "/labelmedia";
    const std::string helpers = platform::HelperFolder();
    if (!helpers.empty() && platform::FileExists(helpers + "/labelmedia"))
        return helpers + "/labelmedia";
    return {};
}

platform::ProcessResult MediaListRefresh::RunHelper(const std::vector<std::string>& argv,
                                                    const std::function<void()>& whileWaiting) {
    return platform::RunProcess(argv, whileWaiting, PublishEnvironment::kDefaultToolTimeLimit);
}

void MediaListRefresh::Install(const StringSource& strings, MessageSink& messages) {
    // The lambda captures strings and messages by reference, and the variant is ignored, so every
    // driver-folder install triggers a refresh.
    SetInstallObserver([&strings, &messages](const PublishEnvironment& environment,
                                             PublishVariant) {
        const auto spooler = platform::CreateDefaultSpooler();
        if (!spooler->KeepsMediaLists())
            return; // the printers file: nothing to refresh, nothing is run
        const std::string report =
            Report(Refresh(*spooler, environment.modelCode, HelperPath(), environment.whileWaiting),
                   strings);
        if (!report.empty())
            messages.Show(MessageIcon::Error, report);
    });
}

} // namespace qlx
