#pragma once

#include "app/PaperEditor.h"
#include "app/ResourceIds.h"
#include "common/MessageBoxService.h"
#include "mainwin/MediamgrModel.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace qlx {

class CPopupButton;
class ExchangeActions;

// The main window: the model's papers in list 1000, the selected paper's width, length and
// energy rank, and the commands. Every decision is MediamgrModel's; this class binds it to
// the widgets of template 102.
class CMediamgrDlg final : public QDialog {
    Q_OBJECT
public:
    // Commands that reach the window by number (buttons, the split button's menu, About).
    static constexpr int kCommandAbout = resource::main_controls::kAbout;
    static constexpr int kCommandOption = resource::command::kOption;
    static constexpr int kCommandSendPaper = resource::command::kSendPaper;
    static constexpr int kCommandFileOut = resource::command::kFileOut;
    static constexpr int kControlExport = resource::main_controls::kExport;
    static constexpr int kControlImport = resource::main_controls::kImport;
    static constexpr int kControlSend = resource::main_controls::kSend;

    // `publisher` defaults to the driver update; tests hand in a stand-in.
    explicit CMediamgrDlg(const MainWindowSetup& setup, MediamgrModel::Publisher publisher = {},
                          QWidget* parent = nullptr);
    ~CMediamgrDlg() override;

    // Checks, loads and fills the window. False after string 1101: the window's result is
    // then MediamgrModel::kEndedResult and it must not be run.
    bool Initialise();
    // Initialise, then the modal run; the program ends with it.
    int Run();

    // The paper editor New and Edit run: the editor dialog unless another is given (tests).
    void SetPaperEditor(std::unique_ptr<PaperEditor> editor);
    // Commands other parts of the program fill: kControlSend (also reached by
    // kCommandSendPaper); kControlExport, kControlImport and kCommandFileOut start with the
    // window's own export, import and save (a handler given here replaces them). A command
    // without a handler is shown disabled.
    void SetCommandHandler(int command, std::function<void()> handler);

    MediamgrModel& Model() { return model_; }

    void RefreshPaperList(bool updateExtent = true);
    void UpdateListExtent();
    void SelectEntry(int index);
    void ShowSelectedPaper();
    // The widest entry plus 5 pixels, of the names listed at the last UpdateListExtent
    // (measured once per change of those names, when first asked).
    int ListExtent() const;

    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnOption();
    void OnAbout();
    void OnCommand(int command);

    // OK: string 1006 when something was added or replaced, then close.
    void accept() override;

protected:
    bool event(QEvent* event) override;
    // Enter on a paper of the list opens it for editing, Delete asks to delete it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HasHandler(int command) const;
    bool CommandEnabled(int command) const;
    void UpdateCommandStates();

    MessageBoxService messages_;
    MediamgrModel model_;
    std::unique_ptr<PaperEditor> editor_;
    std::unique_ptr<ExchangeActions> exchange_; // Export, Import and FileOut
    std::map<int, std::function<void()>> handlers_;
    QListWidget* list_ = nullptr;
    CPopupButton* popup_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QStringList extentNames_;
    mutable std::optional<int> listExtent_; // empty until measured
};

} // namespace qlx
