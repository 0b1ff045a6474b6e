/*
 * Applies the export and import file rules: the three names an export writes and which of them a
 * folder already holds, whether a chosen file's [Version] OutputFileName names this model's table,
 * where the file dialogs start, and the save dialog's initial name. The functions are static and
 * keep no state.
 */
#include "papers/DefinitionExchange.h"

#include "papers/IniDocument.h"
#include "papers/MdtSource.h"
#include "platform/Files.h"

namespace qlx {

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    // Stops at one character, so the root "/" stays "/" while "a/b//" becomes "a/b".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::array<std::string, 3> DefinitionExchange::ExportFileNames(const std::string& modelCode,
                                                               const std::string& printerFileName) {
    return {modelCode + "ed.txt", modelCode + "ed.mdt", printerFileName};
}

std::vector<std::string>
DefinitionExchange::ExistingFiles(const std::string& folder,
                                  const std::array<std::string, 3>& names) {
    std::vector<std::string> existing;
    for (const std::string& name : names) {
        // The path found is kept rather than the requested name, and results follow the order of
        // `names`.
        if (const auto path = platform::FindNameIgnoringCase(folder, name)) {
            existing.push_back(*path);
        }
    }
    return existing;
}

DefinitionExchange::ImportSourceCheck
DefinitionExchange::CheckImportSource(const std::string& path, const std::string& modelCode) {
    ImportSourceCheck check;
    // Set before reading, so every result, even Unreadable, can report the expected name.
    check.expected = modelCode + "ed.mdt";
    IniDocument document;
    if (!ReadSourceDocument(path, document)) {
        check.result = SourceCheck::Unreadable;
        return check;
    }
    const auto value = document.Value("Version", "OutputFileName");
    // An OutputFileName that is present but empty counts the same as a missing one.
    if (!value || value->empty()) {
        check.result = SourceCheck::NoOutputName;
        return check;
    }
    check.outputFileName = std::string(*value);
    // An empty model code matches no file: the window would not have opened.
    check.result = !modelCode.empty() && IniDocument::EqualIgnoringCase(*value, check.expected)
                       ? SourceCheck::Accepted
                       : SourceCheck::OtherModel;
    return check;
}

std::string DefinitionExchange::DialogStartFolder(const std::string& currentFolder,
                                                  const std::string& driverFolder,
                                                  const std::string& documentsFolder) {
    if (!driverFolder.empty() &&
        IniDocument::EqualIgnoringCase(WithoutTrailingSlashes(currentFolder),
                                       WithoutTrailingSlashes(driverFolder))) {
        return documentsFolder;
    }
    return currentFolder;
}

std::string DefinitionExchange::InitialPrinterFileName(const std::string& programPath) {
    // Slashes, backslashes and a drive colon all cut, so "C:\apps\tool.v2.exe" becomes "tool.v2"
    // once the last dot is dropped.
    const std::size_t cut = programPath.find_last_of("/\\:");
    std::string name = cut == std::string::npos ? programPath : programPath.substr(cut + 1);
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 is not cut, so ".tool" stays whole.
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

} // namespace qlx
