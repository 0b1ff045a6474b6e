#include "update/PublishDefinitions.h"

#include "app/ResourceIds.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "update/CodeByte.h"

#include <array>
#include <optional>

namespace qlx {

namespace {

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

PublishOutcome PublishDefinitions(const PublishEnvironment& environment, PublishVariant variant,
                                  const SourceWriter& writeSource,
                                  const std::string& destinationFolder) {
    PublishOutcome outcome;
    const std::string& temp = environment.tempFolder;
    const std::string temporarySource = temp + environment.modelCode + "ed.txt";
    const std::string temporaryTable = temp + environment.modelCode + "ed.mdt";
    const std::string printerFileName = PrinterFileName(environment.header);
    const std::string temporaryPrinterFile = temp + printerFileName;
    const PublishVariantRow& row = PublishVariantInfo(variant);
    const std::string family(row.familyCode);

    // Outputs of an earlier run are removed first, so that a tool that fails leaves a
    // missing file instead of a stale one that would be installed as if it were new. The
    // temporary folder is the user's own; removing needs no attribute change.
    platform::DeleteFileIfExists(temporarySource);
    platform::DeleteFileIfExists(temporaryTable);
    platform::DeleteFileIfExists(temporaryPrinterFile);

    if (writeSource) {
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
    bool toolsRan = compiler.has_value() && RunTool({*compiler, "/S", "/L=" + temp + "log.txt",
                                                     temporarySource, temporaryTable},
                                                    environment.whileWaiting);

    // A zero series or model byte cannot travel as an argument: that run counts as failed.
    const uint8_t seriesByte = ParseCodeByte(environment.header.bySeriesCode);
    const uint8_t modelByte = ParseCodeByte(environment.header.byModelCode);
    const auto converter = FindTool(environment.programFolder, family + "cv");
    if (toolsRan && seriesByte != 0 && modelByte != 0 && converter) {
        toolsRan = RunTool({*converter, temporaryTable, temporaryPrinterFile, family + "i3.so",
                            std::string(1, static_cast<char>(seriesByte)),
                            std::string(1, static_cast<char>(modelByte))},
                           environment.whileWaiting);
    } else {
        toolsRan = false;
    }

    const bool produced = toolsRan && platform::FileExists(temporarySource) &&
                          platform::FileExists(temporaryTable) &&
                          platform::FileExists(temporaryPrinterFile);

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
    const std::string copies[3][2] = {
        {temporarySource, JoinPath(destinationFolder, environment.modelCode + "ed.txt")},
        {temporaryTable, JoinPath(destinationFolder, environment.modelCode + "ed.mdt")},
        {temporaryPrinterFile, JoinPath(destinationFolder, printerFileName)},
    };
    for (const auto& copy : copies) {
        if (row.clearsReadOnly) {
            MakeWritableIfPresent(copy[1]);
        }
        if (!platform::CopyFileAtomic(copy[0], copy[1], outcome.failureReason)) {
            outcome.failedFile = copy[1];
            return outcome; // copies made so far stay, as the caller's message says
        }
    }
    outcome.ok = true;
    return outcome;
}

} // namespace qlx
