#pragma once

#include "papers/MdtHeader.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // A tool still running after this long is ended and the publication fails.
    std::chrono::milliseconds toolTimeLimit = kDefaultToolTimeLimit;
    // The fingerprint (SourceFingerprint.h) of the installed user source when the window
    // loaded it: a publication into the driver folder refuses to overwrite a source that
    // another program changed since. Nothing: no check.
    std::optional<std::string> loadedUserSource;

    static constexpr std::chrono::milliseconds kDefaultToolTimeLimit{60000};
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
    // When not ok and known: why, in a sentence the caller shows after its own message.
    std::string problem = {};
    // The installed user source was changed by another program: the caller reads it again.
    bool sourceChangedElsewhere = false;
};

// Writes the source into the temporary folder, runs the source compiler and the converter,
// then copies the three results into `destinationFolder` (Export, Delete, Import, Replace,
// Add), or deletes the temporary source and table and hands the printer file on (Send,
// Save printer file).
// Nothing runs without a private temporary folder (`problem` says what is wrong with it).
// Outputs of an earlier run are removed from the temporary folder first; a tool that is
// missing, cannot start, produces nothing, is ended by a signal or runs past the time limit,
// outputs that the table and printer-file readers refuse (and a series or model byte of 0,
// which cannot be passed as an argument) fail the run before anything is copied, so the
// destination stays as it was. Publications into the driver folder (Delete, Import,
// Replace, Add) hold the folder's lock from start to end; before installing they check that
// the installed user source is the one the window loaded and keep it as "<name>.bak". The
// three copies are staged beside their targets and flushed before any is renamed into place,
// so a failure while staging (a full disk, a folder that cannot be written) replaces nothing.
// Delete, Import, Replace and Add replace a read-only destination file (the new one gets its
// owner's write bit); Export stops at the first read-only one, the files before it staying
// installed. Installed files keep the mode of the files they replace (0644 for new ones), and
// nothing in the temporary folder is flushed.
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

// Everything that tells one publish variant from another, one row per variant: a new variant
// is one row here plus its caller.
struct PublishVariantRow {
    PublishVariant variant;
    // Names the tools: "qlx5sr" for the editor's variants (Replace, Add), "qlx5sR" for the
    // others.
    std::string_view familyCode;
    // The three results go to the destination folder; otherwise (Send, Save printer file)
    // the printer file is handed on and the source and table are deleted.
    bool copiesToDestination;
    // A read-only destination file is made writable before it is replaced. Export leaves a
    // read-only file in the user's folder alone (the copy then fails); the driver folder's
    // files are the program's own.
    bool clearsReadOnly;
    PublishMessageIds messages;
};
const PublishVariantRow& PublishVariantInfo(PublishVariant variant);

// Starts a tool with its argument vector and waits for it, calling `whileWaiting` meanwhile.
// False when the tool could not be started; its exit status is not judged here.
bool RunTool(const std::vector<std::string>& argv, const std::function<void()>& whileWaiting);

// The same with a time limit: "" when the tool ran and exited by itself; otherwise why it
// failed (not started, ended by a signal, or ended after running past `limit`).
std::string RunToolWithin(const std::vector<std::string>& argv,
                          const std::function<void()>& whileWaiting,
                          std::chrono::milliseconds limit);

} // namespace qlx
