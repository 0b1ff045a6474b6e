#include "update/PublishDefinitions.h"

#include "app/ResourceIds.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "update/CodeByte.h"
#include "update/DriverFolderGuard.h"
#include "update/ToolOutputCheck.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qlx {

namespace {

InstallObserver& InstallObserverSlot() {
    static InstallObserver observer;
    return observer;
}

std::string LastTwo(const std::string& text) {
    return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// The tool's file in the program folder, found without regard to case: the main dialog asks
// for "qlx5sR..." and the editor for "qlx5sr...".
std::optional<std::string> FindTool(const std::string& programFolder, const std::string& name) {
    return platform::FindNameIgnoringCase(programFolder, name);
}

void MakeWritableIfPresent(const std::string& path) {
    if (platform::FileExists(path) && platform::IsReadOnly(path)) {
        platform::SetReadOnly(path, false);
    }
}

} // namespace

std::string PrinterFileName(const MdtHeader& header) {
    return "pdt" + LastTwo(header.byModelCode) + LastTwo(header.bySeriesCode) + ".bin";
}

namespace {

namespace rs = resource::string;

constexpr std::array<PublishVariantRow, 7> kVariants = {{
    // variant, family, copies, clears read-only, messages {success, second, failure}
    {PublishVariant::Export, "qlx5sR", true, false, {rs::kExported, 0, rs::kExportFailed}},
    {PublishVariant::Delete, "qlx5sR", true, true, {0, 0, rs::kInstallFailed}},
    {PublishVariant::Import,
     "qlx5sR",
     true,
     true,
     {rs::kImported, rs::kChangesInstalled, rs::kImportFailed}},
    {PublishVariant::Replace, "qlx5sr", true, true, {0, 0, rs::kInstallFailed}},
    {PublishVariant::Add, "qlx5sr", true, true, {0, 0, rs::kInstallFailed}},
    {PublishVariant::Send, "qlx5sR", false, false, {}},
    {PublishVariant::SavePrinterFile, "qlx5sR", false, false, {}},
}};

constexpr bool RowsInEnumOrder() {
    for (size_t i = 0; i < kVariants.size(); ++i) {
        if (static_cast<size_t>(kVariants[i].variant) != i) {
            return false;
        }
    }
    return true;
}
static_assert(RowsInEnumOrder(), "one row per variant, in the order of PublishVariant");

} // namespace

const PublishVariantRow& PublishVariantInfo(PublishVariant variant) {
    return kVariants.at(static_cast<size_t>(variant));
}

bool RunTool(const std::vector<std::string>& argv, const std::function<void()>& whileWaiting) {
    return platform::RunProcess(argv, whileWaiting).started;
}

std::string RunToolWithin(const std::vector<std::string>& argv,
                          const std::function<void()>& whileWaiting,
                          std::chrono::milliseconds limit) {
    const platform::ProcessResult result = platform::RunProcess(argv, whileWaiting, limit);
    const std::string& tool = argv.empty() ? std::string() : argv[0];
    if (!result.started) {
        return "The tool " + tool + " could not be started.";
    }
    if (result.timedOut) {
        return "The tool " + tool + " did not finish within " +
               std::to_string(limit.count() / 1000) + " s and was ended.";
    }
    if (result.signal != 0) {
        // A tool killed mid-write leaves a partial file that must not be installed.
        return "The tool " + tool + " was ended by signal " + std::to_string(result.signal) + ".";
    }
    return {};
}

PublishOutcome PublishDefinitions(const PublishEnvironment& environment, PublishVariant variant,
                                  const SourceWriter& writeSource,
                                  const std::string& destinationFolder) {
    PublishOutcome outcome;
    // Without a private folder the tools' files would go wherever "" leads (the current
    // folder): refuse before anything is touched.
    outcome.problem = platform::PrivateFolderProblem(environment.tempFolder);
    if (!outcome.problem.empty()) {
        return outcome;
    }
    const std::string& temp = environment.tempFolder;
    const std::string temporarySource = temp + environment.modelCode + "ed.txt";
    const std::string temporaryTable = temp + environment.modelCode + "ed.mdt";
    const std::string printerFileName = PrinterFileName(environment.header);
    const std::string temporaryPrinterFile = temp + printerFileName;
    const std::string compilerLog = temp + "log.txt";
    const PublishVariantRow& row = PublishVariantInfo(variant);
    const std::string family(row.familyCode);

    // The driver folder takes one publication at a time, from its first temporary file to
    // its last copy, so that two publishers (also two of one user, who share the temporary
    // folder) never mix their files.
    std::unique_ptr<DriverFolderGuard> guard;
    if (row.clearsReadOnly) {
        guard = DriverFolderGuard::Enter(
            destinationFolder,
            DriverFolderGuard::InstalledNames(environment.modelCode, printerFileName),
            environment.whileWaiting, outcome.problem);
        if (!guard) {
            return outcome;
        }
    }

    // Outputs of an earlier run are removed first, so that a tool that fails leaves a
    // missing file instead of a stale one that would be installed as if it were new. The
    // temporary folder is the user's own; removing needs no attribute change. The compiler's
    // log goes too: written over an existing file, its rename makes the file system write it
    // out at once (a tenth of a millisecond or more of every publication).
    platform::DeleteFileIfExists(temporarySource);
    platform::DeleteFileIfExists(temporaryTable);
    platform::DeleteFileIfExists(temporaryPrinterFile);
    platform::DeleteFileIfExists(compilerLog);

    if (writeSource) {
        // The temporary folder is thrown away after the run: its files need no flushing.
        const platform::ScopedScratchWrites scratch;
        writeSource(temporarySource); // judged by the files that follow, not by its result
    }
    if (row.copiesToDestination) {
        // An imported file may carry the read-only bit into its copy.
        MakeWritableIfPresent(temporarySource);
    }

    const auto cleanUpTemporaries = [&] {
        platform::DeleteFileIfExists(temporarySource);
        platform::DeleteFileIfExists(temporaryTable);
    };

    const auto compiler = FindTool(environment.programFolder, family + "pc");
    if (compiler) {
        outcome.problem =
            RunToolWithin({*compiler, "/S", "/L=" + compilerLog, temporarySource, temporaryTable},
                          environment.whileWaiting, environment.toolTimeLimit);
    }
    bool toolsRan = compiler.has_value() && outcome.problem.empty();

    // A zero series or model byte cannot travel as an argument: that run counts as failed.
    const uint8_t seriesByte = ParseCodeByte(environment.header.bySeriesCode);
    const uint8_t modelByte = ParseCodeByte(environment.header.byModelCode);
    const auto converter = FindTool(environment.programFolder, family + "cv");
    if (toolsRan && seriesByte != 0 && modelByte != 0 && converter) {
        outcome.problem =
            RunToolWithin({*converter, temporaryTable, temporaryPrinterFile, family + "i3.so",
                           std::string(1, static_cast<char>(seriesByte)),
                           std::string(1, static_cast<char>(modelByte))},
                          environment.whileWaiting, environment.toolTimeLimit);
        toolsRan = outcome.problem.empty();
    } else {
        toolsRan = false;
    }

    bool produced = toolsRan && platform::FileExists(temporarySource) &&
                    platform::FileExists(temporaryTable) &&
                    platform::FileExists(temporaryPrinterFile);
    if (produced) {
        outcome.problem = CheckToolOutputs(temporaryTable, temporaryPrinterFile);
        produced = outcome.problem.empty();
    }

    if (!row.copiesToDestination) {
        cleanUpTemporaries();
        if (produced) {
            outcome.ok = true;
            outcome.temporaryPrinterFile = temporaryPrinterFile;
        } else {
            platform::DeleteFileIfExists(temporaryPrinterFile);
        }
        return outcome;
    }

    // Nothing reaches the destination unless all three files were produced.
    if (!produced) {
        return outcome;
    }
    // The three files are staged beside their targets and flushed, then renamed into place
    // one after another: a failure while staging replaces nothing, so the installed source,
    // table and printer file keep matching. A read-only target is replaced where the variant
    // clears read-only, and otherwise stops the install at that file.
    const std::vector<platform::InstallCopy> copies = {
        {temporarySource, JoinPath(destinationFolder, environment.modelCode + "ed.txt")},
        {temporaryTable, JoinPath(destinationFolder, environment.modelCode + "ed.mdt")},
        {temporaryPrinterFile, JoinPath(destinationFolder, printerFileName)},
    };
    if (guard) {
        // Never over a source that another program wrote after this window read it.
        outcome.problem =
            DriverFolderGuard::CheckUnchanged(copies[0].to, environment.loadedUserSource);
        if (!outcome.problem.empty()) {
            outcome.sourceChangedElsewhere = true;
            cleanUpTemporaries();
            return outcome;
        }
        outcome.problem = DriverFolderGuard::BackUp(copies[0].to);
        if (!outcome.problem.empty()) {
            cleanUpTemporaries();
            return outcome;
        }
    }
    const platform::Status installed =
        platform::InstallFiles(copies, row.clearsReadOnly ? platform::ReadOnlyTargets::MakeWritable
                                                          : platform::ReadOnlyTargets::Refuse);
    if (!installed) {
        // The message names the file that failed: the one whose target or source the error
        // is about.
        const std::string& what = installed.error().what;
        for (const platform::InstallCopy& copy : copies) {
            const bool aboutTarget =
                what.size() >= copy.to.size() &&
                what.compare(what.size() - copy.to.size(), copy.to.size(), copy.to) == 0;
            if (aboutTarget || what.find(copy.from) != std::string::npos) {
                outcome.failedFile = copy.to;
                outcome.failureReason = platform::FailureReason(installed, copy.from);
                break;
            }
        }
        return outcome; // copies renamed before the failure stay, as the caller's message says
    }
    outcome.ok = true;
    // Delete, Import, Replace and Add install into the driver folder: the queues of the
    // model learn of the new papers. Export's folder is the user's own.
    if (row.clearsReadOnly) {
        const InstallObserver& observer = InstallObserverSlot();
        if (observer)
            observer(environment, variant);
    }
    return outcome;
}

void SetInstallObserver(InstallObserver observer) {
    InstallObserverSlot() = std::move(observer);
}

} // namespace qlx
