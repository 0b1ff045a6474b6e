#pragma once

// The numbers of the resource library's entries that the programs use, in one place. Each
// namespace holds one kind of entry: a string of strings/*.tsv, a dialog template
// (dialogs/<n>.ui), an icon (icons/<n>.png), a bitmap (bitmaps/<n>.png), a menu
// (menus/<n>.txt), a command of a menu's items, or the controls of one dialog template (its
// widgets named "c<n>"; kTemplate says which template). A unit test reads this header and
// checks every number against resources/, so a new entry is one line here in the namespace of
// its kind (a new dialog's controls: a new namespace ending in "_controls" whose first
// entry is kTemplate).
namespace qlx::resource {

namespace dialog {
constexpr int kAbout = 100;
constexpr int kMainWindow = 102;
constexpr int kPaperEditor = 129;
constexpr int kUnits = 133;
constexpr int kAdvanced = 134;
constexpr int kSendPaper = 145;
} // namespace dialog

namespace icon {
constexpr int kProgram = 128;
} // namespace icon

namespace bitmap {
constexpr int kLabelMeasures = 130;   // the label and its measures
constexpr int kDieCutLabels = 131;    // kind picture: die-cut labels
constexpr int kContinuousTape = 132;  // kind picture: continuous tape
constexpr int kAdvancedOffsets = 140; // the advanced settings' picture
constexpr int kMarkAfterEdge = 143;   // black-mark tape, offset zero or positive
constexpr int kBlackMarkTape = 144;   // kind picture: black-mark tape
constexpr int kMarkAfterEdgeFaded = 147;
constexpr int kMarkBeforeEdge = 148; // black-mark tape, negative offset
constexpr int kMarkBeforeEdgeFaded = 149;
} // namespace bitmap

namespace menu {
constexpr int kSplitButton = 1450; // the main window's split button
} // namespace menu

// Commands of menu items (menus/*.txt); About is the window menu's own command.
namespace command {
constexpr int kOption = 1451;
constexpr int kSendPaper = 1452;
constexpr int kFileOut = 1453;
} // namespace command

namespace string {
// Start-up and the about box.
constexpr int kProgramTitle = 100;
constexpr int kAboutCommand = 101;
constexpr int kVersion = 102;
constexpr int kCopyright = 103;
// The editor's titles.
constexpr int kNewPaperTitle = 201;
constexpr int kEditPaperTitle = 202;
// The main window.
constexpr int kDefaultPaperName = 501;
constexpr int kConfirmDelete = 1001;
constexpr int kExported = 1004;
constexpr int kImported = 1005;
constexpr int kChangesInstalled = 1006;
constexpr int kFilesMissing = 1101;
constexpr int kInstallFailed = 1102;
constexpr int kExportFailed = 1103;
constexpr int kImportFailed = 1104;
constexpr int kListFull = 1109;
// The title with queue and model, the start-up failures that say what is wrong, and the
// selected paper's details.
constexpr int kTitleWithQueue = 110;
constexpr int kUnknownQueue = 1140;
constexpr int kUnknownQueueCase = 1141;
constexpr int kOtherMaker = 1142;
constexpr int kComponentMissing = 1143;
constexpr int kComponentDamaged = 1144;
// Sections of the user source that reading left out: saving drops them.
constexpr int kOneSectionUnread = 1145;
constexpr int kSectionsUnread = 1146;
constexpr int kGapLabel = 2410;
constexpr int kMarkLabel = 2411;
constexpr int kMarkFormat = 2412;
constexpr int kMarginsFormat = 2413;
// The editor's checks: 1108 takes one of the field labels after it.
constexpr int kDuplicateName = 1106;
constexpr int kEnterValidValue = 1108;
constexpr int kLabelWidth = 1201;
constexpr int kLabelLength = 1202;
constexpr int kLabelGap = 1204;
constexpr int kLabelOffsetX = 1207;
constexpr int kLabelOffsetY = 1208;
constexpr int kLabelName = 1209;
constexpr int kLabelMarkWidth = 1210;
constexpr int kLabelMarkOffset = 1211;
constexpr int kLabelRightMargin = 1212;
constexpr int kLabelLeftMargin = 1213;
constexpr int kLabelTopMargin = 1214;
constexpr int kLabelBottomMargin = 1215;
constexpr int kLabelAfterFeed = 1216;
// The advanced kind lists' entries for the values -2 to 2, in order.
constexpr int kKindValueFirst = 1250;
constexpr int kKindValueLast = 1254;
// Paper kinds, in the order of the kind list.
constexpr int kKindContinuous = 2000;
constexpr int kKindDieCut = 2001;
constexpr int kKindBlackMark = 2002;
// Export, import and Save printer file: the file dialogs, the questions and the outcomes.
constexpr int kExportFolderTitle = 301;
constexpr int kImportTitle = 302;
constexpr int kImportFilter = 311;
constexpr int kAskReplaceExport = 1003;
constexpr int kAskImport = 1007;
constexpr int kNotThisModel = 1105;
constexpr int kFileNotWritten = 1120;
constexpr int kToolsProducedNothing = 1121;
constexpr int kFileNotRead = 1122;
constexpr int kNoOutputFileName = 1123;
constexpr int kOtherModel = 1124;
constexpr int kFilesToReplace = 1125;
constexpr int kExportedTo = 1126;
constexpr int kSavedAs = 1127;
constexpr int kNoPrinterFile = 1128;
constexpr int kPrinterFileTooLarge = 1129;
constexpr int kSavePrinterFileTitle = 2100;
constexpr int kSavePrinterFileFilter = 2110;
constexpr int kPrinterFileSaved = 2200;
constexpr int kPrinterFileSaveFailed = 2210;
// Sending a paper to the printer.
constexpr int kSent = 2220;
constexpr int kSendFileUnreadable = 2230;
constexpr int kSendFailed = 2231;
constexpr int kUnsupportedPort = 2300;
} // namespace string

namespace main_controls {
constexpr int kTemplate = dialog::kMainWindow;
constexpr int kAbout = 16; // also the About command
constexpr int kList = 1000;
constexpr int kNew = 1001;
constexpr int kEdit = 1002;
constexpr int kDelete = 1003;
constexpr int kExport = 1004;
constexpr int kImport = 1005;
constexpr int kOption = 1006;
constexpr int kWidth = 1007;
constexpr int kLength = 1008;
constexpr int kSend = 1013;
constexpr int kPopup = 1014;
constexpr int kEnergy = 1090;
constexpr int kKind = 1191;
constexpr int kGapOrMarkLabel = 1192;
constexpr int kGapOrMark = 1193;
constexpr int kMargins = 1194;
} // namespace main_controls

namespace about_controls {
constexpr int kTemplate = dialog::kAbout;
constexpr int kYear = 1047;
constexpr int kVersion = 1048;
} // namespace about_controls

namespace option_controls {
constexpr int kTemplate = dialog::kUnits;
constexpr int kMm = 1031;
constexpr int kInch = 1032;
} // namespace option_controls

namespace send_controls {
constexpr int kTemplate = dialog::kSendPaper;
constexpr int kPaperName = 1057;
constexpr int kPrinterName = 1058;
} // namespace send_controls

// The paper editor's controls; the dialog finds its widgets by these numbers and hands them
// to PaperEditorModel.
namespace paper_controls {
constexpr int kTemplate = dialog::kPaperEditor;
constexpr int kOk = 1;
constexpr int kName = 1011;
constexpr int kWidth = 1017;
constexpr int kLength = 1019;
constexpr int kGap = 1023;
constexpr int kRightMargin = 1304;
constexpr int kLeftMargin = 1305;
constexpr int kTopMargin = 1306;
constexpr int kBottomMargin = 1307;
constexpr int kMarkWidth = 1029;
constexpr int kMarkOffset = 1031;
// Echoes: the value again with its unit.
constexpr int kWidthEcho = 1007;
constexpr int kLengthEcho = 1008;
constexpr int kGapEcho = 1012;
constexpr int kRightEcho = 1300;
constexpr int kLeftEcho = 1301;
constexpr int kTopEcho = 1302;
constexpr int kBottomEcho = 1303;
constexpr int kMarkWidthEcho = 1036;
constexpr int kMarkOffsetEcho = 1035;
// Unit labels.
constexpr int kWidthUnit = 1018;
constexpr int kLengthUnit = 1020;
constexpr int kGapUnit = 1024;
constexpr int kMarginUnit1 = 1501;
constexpr int kMarginUnit2 = 1502;
constexpr int kMarginUnit3 = 1503;
constexpr int kMarginUnit4 = 1504;
constexpr int kMarkWidthUnit = 1030;
constexpr int kMarkOffsetUnit = 1032;
// Range texts.
constexpr int kWidthRange = 1044;
constexpr int kLengthRange = 1045;
// Kind drop-down list.
constexpr int kKind = 1054;
// Spin arrows.
constexpr int kWidthSpin = 1038;
constexpr int kLengthSpin = 1039;
constexpr int kGapSpin = 1041;
constexpr int kRightSpin = 1308;
constexpr int kLeftSpin = 1309;
constexpr int kTopSpin = 1310;
constexpr int kBottomSpin = 1311;
constexpr int kMarkWidthSpin = 1047;
constexpr int kMarkOffsetSpin = 1048;
// Picture anchors.
constexpr int kPictureKind = 1009;
constexpr int kPictureMark = 1033;
constexpr int kPictureLabel = 1010;
// Buttons.
constexpr int kAdvanced = 1034;
constexpr int kOverwrite = 1046;
} // namespace paper_controls

// The advanced settings dialog's controls.
namespace advance_controls {
constexpr int kTemplate = dialog::kAdvanced;
constexpr int kEnergyRank = 1029;
constexpr int kOffsetX = 1035;
constexpr int kOffsetY = 1038;
constexpr int kAfterFeed = 1410;
constexpr int kOffsetXSpin = 1036;
constexpr int kOffsetYSpin = 1040;
constexpr int kAfterFeedSpin = 1411;
constexpr int kOffsetXUnit = 1037;
constexpr int kOffsetYUnit = 1039;
constexpr int kAfterFeedUnit = 1412;
constexpr int kOffsetXRange = 1045;
constexpr int kOffsetYRange = 1046;
constexpr int kOffsetXEcho = 1049;
constexpr int kOffsetYEcho = 1050;
constexpr int kPicture = 1051; // bitmap::kAdvancedOffsets is drawn here
constexpr int kDieCutValue9 = 1400;
constexpr int kDieCutValue10 = 1401;
constexpr int kBlackMarkValue9 = 1402;
constexpr int kBlackMarkValue10 = 1403;
} // namespace advance_controls

} // namespace qlx::resource

namespace qlx {
// The editor's short names for its two dialogs' controls.
namespace paper_controls = resource::paper_controls;
namespace advance_controls = resource::advance_controls;
} // namespace qlx
