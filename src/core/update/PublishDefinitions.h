#pragma once

#include "papers/MdtHeader.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qlx {

// The seven callers of the driver update. They differ in the source they write, the tools'
// family code, the destination and what happens to the results.
enum class PublishVariant { Export, Delete, Import, Replace, Add, Send, SavePrinterFile };

// Where the tools and files are, fixed for a run.
struct PublishEnvironment {
    std::string programFolder; // holds qlx5sRpc and qlx5sRcv (no trailing '/')
    std::string tempFolder;    // private temporary folder, ends with '/'
    std::string modelCode;     // e.g. "qlx530e"
    MdtHeader header;          // bySeriesCode and byModelCode name the printer file
    // Called while a tool runs: the GUI repaints there and drops input.
    std::function<void()> whileWaiting;
};

// Produces the temporary source file at the given path (WriteUserSource, WriteSingleSource,
// or a copy of a chosen file). Its result is not what decides success: the copies do.
using SourceWriter = std::function<bool(const std::string& temporarySourcePath)>;

struct PublishOutcome {
    PublishOutcome() = default;
    // The short form stand-ins use: {ok, temporaryPrinterFile}.
    PublishOutcome(bool succeeded, std::string printerFile)
        : ok(succeeded), temporaryPrinterFile(std::move(printerFile)) {}

    bool ok = false; // all copies made (copy variants) / printer file produced (Send, Save)
    // Send and Save printer file: the temporary printer file handed on.
    std::string temporaryPrinterFile;
    // When a copy failed: the destination file that could not be written and why (the
    // platform's words). Both empty when the tools produced nothing, so nothing was copied.
    std::string failedFile;
    std::string failureReason;
};

// Writes the source into the temporary folder, runs the source compiler and the converter,
// then copies the three results into `destinationFolder` (Export, Delete, Import, Replace,
// Add), or deletes the temporary source and table and hands the printer file on (Send,
// Save printer file).
// Outputs of an earlier run are removed from the temporary folder first; a tool that is
// missing, cannot start or produces nothing (and a series or model byte of 0, which cannot
// be passed as an argument) fails the run before anything is copied, so the destination
// stays as it was. The three copies are staged beside their targets and flushed before
// any is renamed into place, so a failure while staging (a full disk, a folder that cannot
// be written) replaces nothing. Delete, Import, Replace and Add replace a read-only
// destination file (the new one gets its owner's write bit); Export stops at the first
// read-only one, the files before it staying installed. Installed files keep the mode of
// the files they replace (0644 for new ones), and nothing in the temporary folder is flushed.
PublishOutcome PublishDefinitions(const PublishEnvironment& environment, PublishVariant variant,
                                  const SourceWriter& writeSource,
                                  const std::string& destinationFolder);
// PublishDefinitions or a stand-in for it (tests, and the windows' input guard around it).
using PublishFunction = std::function<PublishOutcome(const PublishEnvironment&, PublishVariant,
                                                     const SourceWriter&, const std::string&)>;

// Called by PublishDefinitions after Delete, Import, Replace or Add installed into the driver
// folder, inside the run (the caller's wait goes on). The programs set it to refresh the print
// queues' media lists; none is set by default (tests, and spoolers that keep no media lists).
using InstallObserver = std::function<void(const PublishEnvironment&, PublishVariant)>;
void SetInstallObserver(InstallObserver observer);

// "pdt%s%s.bin" from the last two characters of byModelCode, then of bySeriesCode.
std::string PrinterFileName(const MdtHeader& header);

// The string resources a caller shows after a publication: `success` (with
// `successSecond` joined by two line ends, 0 when none) and `failure`; 0 means the variant
// shows nothing of its own (Delete, Replace and Add close or rebuild on success; Send and
// Save printer file report in their own dialogs).
struct PublishMessageIds {
    int success = 0;
    int successSecond = 0;
    int failure = 0;
};
PublishMessageIds PublishMessages(PublishVariant variant);

// "qlx5sr" for the editor's variants (Replace, Add), "qlx5sR" for the others.
std::string FamilyCode(PublishVariant variant);

// Starts a tool with its argument vector and waits for it, calling `whileWaiting` meanwhile.
// False when the tool could not be started; its exit status is not judged here.
bool RunTool(const std::vector<std::string>& argv, const std::function<void()>& whileWaiting);

} // namespace qlx
