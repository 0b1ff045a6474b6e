/*
 * Runs the paper editor as a modal CNewLabelDlg parented to the owner window, returning its exit
 * code as the result.
 */
#include "editor/DialogPaperEditor.h"

#include "editor/CNewLabelDlg.h"

namespace qlx {

PaperEditorResult DialogPaperEditor::Run(PaperDef& work, const PaperList& list,
                                         const PaperEditorRequest& request) {
    CNewLabelDlg dialog(work, list, request, owner_.data());
    return static_cast<PaperEditorResult>(dialog.exec());
}

} // namespace qlx
