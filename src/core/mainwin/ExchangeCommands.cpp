/*
 * Runs the main window's three exchange commands over the model's paper list. Export writes the
 * user's papers into a folder, Import replaces them with a user source file and installs it, and
 * SavePrinterFile turns a single-paper source into a printer command file. Each command asks
 * through the message sink where needed. It then hands a SourceWriter and the model's publish
 * environment to publisher_, and turns the PublishOutcome into one message that Joined builds from
 * the command's text and a detail text. The outcome structures record how far each command got, so
 * a caller can tell a declined question from a failed write. PreviewImport repeats the import
 * check and load into a separate list, without showing or changing anything.
 */
#include "mainwin/ExchangeCommands.h"

#include "app/FormatMessage.h"
#include "papers/PrinterCommandFile.h"
#include "platform/Files.h"
#include "update/CodeByte.h"

#include <memory>
#include <utility>

namespace qlx {

namespace {

namespace rs = resource::string;
constexpr int kStringAskReplace = rs::kAskReplaceExport;
constexpr int kStringExported = rs::kExported;
constexpr int kStringImported = rs::kImported;
constexpr int kStringChangesInstalled = rs::kChangesInstalled;
constexpr int kStringAskImport = rs::kAskImport;
constexpr int kStringFilesMissing = rs::kFilesMissing;
constexpr int kStringExportFailed = rs::kExportFailed;
constexpr int kStringImportFailed = rs::kImportFailed;
constexpr int kStringNotThisModel = rs::kNotThisModel;
constexpr int kStringSaved = rs::kPrinterFileSaved;
constexpr int kStringSaveFailed = rs::kPrinterFileSaveFailed;

// Swallows what a preview's loading would report.
class SilentSink final : public MessageSink {
public:
    // Returning false answers No to any question, so nothing loaded through this sink can ask for
    // or show anything.
    bool Show(MessageIcon, const std::string&) override { return false; }
};

} // namespace

ExchangeCommands::ExchangeCommands(MediamgrModel& model, const StringSource& strings,
                                   MessageSink& messages, PublishFunction publisher)
    : model_(model), strings_(strings), messages_(messages), publisher_(std::move(publisher)) {
    // An empty function from the caller falls back to PublishDefinitions, so publisher_ can be
    // called without a check.
    if (!publisher_) {
        publisher_ = PublishDefinitions;
    }
}

std::string ExchangeCommands::Text(int id, const std::vector<std::string>& arguments) const {
    // Looks up the string by id and fills its placeholders with the arguments in order.
    return FormatMessage(strings_.String(id), arguments);
}

// A command's own message, then the detail that says which file and why.
std::string ExchangeCommands::Joined(int id, const std::string& detail) const {
    std::string text = strings_.String(id);
    // An empty detail leaves the text as it is, and an empty command text gives the detail alone
    // with no leading blank line. For example "Export failed" and "x not written" become "Export
    // failed\n\nx not written".
    if (!detail.empty()) {
        text += text.empty() ? detail : "\n\n" + detail;
    }
    return text;
}

std::string ExchangeCommands::WriteFailure(const PublishOutcome& outcome) const {
    // An outcome that names no failed file means the tools produced nothing, rather than one file
    // failing to be written.
    if (outcome.failedFile.empty()) {
        return Text(kStringToolsProducedNothing);
    }
    return Text(kStringFileNotWritten, {outcome.failedFile, outcome.failureReason});
}

std::string
ExchangeCommands::SourceProblem(const std::string& path,
                                const DefinitionExchange::ImportSourceCheck& check) const {
    switch (check.result) {
    case DefinitionExchange::SourceCheck::Unreadable:
        return Text(kStringFileNotRead, {path});
    case DefinitionExchange::SourceCheck::NoOutputName:
        return Text(kStringNoOutputFileName, {path});
    case DefinitionExchange::SourceCheck::OtherModel:
        return Text(kStringOtherModel, {path, check.outputFileName, check.expected});
    // Accepted has no problem and yields an empty detail, which Joined then leaves out.
    case DefinitionExchange::SourceCheck::Accepted:
        break;
    }
    return {};
}

ExchangeCommands::ExportOutcome ExchangeCommands::Export(const std::string& folder) {
    ExportOutcome outcome;
    const MainWindowSetup& setup = model_.Setup();
    const PaperList& list = model_.Papers();
    // The names come from the model code and from the printer file name in the list header.
    const auto names =
        DefinitionExchange::ExportFileNames(setup.modelCode, PrinterFileName(list.header));
    outcome.existing = DefinitionExchange::ExistingFiles(folder, names);
    // Each existing file goes on its own line of the question. Declining returns with confirmed
    // still false and nothing written.
    if (!outcome.existing.empty()) {
        std::string files;
        for (const std::string& path : outcome.existing) {
            files += (files.empty() ? "" : "\n") + path;
        }
        if (!messages_.Show(MessageIcon::Question,
                            Joined(kStringAskReplace, Text(kStringFilesToReplace, {files})))) {
            return outcome;
        }
    }
    outcome.confirmed = true;

    // The lambda captures the list by reference and writes list.count papers when publisher_ calls
    // it.
    const SourceWriter writer = [&list](const std::string& path) {
        return list.WriteUserSource(path, list.count);
    };
    const PublishOutcome published =
        publisher_(model_.Environment(), PublishVariant::Export, writer, folder);
    // The outcome carries the failed file and the reason; nothing here undoes files written before
    // the failure.
    if (!published.ok) {
        outcome.failedFile = published.failedFile;
        outcome.failureReason = published.failureReason;
        messages_.Show(MessageIcon::Error, Joined(kStringExportFailed, WriteFailure(published)));
        return outcome;
    }
    outcome.exported = true;
    messages_.Show(MessageIcon::Information,
                   Joined(kStringExported, Text(kStringExportedTo, {folder})));
    return outcome;
}

ExchangeCommands::ImportOutcome ExchangeCommands::Import(const std::string& path) {
    ImportOutcome outcome;
    const MainWindowSetup& setup = model_.Setup();
    PaperList& list = model_.Papers();
    // select starts as the current selection, so each early return keeps it.
    outcome.select = list.nSelected;
    // The source is checked before the question is asked, so a file of another model is rejected
    // without a question and without any change to the list.
    outcome.check = DefinitionExchange::CheckImportSource(path, setup.modelCode);
    if (outcome.check.result != DefinitionExchange::SourceCheck::Accepted) {
        messages_.Show(MessageIcon::Error,
                       Joined(kStringNotThisModel, SourceProblem(path, outcome.check)));
        return outcome;
    }
    if (!messages_.Show(MessageIcon::Question, strings_.String(kStringAskImport))) {
        return outcome;
    }
    outcome.confirmed = true;

    const auto presetPath =
        platform::FindNameIgnoringCase(setup.driverFolder, setup.modelCode + "ad.txt");
    // The preset file and the chosen file must both still exist; when either is gone, the caller
    // is told to end the window.
    if (!presetPath || !platform::FileExists(path)) {
        messages_.Show(MessageIcon::Error, strings_.String(kStringFilesMissing));
        outcome.endWindow = true;
        return outcome;
    }
    // The header (read with the list) goes back unchanged with the next write, so a missing
    // key is carried as is.
    list.Load(*presetPath, path, setup.bInch != 0, strings_, messages_);
    // The reloaded list starts at its first entry, and the caller is told to select it.
    list.nSelected = 0;
    outcome.select = 0;

    // Installing copies the chosen file into the temporary source unchanged; the list's own writer
    // is not used.
    const SourceWriter writer = [&path](const std::string& temporarySource) {
        return platform::CopyFileAtomic(path, temporarySource);
    };
    const PublishOutcome published =
        publisher_(model_.Environment(), PublishVariant::Import, writer, setup.driverFolder);
    if (!published.ok) {
        outcome.failedFile = published.failedFile;
        outcome.failureReason = published.failureReason;
        messages_.Show(MessageIcon::Error, Joined(kStringImportFailed, WriteFailure(published)));
        // Show what the driver folder holds now: the old papers, or the new ones when the
        // source was copied before the failure.
        const std::string installed =
            platform::FindNameIgnoringCase(setup.driverFolder, setup.modelCode + "ed.txt")
                .value_or(setup.driverFolder + "/" + setup.modelCode + "ed.txt");
        // The driver folder's user source is looked up ignoring case. When nothing is found, the
        // name built from the folder and the model code is loaded instead.
        list.Load(*presetPath, installed, setup.bInch != 0, strings_, messages_);
        return outcome;
    }
    outcome.imported = true;
    // Success shows the imported text, then a blank line and the installed-changes text.
    messages_.Show(MessageIcon::Information, strings_.String(kStringImported) + "\n\n" +
                                                 strings_.String(kStringChangesInstalled));
    return outcome;
}

ExchangeCommands::ImportPreview ExchangeCommands::PreviewImport(const std::string& path) const {
    ImportPreview preview;
    const MainWindowSetup& setup = model_.Setup();
    const PaperList& list = model_.Papers();
    // The current names are gathered even when the check fails, so a preview can always show what
    // the list holds now.
    preview.check = DefinitionExchange::CheckImportSource(path, setup.modelCode);
    for (int i = 0; i < list.count; ++i) {
        const PaperDef& paper = list.slots[static_cast<std::size_t>(i)];
        // Only papers that are not presets are listed.
        if (paper.bPreset == 0) {
            preview.current.push_back(model_.DisplayName(paper));
        }
    }
    if (preview.check.result != DefinitionExchange::SourceCheck::Accepted) {
        return preview;
    }
    const auto presetPath =
        platform::FindNameIgnoringCase(setup.driverFolder, setup.modelCode + "ad.txt");
    // The incoming papers are loaded into a separate PaperList on the heap, so the model's list is
    // left as it is.
    auto incoming = std::make_unique<PaperList>();
    SilentSink silent;
    // A missing preset file is passed as an empty path, and SilentSink keeps any problem the load
    // reports from being shown.
    incoming->Load(presetPath.value_or(std::string()), path, setup.bInch != 0, strings_, silent);
    for (int i = 0; i < incoming->count; ++i) {
        const PaperDef& paper = incoming->slots[static_cast<std::size_t>(i)];
        if (paper.bPreset == 0) {
            preview.incoming.push_back(model_.DisplayName(paper));
        }
    }
    return preview;
}

ExchangeCommands::SaveOutcome ExchangeCommands::SavePrinterFile(const std::string& path) {
    SaveOutcome outcome;
    const PaperList& list = model_.Papers();
    const SourceWriter writer = [&list](const std::string& temporarySource) {
        return list.WriteSingleSource(temporarySource);
    };
    const PublishOutcome published =
        publisher_(model_.Environment(), PublishVariant::SavePrinterFile, writer, std::string());
    std::string printerFile;
    // A failed publication and a publication that named no printer file are reported alike.
    if (!published.ok || published.temporaryPrinterFile.empty()) {
        messages_.Show(MessageIcon::Error, Joined(kStringSaveFailed, Text(kStringNoPrinterFile)));
        return outcome;
    }
    // Recorded before the read, so the caller learns of the temporary file if any later step
    // fails.
    outcome.temporaryPrinterFile = published.temporaryPrinterFile;
    if (!platform::ReadFileBytes(published.temporaryPrinterFile, printerFile)) {
        messages_.Show(
            MessageIcon::Error,
            Joined(kStringSaveFailed, Text(kStringFileNotRead, {published.temporaryPrinterFile})));
        return outcome;
    }
    // The header's series and model codes, parsed as bytes, are combined with the converter's
    // bytes. An empty result is reported with the too-large text.
    const auto bytes =
        PrinterCommandFile::Build(ParseCodeByte(list.header.bySeriesCode),
                                  ParseCodeByte(list.header.byModelCode), printerFile);
    if (!bytes) {
        messages_.Show(MessageIcon::Error,
                       Joined(kStringSaveFailed, Text(kStringPrinterFileTooLarge)));
        return outcome;
    }
    // Written beside the target and renamed over it: a failure leaves an older file whole.
    if (!platform::WriteFileAtomic(path, *bytes, outcome.failureReason)) {
        outcome.failedFile = path;
        messages_.Show(
            MessageIcon::Error,
            Joined(kStringSaveFailed, Text(kStringFileNotWritten, {path, outcome.failureReason})));
        return outcome;
    }
    // The temporary file is deleted only after the target is written. The outcome's path is
    // cleared so it no longer names a removed file.
    platform::DeleteFileIfExists(published.temporaryPrinterFile);
    outcome.temporaryPrinterFile.clear();
    outcome.saved = true;
    messages_.Show(MessageIcon::Information, Joined(kStringSaved, Text(kStringSavedAs, {path})));
    return outcome;
}

} // namespace qlx
