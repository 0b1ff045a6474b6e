#pragma once

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "mainwin/MediamgrModel.h"
#include "papers/DefinitionExchange.h"
#include "update/PublishDefinitions.h"

#include <string>
#include <vector>

namespace qlx {

// Export, import and Save printer file over the main window's list: what to ask, what to
// publish, which message to show and what the list holds afterwards. The window and
// `labelmedia` both run these; each supplies the chosen folder or file, the answers to the
// questions (through the message sink) and the texts.
class ExchangeCommands {
public:
    // The texts beyond the commands' own messages, which say which file and why.
    static constexpr int kStringFileNotWritten = resource::string::kFileNotWritten; // file, reason
    static constexpr int kStringToolsProducedNothing = resource::string::kToolsProducedNothing;
    static constexpr int kStringFileNotRead = resource::string::kFileNotRead;           // file
    static constexpr int kStringNoOutputFileName = resource::string::kNoOutputFileName; // file
    // %s file, %s found, %s expected
    static constexpr int kStringOtherModel = resource::string::kOtherModel;
    static constexpr int kStringFilesToReplace = resource::string::kFilesToReplace; // the files
    static constexpr int kStringExportedTo = resource::string::kExportedTo;         // folder
    static constexpr int kStringSavedAs = resource::string::kSavedAs;               // file
    static constexpr int kStringNoPrinterFile = resource::string::kNoPrinterFile;
    static constexpr int kStringPrinterFileTooLarge = resource::string::kPrinterFileTooLarge;

    // `publisher` defaults to PublishDefinitions.
    ExchangeCommands(MediamgrModel& model, const StringSource& strings, MessageSink& messages,
                     PublishFunction publisher = {});

    struct ExportOutcome {
        std::vector<std::string> existing; // files of the folder the export would replace
        bool confirmed = false;            // nothing was in the way, or the user said Yes
        bool exported = false;             // all three files written
        std::string failedFile;            // the file that could not be written, if any
        std::string failureReason;
    };
    // Writes the user's papers (never the presets) as source, table and printer file into
    // `folder`, asking string 1003 first when any of the three is there. String 1004 on
    // success; 1103 with the file and the reason when a copy fails (files copied before it
    // stay replaced).
    ExportOutcome Export(const std::string& folder);

    struct ImportOutcome {
        DefinitionExchange::ImportSourceCheck check;
        bool confirmed = false; // accepted and the user said Yes (the list may have changed)
        bool endWindow = false; // the preset file has gone: string 1101, the window ends
        bool imported = false;  // installed into the driver folder
        int select = 0;         // the entry to select afterwards
        std::string failedFile;
        std::string failureReason;
    };
    // Replaces the user's papers with those of `path`: checks that it is a user source of the
    // model (string 1105, nothing changes), asks string 1007, reloads the presets and the
    // file's papers and installs the file into the driver folder (string 1005 and 1006, or
    // 1104). When the installation fails the list is read again from the driver folder, so
    // it shows what is installed rather than what was only meant to be.
    ImportOutcome Import(const std::string& path);

    struct ImportPreview {
        DefinitionExchange::ImportSourceCheck check;
        std::vector<std::string> current;  // the user's papers now, display names
        std::vector<std::string> incoming; // the user's papers after the import
    };
    // What Import would do, without asking, showing or changing anything.
    ImportPreview PreviewImport(const std::string& path) const;

    struct SaveOutcome {
        bool saved = false;
        std::string failedFile;
        std::string failureReason;
        std::string temporaryPrinterFile; // kept when writing failed
    };
    // Writes the selected paper as a printer command file at `path`, replacing it atomically
    // so a failed write leaves an existing file whole. String 2200 on success; 2210 when the
    // converter's file is missing or unreadable, or `path` cannot be written (the temporary
    // printer file then stays).
    SaveOutcome SavePrinterFile(const std::string& path);

private:
    std::string Text(int id, const std::vector<std::string>& arguments = {}) const;
    std::string Joined(int id, const std::string& detail) const;
    std::string WriteFailure(const PublishOutcome& outcome) const;
    std::string SourceProblem(const std::string& path,
                              const DefinitionExchange::ImportSourceCheck& check) const;

    MediamgrModel& model_;
    const StringSource& strings_;
    MessageSink& messages_;
    PublishFunction publisher_;
};

} // namespace qlx
