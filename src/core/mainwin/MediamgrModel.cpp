/*
 * Holds the main window's state: the setup, the paper list loaded from the driver folder's preset
 * and user sources, and a fingerprint of the installed user source. Initialise must run first. It
 * checks the queue, the maker, both tools and both source files, stores their paths and loads the
 * list. Delete and RunEditor change the list and publish it, or let the editor publish it, and
 * then renew the fingerprint. ReloadIfChangedElsewhere can therefore tell a change made by another
 * program from one made here. The model also builds the texts the window shows: the title, the
 * paper names and the details of the selected paper.
 */
#include "mainwin/MediamgrModel.h"

#include "app/FormatMessage.h"
#include "app/PrinterModel.h"
#include "app/ResourceIds.h"
#include "app/Units.h"
#include "editor/ControlsToPaper.h"
#include "papers/MdtSource.h"
#include "papers/ReservedNumbers.h"
#include "papers/SourceCoverage.h"
#include "papers/TextCodec.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "update/DriverFolderGuard.h"
#include "update/SourceFingerprint.h"

#include <memory>
#include <utility>

namespace qlx {

namespace {

constexpr int kStringDefaultName = resource::string::kDefaultPaperName;
constexpr int kStringConfirmDelete = resource::string::kConfirmDelete;
constexpr int kStringChangesInstalled = resource::string::kChangesInstalled;
constexpr int kStringFilesMissing = resource::string::kFilesMissing;
constexpr int kStringCopyFailed = resource::string::kInstallFailed;
// Start-up failures that say what is wrong.
constexpr int kStringUnknownQueue = resource::string::kUnknownQueue;
constexpr int kStringUnknownQueueCase = resource::string::kUnknownQueueCase;
constexpr int kStringOtherMaker = resource::string::kOtherMaker;
constexpr int kStringComponentMissing = resource::string::kComponentMissing;
constexpr int kStringComponentDamaged = resource::string::kComponentDamaged;
// The title with queue and model, and the selected paper's details.
constexpr int kStringTitleFormat = resource::string::kTitleWithQueue;
constexpr int kStringFirstKind = 2000;
constexpr int kStringGapLabel = resource::string::kGapLabel;
constexpr int kStringMarkLabel = resource::string::kMarkLabel;
constexpr int kStringMarkFormat = resource::string::kMarkFormat;
constexpr int kStringMarginsFormat = resource::string::kMarginsFormat;

// A length in printer dots as the editor shows it: 0.1 mm or 0.01 inch, with the unit.
std::string DotsText(int32_t dots, int32_t resolution, bool inch) {
    // A resolution of zero or below falls back to 203. Inch divides the dots by the resolution,
    // and mm multiplies them by 25.4 over the resolution. For example, 406 dots at 203 gives 2.00
    // " or 50.8 mm.
    const int32_t r = resolution > 0 ? resolution : 203;
    if (inch) {
        const float value = static_cast<float>(static_cast<double>(dots) / r);
        return FormatFixed(RoundToDecimalsSigned(value, 2), 2) + " \"";
    }
    const float value = static_cast<float>(dots * 254.0 / (r * 10.0));
    return FormatFixed(RoundToDecimalsSigned(value, 1), 1) + " mm";
}

// The default name in a 32-unit name field: cut to 31 units without splitting a pair.
PaperName NameField(const std::string& utf8) {
    PaperName field{};
    // Text that does not convert becomes an empty name.
    std::u16string text = TextCodec::Utf8ToUtf16(utf8).value_or(u"");
    // Longer names lose their tail. If the last kept unit is a high surrogate, it goes as well.
    // With a 32-unit field and a pair at units 31 and 32, only 30 units are kept.
    if (text.size() > field.size() - 1) {
        std::size_t keep = field.size() - 1;
        if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) {
            --keep;
        }
        text.resize(keep);
    }
    TextCodec::Store(text, field);
    return field;
}

} // namespace

MediamgrModel::MediamgrModel(const StringSource& strings, MessageSink& messages,
                             Publisher publisher)
    : strings_(strings), messages_(messages), publisher_(std::move(publisher)) {
    // An empty function falls back to PublishDefinitions, so publisher_ can be called without a
    // check.
    if (!publisher_) {
        publisher_ = PublishDefinitions;
    }
}

std::string MediamgrModel::DriverFolderFor(const std::string& driverDirectory) {
    return DriverFolderOf(driverDirectory);
}

void MediamgrModel::Configure(const MainWindowSetup& setup) {
    setup_ = setup;
    // bInch is stored as exactly 0 or 1.
    setup_.bInch = setup.bInch ? 1 : 0;
}

bool MediamgrModel::Fail() {
    messages_.Show(MessageIcon::Error, strings_.String(kStringFilesMissing));
    return false;
}

bool MediamgrModel::FailWith(int stringId, const std::vector<std::string>& arguments) {
    const std::string text = strings_.String(stringId);
    // A missing text for the id falls back to the files-missing message, so the failure still
    // shows some text.
    if (text.empty()) {
        return Fail();
    }
    messages_.Show(MessageIcon::Error, FormatMessage(text, arguments));
    return false;
}

bool MediamgrModel::Initialise(const MainWindowSetup& setup) {
    Configure(setup);
    // The list starts as unchanged, so ConfirmOk says nothing until an add or replace sets the
    // flag.
    list_.bChanged = 0;

    // Which printer: a queue that does not exist, or one of another maker's printers, is
    // told as such, not as a broken driver.
    if (!setup_.queueName.empty() && setup_.printerName.empty()) {
        // A queue name with no printer name means the queue was not found. A similar queue name,
        // such as one that differs only in case, gets its own message naming both.
        if (!setup_.similarQueueName.empty()) {
            return FailWith(kStringUnknownQueueCase, {setup_.queueName, setup_.similarQueueName});
        }
        return FailWith(kStringUnknownQueue, {setup_.queueName});
    }
    // A printer that has no model code belongs to another maker's driver.
    if (!setup_.printerName.empty() && setup_.modelCode.empty()) {
        return FailWith(kStringOtherMaker, {setup_.printerName, setup_.driverName});
    }

    // Both tools of the family must lie next to the program; the driver update runs them.
    if (setup_.programFolder.empty() || setup_.modelCode.empty() || setup_.driverFolder.empty()) {
        return Fail();
    }
    // Each tool is looked up ignoring case, and the first one missing is named in the failure.
    for (const char* tool : {"qlx5sRcv", "qlx5sRpc"}) {
        if (!platform::FindNameIgnoringCase(setup_.programFolder, tool)) {
            return FailWith(kStringComponentMissing, {setup_.programFolder + "/" + tool});
        }
    }
    std::string paths[2];
    const std::string names[2] = {setup_.modelCode + "ad.txt", setup_.modelCode + "ed.txt"};
    // The preset file comes first, then the user file. Each must be found and read as a source
    // document. The first problem stops start-up before either path is stored.
    for (int i = 0; i < 2; ++i) {
        const auto found = platform::FindNameIgnoringCase(setup_.driverFolder, names[i]);
        if (!found) {
            return FailWith(kStringComponentMissing, {setup_.driverFolder + "/" + names[i]});
        }
        // A file that cannot be read is a damaged driver, not an empty list.
        IniDocument document;
        if (!ReadSourceDocument(*found, document)) {
            return FailWith(kStringComponentDamaged, {*found});
        }
        paths[i] = *found;
    }

    presetPath_ = paths[0];
    userPath_ = paths[1];
    LoadFromDriverFolder();
    // A publication killed earlier may have left temporaries; sweep them now unless another
    // publication is running (it sweeps them itself).
    std::string busy;
    DriverFolderGuard::Enter(
        setup_.driverFolder,
        DriverFolderGuard::InstalledNames(setup_.modelCode, PrinterFileName(list_.header)), {},
        busy, std::chrono::milliseconds(0));
    return true;
}

std::string MediamgrModel::InstalledUserSource() const {
    // The name publications install, whatever case the file found at start-up had.
    return setup_.driverFolder + "/" + setup_.modelCode + "ed.txt";
}

void MediamgrModel::LoadFromDriverFolder() {
    // The fingerprint is taken before the load, so a change made between the two shows up as a
    // difference at the next check.
    userFingerprint_ = FingerprintOfFile(InstalledUserSource());
    // The header, read with the list, is written back unchanged, so a missing key is carried
    // as it is. A list that overflows has reported string 1109 and keeps its first 100 papers.
    std::vector<UnreadSection> unread;
    list_.Load(presetPath_, userPath_, setup_.bInch != 0, strings_, messages_, &unread);
    if (!unread.empty()) {
        // The reader's own words for each section, at most five of them.
        std::string details;
        // Each line reads "[name] (line N): reason". When there are more than five sections, a
        // last line "..." follows.
        for (std::size_t i = 0; i < unread.size() && i < 5; ++i) {
            details.append(i == 0 ? "[" : "\n[")
                .append(unread[i].name)
                .append("] (line ")
                .append(std::to_string(unread[i].line))
                .append("): ")
                .append(unread[i].reason);
        }
        if (unread.size() > 5) {
            details += "\n...";
        }
        const std::string backup = DriverFolderGuard::BackupPath(userPath_);
        // The message names the user file, the details and the backup path; the section count is
        // added only when more than one section is unread.
        messages_.Show(
            MessageIcon::Information,
            unread.size() == 1
                ? FormatMessage(strings_.String(resource::string::kOneSectionUnread),
                                {userPath_, details, backup})
                : FormatMessage(strings_.String(resource::string::kSectionsUnread),
                                {std::to_string(unread.size()), userPath_, details, backup}));
    }
}

bool MediamgrModel::ReloadIfChangedElsewhere() {
    // Until Initialise has stored the paths, there is nothing to compare.
    if (userPath_.empty()) {
        return false;
    }
    const std::string now = FingerprintOfFile(InstalledUserSource());
    if (now == userFingerprint_) {
        return false;
    }
    const int selected = list_.nSelected;
    // The flag is cleared because the reloaded list is exactly what is installed.
    list_.bChanged = 0;
    LoadFromDriverFolder();
    // The old selection is kept by index and clamped to the last entry of the reloaded list. For
    // example, entry 7 with five papers becomes 4.
    list_.Select(std::min(selected, list_.count - 1));
    return true;
}

void MediamgrModel::ShowPublicationFailure(const std::string& failureText,
                                           const PublishOutcome& outcome) {
    // The publisher's problem text, when there is one, follows the failure text after a blank
    // line.
    messages_.Show(MessageIcon::Error,
                   outcome.problem.empty() ? failureText : failureText + "\n\n" + outcome.problem);
}

std::string MediamgrModel::ModelName() const {
    const std::string& driver = setup_.driverName;
    const std::size_t space = driver.find(' ');
    // The model name is the driver name after its first space, so "ABC X100" gives "X100". A
    // driver name with no space, or whose first space is its last character, is used whole.
    if (space != std::string::npos && space + 1 < driver.size()) {
        return driver.substr(space + 1);
    }
    if (!driver.empty()) {
        return driver;
    }
    // With no driver name, the model code is used with its ASCII letters in upper case.
    std::string code = setup_.modelCode;
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return code;
}

std::string MediamgrModel::WindowTitle(const std::string& caption) const {
    // The printer name is preferred over the queue name; with neither, the caption is returned
    // unchanged.
    const std::string queue = !setup_.printerName.empty() ? setup_.printerName : setup_.queueName;
    if (queue.empty()) {
        return caption;
    }
    std::string format = strings_.String(kStringTitleFormat);
    // An empty format string falls back to "caption – queue (model)".
    if (format.empty()) {
        format = "%s \u2013 %s (%s)";
    }
    return FormatMessage(format, {caption, queue, ModelName()});
}

std::string MediamgrModel::DisplayName(const PaperDef& paper) const {
    // The name field follows the unit setting, and a name that does not convert gives an empty
    // string.
    const PaperName& name = setup_.bInch ? paper.szPaperName_inch : paper.szPaperName_mm;
    return TextCodec::ToUtf8(name).value_or(std::string());
}

std::vector<std::string> MediamgrModel::DisplayNames() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(list_.count));
    for (int i = 0; i < list_.count; ++i) {
        names.push_back(DisplayName(list_.slots[static_cast<std::size_t>(i)]));
    }
    return names;
}

MediamgrModel::SelectedPaperView MediamgrModel::ShowSelectedPaper(int index) {
    SelectedPaperView view;
    // New is enabled whenever the list is not full, even when the index is out of range and the
    // rest of the view stays empty.
    view.newEnabled = list_.bFull == 0;
    if (index < 0 || index >= list_.count) {
        return view;
    }
    list_.Select(index);
    const PaperDef& paper = list_.slots[static_cast<std::size_t>(index)];
    const bool inch = setup_.bInch != 0;
    view.valid = true;
    // Delete follows Edit, so only editable entries can be deleted.
    view.editEnabled = list_.IsEditable(index);
    view.deleteEnabled = view.editEnabled;
    view.width = ToLocaleDecimal(FormatTenthsMm(paper.nPaperWidth, inch), setup_.decimalSeparator);
    // Only die-cut and black-mark papers have a length; other kinds show the not-applicable text.
    const bool hasLength = paper.nType == kTypeDieCut || paper.nType == kTypeBlackMark;
    view.length = ToLocaleDecimal(hasLength ? FormatTenthsMm(paper.nPaperLength, inch)
                                            : NotApplicableLength(inch),
                                  setup_.decimalSeparator);
    view.energy = std::to_string(static_cast<int>(paper.byEnergyRank));

    // A die-cut paper whose seventh reserved number is 2 is shown as black mark as well.
    const bool blackMark =
        paper.nType == kTypeBlackMark ||
        (paper.nType == kTypeDieCut && ParseReservedNumbers(paper.reserved_12_)[6] == 2);
    // Kind 0, 1 or 2 (other, die-cut, black mark) picks the string at kStringFirstKind plus that
    // index, so the three kind texts must be consecutive.
    const int kindIndex = blackMark ? 2 : paper.nType == kTypeDieCut ? 1 : 0;
    view.kind = strings_.String(kStringFirstKind + kindIndex);
    const int32_t r = setup_.profile.nResolutionDpi;
    const auto dots = [&](int32_t value) {
        return ToLocaleDecimal(DotsText(value, r, inch), setup_.decimalSeparator);
    };
    if (blackMark) {
        view.gapOrMarkLabel = strings_.String(kStringMarkLabel);
        view.gapOrMark = FormatMessage(strings_.String(kStringMarkFormat),
                                       {dots(paper.nMarkWidth), dots(paper.nMarkOffset)});
    } else {
        view.gapOrMarkLabel = strings_.String(kStringGapLabel);
        // A die-cut gap is the label pitch less the paper length, both in dots. For example, 330 -
        // 300 gives a gap of 30 dots.
        view.gapOrMark = kindIndex == 1
                             ? dots(paper.lblPitchDot - paper.nPaperLengthRes)
                             : ToLocaleDecimal(NotApplicableLength(inch), setup_.decimalSeparator);
    }
    // The right margin is the paper width left over after the left offset and the image width. For
    // kind 0 the bottom is taken as equal to the top offset. For the other kinds it is the paper
    // length less the top offset and the image length.
    const int32_t right = paper.nPaperWidthRes - paper.nPhysicalOffsetX - paper.nImageAreaWidthRes;
    const int32_t bottom =
        kindIndex == 0 ? paper.nPhysicalOffsetY
                       : paper.nPaperLengthRes - paper.nPhysicalOffsetY - paper.nImageAreaLengthRes;
    view.margins = FormatMessage(
        strings_.String(kStringMarginsFormat),
        {dots(paper.nPhysicalOffsetX), dots(right), dots(paper.nPhysicalOffsetY), dots(bottom)});
    return view;
}

std::optional<int16_t> MediamgrModel::LowestFreePaperSize() const {
    return list_.LowestFreePaperSize();
}

void MediamgrModel::PrepareNewPaper() {
    PaperDef& work = list_.work;
    work.bPreset = 0;
    // One default name fills both the mm name and the inch name.
    const PaperName name = NameField(strings_.String(kStringDefaultName));
    work.szPaperName_mm = name;
    work.szPaperName_inch = name;
    // When no size number is free, the work paper keeps the number of the paper it starts from.
    if (const auto size = LowestFreePaperSize()) {
        work.nPaperSize = *size;
    }
    // The texts that repeat the name and the number belong to the new paper, not to the one
    // it starts from: the editor keeps what the user does not change.
    work.wPafMediaID = std::to_string(work.nPaperSize);
    // The size texts become the default name cut by Utf8Prefix to 15, and a single space.
    work.szSizeMM = Utf8Prefix(strings_.String(kStringDefaultName), 15);
    work.szSizeIN.assign(1, ' ');
}

PublishEnvironment MediamgrModel::Environment() const {
    PublishEnvironment environment;
    environment.programFolder = setup_.programFolder;
    environment.tempFolder = setup_.tempFolder;
    environment.modelCode = setup_.modelCode;
    environment.header = list_.header;
    environment.toolTimeLimit = setup_.toolTimeLimit;
    // The fingerprint is passed only once a user source path is known.
    if (!userPath_.empty()) {
        environment.loadedUserSource = userFingerprint_;
    }
    return environment;
}

PaperEditorRequest MediamgrModel::EditorRequest(PaperEditorMode mode) {
    PaperEditorRequest request;
    request.mode = mode;
    request.settings.bInch = setup_.bInch != 0;
    request.settings.decimalSeparator = setup_.decimalSeparator;
    request.settings.profile = setup_.profile;
    request.modelCode = setup_.modelCode;
    request.selectedIndex = list_.nSelected;
    request.driverFolder = setup_.driverFolder;
    // Only New starts with OK available; Edit does not.
    request.bOkAtStart = mode == PaperEditorMode::New;
    request.bListFull = list_.bFull != 0;
    request.publish = Environment();
    return request;
}

int MediamgrModel::RunEditor(PaperEditor& editor, PaperEditorMode mode) {
    if (mode == PaperEditorMode::New) {
        PrepareNewPaper();
    }
    const PaperEditorResult result = editor.Run(list_.work, list_, EditorRequest(mode));
    // For any other result, a source changed elsewhere is reloaded and its selection returned, so
    // the editor's paper is not applied to a list that was replaced.
    if (result == kEditorResultAdd || result == kEditorResultReplace) {
        // The editor installed the source: that is the one this window now holds.
        userFingerprint_ = FingerprintOfFile(InstalledUserSource());
    } else if (ReloadIfChangedElsewhere()) {
        return list_.nSelected;
    }
    // Add appends only while the list is below kCapacity and marks it full when the append reaches
    // the limit. The new last entry is returned for selection.
    if (result == kEditorResultAdd && list_.count < PaperList::kCapacity) {
        list_.Append(list_.work);
        list_.bChanged = 1;
        if (list_.count >= PaperList::kCapacity) {
            list_.bFull = 1;
        }
        return list_.count - 1;
    }
    // Replace applies only in Edit mode with a valid selection; every other case returns the
    // current selection unchanged.
    if (result == kEditorResultReplace && mode == PaperEditorMode::Edit && list_.nSelected >= 0 &&
        list_.nSelected < list_.count) {
        list_.Replace(list_.nSelected, list_.work);
        list_.bChanged = 1;
        return list_.nSelected;
    }
    return list_.nSelected;
}

MediamgrModel::DeleteOutcome MediamgrModel::Delete() {
    DeleteOutcome outcome;
    const int index = list_.nSelected;
    outcome.select = index;
    // Nothing is asked when the selection is missing or not editable.
    if (index < 0 || index >= list_.count || !list_.IsEditable(index)) {
        return outcome;
    }
    const std::string question =
        FormatMessage(strings_.String(kStringConfirmDelete), {DisplayName(list_.work)});
    if (!messages_.Show(MessageIcon::Question, question)) {
        return outcome;
    }
    outcome.confirmed = true;

    // Kept whole so that a failed publication can put the paper back where it was.
    const auto before = std::make_unique<PaperList>(list_);
    // The paper is removed first, and the writer captures this, so it writes the list as it is
    // after the removal.
    list_.Remove(index);
    const SourceWriter writer = [this](const std::string& path) {
        return list_.WriteUserSource(path, list_.count);
    };
    const PublishOutcome published =
        publisher_(Environment(), PublishVariant::Delete, writer, setup_.driverFolder);
    if (!published.ok) {
        ShowPublicationFailure(strings_.String(kStringCopyFailed), published);
        // The copy restores the paper and the selection. If the source was changed elsewhere, it
        // is then loaded over them.
        list_ = *before;
        if (published.sourceChangedElsewhere) {
            ReloadIfChangedElsewhere();
        }
        outcome.select = list_.nSelected;
        return outcome;
    }
    userFingerprint_ = FingerprintOfFile(InstalledUserSource());
    outcome.published = true;
    // A removal always leaves room, so the list is no longer full.
    list_.bFull = 0;
    outcome.select = list_.nSelected;
    return outcome;
}

void MediamgrModel::ConfirmOk() {
    // Only an add or a replace sets the flag here; Delete does not, so it shows no message at this
    // point.
    if (list_.bChanged == 1) {
        messages_.Show(MessageIcon::Information, strings_.String(kStringChangesInstalled));
    }
}

MediamgrModel::SendRequest MediamgrModel::PrepareSend() {
    // Publishes a single-paper source with no target folder; only the temporary printer file is
    // used.
    const SourceWriter writer = [this](const std::string& path) {
        return list_.WriteSingleSource(path);
    };
    const PublishOutcome published =
        publisher_(Environment(), PublishVariant::Send, writer, std::string());
    SendRequest request;
    request.printerName = setup_.printerName;
    // A failed conversion leaves no printer file; the send dialog then reports it unreadable.
    request.filePath = !published.temporaryPrinterFile.empty()
                           ? published.temporaryPrinterFile
                           : setup_.tempFolder + PrinterFileName(list_.header);
    return request;
}

} // namespace qlx
