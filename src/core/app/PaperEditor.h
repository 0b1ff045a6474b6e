#pragma once

#include "app/ModelProfile.h"
#include "papers/PaperDef.h"
#include "papers/PaperList.h"
#include "update/PublishDefinitions.h"

#include <string>

namespace qlx {

enum class PaperEditorMode { New = 0, Edit = 1 };

// What the editor ends with, also the editor dialog's result: add `work` as a new paper,
// replace the selected one by it, or store nothing. On add and replace the editor has
// already rewritten the user source and installed the results.
enum PaperEditorResult : int {
    kEditorResultNone = 0,
    kEditorResultAdd = 1,
    kEditorResultReplace = 10,
};

// The unit mode, the user's decimal separator and the model's constants: everything the
// editor's conversions and checks depend on besides the texts themselves.
struct EditorSettings {
    bool bInch = false;          // inches with two decimals, else millimetres with one
    char decimalSeparator = '.'; // shown in place of '.', the only separator read back
    ModelProfile profile;
};

// Everything the main window hands the paper editor for one run, read by the editor's rules
// as it is. The work record and the stored list travel beside it (PaperEditor::Run).
struct PaperEditorRequest {
    PaperEditorMode mode = PaperEditorMode::New;
    EditorSettings settings;
    std::string modelCode;
    int selectedIndex = 0;    // the paper being edited (Overwrite replaces it)
    bool bOkAtStart = true;   // New: OK usable at once; Edit: after the first name change
    bool bListFull = false;   // 100 papers stored: OK stays disabled
    std::string driverFolder; // where the published files go
    // Where the tools and the temporary folder are, and how to keep painting while they run.
    PublishEnvironment publish;
};

// The paper editor as the main window sees it; the dialog implements it, tests stand in.
// `work` is the record edited in place; `list` holds the stored papers (slots 0..count-1),
// read by the editor's publication.
class PaperEditor {
public:
    virtual ~PaperEditor() = default;
    virtual PaperEditorResult Run(PaperDef& work, const PaperList& list,
                                  const PaperEditorRequest& request) = 0;
};

} // namespace qlx
