/*
 * Builds the state the main window hands the editor: stored papers, a work record copied from the
 * last one, and a request with mode, model and list state.
 */
#include "EditorFixture.h"

#include "app/ModelProfile.h"
#include "papers/TextCodec.h"

namespace qlx::testing {

EditorBench::EditorBench(int storedPapers, PaperEditorMode mode)
    : list(std::make_unique<PaperList>()) {
    for (int i = 0; i < storedPapers; ++i) {
        list->Append(MakeEditorPaper("Stored " + std::to_string(i), 513 + i));
    }
    list->bFull = list->count >= PaperList::kCapacity ? 1 : 0;
    // With no stored papers, selection 0 and a fresh work record keep slots from being read.
    list->nSelected = list->count > 0 ? list->count - 1 : 0;
    list->work = list->count > 0 ? list->slots[static_cast<size_t>(list->nSelected)]
                                 : MakeEditorPaper("New paper", 513);
    request = std::make_unique<PaperEditorRequest>();
    request->mode = mode;
    request->modelCode = "qlx530e";
    request->selectedIndex = list->nSelected;
    request->bOkAtStart = mode == PaperEditorMode::New;
    request->bListFull = list->bFull != 0;
    request->settings.profile = ModelProfileFor("qlx530e");
}

} // namespace qlx::testing
