#pragma once

#include <array>
#include <string>
#include <vector>

namespace qlx {

// The file rules of export and import, free of any dialog: which files an export writes
// and which of them a folder already holds, and whether a chosen file is a user source of
// the model.
class DefinitionExchange {
public:
    // The three files an export writes, in copy order: the user source (model code + "ed.txt"),
    // the compiled table (model code + "ed.mdt") and the printer file.
    static std::array<std::string, 3> ExportFileNames(const std::string& modelCode,
                                                      const std::string& printerFileName);
    // The paths of those files that `folder` already holds. Names are matched without regard
    // to case: a file that differs only in case would be shadowed on a system that ignores
    // case, so it counts as present and the user is asked.
    static std::vector<std::string> ExistingFiles(const std::string& folder,
                                                  const std::array<std::string, 3>& names);

    enum class SourceCheck {
        Accepted,     // [Version] OutputFileName is the model code + "ed.mdt", in any case
        Unreadable,   // the file cannot be read
        NoOutputName, // no [Version] section, or no OutputFileName in it
        OtherModel,   // OutputFileName names another table
    };
    struct ImportSourceCheck {
        SourceCheck result = SourceCheck::Unreadable;
        std::string outputFileName; // as found (OtherModel)
        std::string expected;       // model code + "ed.mdt"
    };
    // Whether `path` is a user source of the model `modelCode`; sections and keys are found
    // without regard to case.
    static ImportSourceCheck CheckImportSource(const std::string& path,
                                               const std::string& modelCode);

    // Where the import and save dialogs start: the documents folder when the current folder
    // is the driver folder (compared without regard to case and a trailing '/'), so a user
    // does not save into or pick from the driver's own files; else the current folder.
    static std::string DialogStartFolder(const std::string& currentFolder,
                                         const std::string& driverFolder,
                                         const std::string& documentsFolder);
    // The save dialog's initial name: the program's file name without folder and extension.
    static std::string InitialPrinterFileName(const std::string& programPath);
};

} // namespace qlx
