/*
 * Binds MediamgrModel to the widgets of the main template. The constructor loads the template,
 * sets the title and connects the list and buttons. Initialise adds About, initialises the model,
 * fills and selects the list and swaps in the split button; Run calls it before exec. New, Edit,
 * Delete and Option each ask the model, then refresh the list and reselect, and SelectEntry
 * repaints the paper's details. Commands from buttons, F1 and the split button's posted
 * CommandEvents meet in OnCommand, which checks CommandEnabled and calls the handler stored in
 * handlers_.
 */
#include "mainwin/CMediamgrDlg.h"

#include "common/CommandEvent.h"
#include "common/ResourceLibrary.h"
#include "common/ToolWaitGuard.h"
#include "editor/DialogPaperEditor.h"
#include "mainwin/CAboutDlg.h"
#include "mainwin/COptionDlg.h"
#include "mainwin/CPopupButton.h"
#include "mainwin/ExchangeActions.h"

#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace qlx {

namespace {

namespace mc = resource::main_controls;
constexpr int kTemplate = mc::kTemplate;
constexpr int kIcon = resource::icon::kProgram;
constexpr int kMenu = resource::menu::kSplitButton;
constexpr int kStringCaption = resource::string::kProgramTitle;
constexpr int kStringAbout = resource::string::kAboutCommand;
constexpr int kControlList = mc::kList;
constexpr int kControlNew = mc::kNew;
constexpr int kControlEdit = mc::kEdit;
constexpr int kControlDelete = mc::kDelete;
constexpr int kControlOption = mc::kOption;
constexpr int kControlWidth = mc::kWidth;
constexpr int kControlLength = mc::kLength;
constexpr int kControlEnergy = mc::kEnergy;
constexpr int kControlKind = mc::kKind;
constexpr int kControlGapOrMarkLabel = mc::kGapOrMarkLabel;
constexpr int kControlGapOrMark = mc::kGapOrMark;
constexpr int kControlMargins = mc::kMargins;
constexpr int kControlPopup = mc::kPopup;
constexpr int kControlAbout = mc::kAbout;

// Both helpers skip a control that the template does not have.
template <class T> void SetEnabled(const QWidget& dialog, int control, bool enabled) {
    if (auto* widget = Control<T>(dialog, control)) {
        widget->setEnabled(enabled);
    }
}

void SetText(const QWidget& dialog, int control, const std::string& text) {
    if (auto* label = Control<QLabel>(dialog, control)) {
        label->setText(QString::fromStdString(text));
    }
}

} // namespace

CMediamgrDlg::CMediamgrDlg(const MainWindowSetup& setup, MediamgrModel::Publisher publisher,
                           QWidget* parent)
    : QDialog(parent),
      model_(ResourceLibrary::Instance(), messages_, ToolWaitGuard::Around(publisher)),
      editor_(std::make_unique<DialogPaperEditor>(this)) {
    const ResourceLibrary& resources = ResourceLibrary::Instance();
    resources.LoadDialogTemplate(kTemplate, *this);
    model_.Configure(setup);
    // The title names the queue and the model, so that two windows are told apart.
    const QString caption = resources.Text(kStringCaption);
    // An empty string falls back to the title the template gave the dialog.
    const std::string title =
        model_.WindowTitle(caption.isEmpty() ? windowTitle().toStdString() : caption.toStdString());
    setWindowTitle(QString::fromStdString(title));
    // Also the picture of the minimised window.
    setWindowIcon(resources.Icon(kIcon));

    // The list may be missing; every later use checks list_ first.
    list_ = Control<QListWidget>(*this, kControlList);
    if (list_ != nullptr) {
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSelectedPaper(); });
        // A double-click opens the paper as Edit does; Enter and Delete are taken in
        // eventFilter, before the dialog would treat Enter as OK.
        connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnEdit(); });
        list_->installEventFilter(this);
    }
    // Each entry joins a button number to a member handler; buttons the template lacks are left
    // unconnected.
    const std::pair<int, void (CMediamgrDlg::*)()> buttons[] = {
        {kControlNew, &CMediamgrDlg::OnNew},
        {kControlEdit, &CMediamgrDlg::OnEdit},
        {kControlDelete, &CMediamgrDlg::OnDelete},
        {kControlOption, &CMediamgrDlg::OnOption},
    };
    for (const auto& [control, handler] : buttons) {
        if (auto* button = Control<QPushButton>(*this, control)) {
            connect(button, &QPushButton::clicked, this, handler);
        }
    }
    // These three go through OnCommand, so a click passes CommandEnabled and reaches whatever
    // handler handlers_ holds at that moment.
    for (const int control : {kControlExport, kControlImport, kControlSend}) {
        if (auto* button = Control<QPushButton>(*this, control)) {
            connect(button, &QPushButton::clicked, this, [this, control] { OnCommand(control); });
        }
    }
    // The publisher is moved here, its last use in the constructor.
    exchange_ = std::make_unique<ExchangeActions>(*this, std::move(publisher));
}

CMediamgrDlg::~CMediamgrDlg() = default;

bool CMediamgrDlg::Initialise() {
    const ResourceLibrary& resources = ResourceLibrary::Instance();

    // About: F1, the window's context menu and the small button at its foot.
    const QString aboutText = resources.Text(kStringAbout);
    auto* aboutButton = Control<QAbstractButton>(*this, kControlAbout);
    // The null check keeps a second Initialise from adding a second action; an empty string hides
    // the button instead.
    if (!aboutText.isEmpty() && aboutAction_ == nullptr) {
        aboutAction_ = new QAction(aboutText, this);
        aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
        aboutAction_->setShortcutContext(Qt::WindowShortcut);
        connect(aboutAction_, &QAction::triggered, this, [this] { OnCommand(kCommandAbout); });
        addAction(aboutAction_);
        setContextMenuPolicy(Qt::ActionsContextMenu);
        if (aboutButton != nullptr) {
            aboutButton->setToolTip(aboutText + QStringLiteral(" (F1)"));
            // Button, F1 and context menu all trigger one action, so About takes a single path
            // into OnCommand.
            connect(aboutButton, &QAbstractButton::clicked, aboutAction_, &QAction::trigger);
        }
    } else if (aboutButton != nullptr) {
        aboutButton->hide();
    }

    // On failure the result is set before returning, so Run hands back kEndedResult without
    // calling exec.
    if (!model_.Initialise(model_.Setup())) {
        setResult(MediamgrModel::kEndedResult);
        return false;
    }
    RefreshPaperList();
    // An empty list turns index 0 into no selection, and the details still repaint.
    SelectEntry(0);

    popup_ = new CPopupButton(this);
    // A failed Attach returns before it touches the template's button, so deleting ours leaves the
    // original in place.
    if (!popup_->Attach(kControlPopup, *this, kMenu, 0)) {
        delete popup_;
        popup_ = nullptr;
    } else {
        // The menu asks this at each drop, so its items follow the handlers current at that time.
        popup_->SetCommandEnabled([this](int command) { return CommandEnabled(command); });
        // Its default command has nothing to do here, so the whole button opens the menu.
        popup_->SetBodyOpensMenu(true);
    }
    // Runs after the popup exists; it sets only the Export, Import and Send buttons.
    UpdateCommandStates();
    return true;
}

int CMediamgrDlg::Run() {
    if (!Initialise()) {
        return MediamgrModel::kEndedResult;
    }
    return exec();
}

void CMediamgrDlg::SetPaperEditor(std::unique_ptr<PaperEditor> editor) {
    editor_ = editor ? std::move(editor) : std::make_unique<DialogPaperEditor>(this);
}

// An empty function removes the command, which then shows disabled.
void CMediamgrDlg::SetCommandHandler(int command, std::function<void()> handler) {
    if (handler) {
        handlers_[command] = std::move(handler);
    } else {
        handlers_.erase(command);
    }
    UpdateCommandStates();
}

bool CMediamgrDlg::HasHandler(int command) const {
    return handlers_.find(command) != handlers_.end();
}

// Send needs both the model's consent and a handler, Option is never disabled, and any other
// command needs a handler. About is answered in OnCommand before this check.
bool CMediamgrDlg::CommandEnabled(int command) const {
    switch (command) {
    case kControlSend:
    case kCommandSendPaper:
        return model_.SendEnabled() && HasHandler(kControlSend);
    case kCommandOption:
        return true;
    default:
        return HasHandler(command);
    }
}

void CMediamgrDlg::UpdateCommandStates() {
    for (const int control : {kControlExport, kControlImport, kControlSend}) {
        if (auto* button = Control<QPushButton>(*this, control)) {
            const bool enabled = CommandEnabled(control);
            button->setEnabled(enabled);
            // The template's tooltip explains a command that is not there yet.
            if (HasHandler(control)) {
                // Once a handler exists, the template's tooltip is cleared.
                button->setToolTip(QString());
            }
        }
    }
}

void CMediamgrDlg::RefreshPaperList(bool updateExtent) {
    if (list_ == nullptr) {
        return;
    }
    // Clearing and adding rows would emit currentRowChanged for passing rows; the blocker holds
    // those back, and callers then call SelectEntry.
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const std::string& name : model_.DisplayNames()) {
        list_->addItem(QString::fromStdString(name));
    }
    if (updateExtent) {
        UpdateListExtent();
    }
}

void CMediamgrDlg::UpdateListExtent() {
    if (list_ == nullptr) {
        return;
    }
    // Only the names are kept here: measuring them shapes every name's text, which nothing
    // on the way to a shown window needs. ListExtent measures them at its first call after a
    // change of the list, and a refresh that lists the same names keeps that measurement.
    QStringList names;
    names.reserve(list_->count());
    for (int row = 0; row < list_->count(); ++row) {
        names.push_back(list_->item(row)->text());
    }
    // Equal names keep the measured width; a change resets it so that the next ListExtent measures
    // again.
    if (names != extentNames_) {
        extentNames_ = std::move(names);
        listExtent_.reset();
    }
}

int CMediamgrDlg::ListExtent() const {
    if (list_ == nullptr) {
        return 0;
    }
    if (!listExtent_) {
        // Uses the list's own font; e.g. names 120 and 87 pixels wide give 125.
        const QFontMetrics metrics(list_->font());
        int widest = 0;
        for (const QString& name : extentNames_) {
            widest = std::max(widest, metrics.horizontalAdvance(name));
        }
        listExtent_ = widest + 5;
    }
    // The window keeps its size: a name wider than the list is reached with the list's
    // horizontal scroll bar.
    return *listExtent_;
}

void CMediamgrDlg::SelectEntry(int index) {
    if (list_ != nullptr) {
        const QSignalBlocker blocker(list_);
        // An index outside 0..count-1, such as -1 or count itself, clears the selection; with
        // signals blocked, ShowSelectedPaper below runs exactly once.
        list_->setCurrentRow(index >= 0 && index < list_->count() ? index : -1);
    }
    ShowSelectedPaper();
}

void CMediamgrDlg::ShowSelectedPaper() {
    // Without a list the model is asked for row -1.
    const int row = list_ != nullptr ? list_->currentRow() : -1;
    const auto view = model_.ShowSelectedPaper(row);
    SetEnabled<QPushButton>(*this, kControlEdit, view.editEnabled);
    SetEnabled<QPushButton>(*this, kControlDelete, view.deleteEnabled);
    SetEnabled<QPushButton>(*this, kControlNew, view.newEnabled);
    SetText(*this, kControlWidth, view.width);
    SetText(*this, kControlLength, view.length);
    SetText(*this, kControlEnergy, view.energy);
    SetText(*this, kControlKind, view.kind);
    // An empty label text leaves the previous caption in place.
    if (!view.gapOrMarkLabel.empty()) {
        SetText(*this, kControlGapOrMarkLabel, view.gapOrMarkLabel);
    }
    SetText(*this, kControlGapOrMark, view.gapOrMark);
    SetText(*this, kControlMargins, view.margins);
}

void CMediamgrDlg::OnNew() {
    // A nonzero bFull stops New before the editor opens.
    if (model_.Papers().bFull != 0) {
        return;
    }
    // RunEditor returns the row to select afterwards; the list is rebuilt because the editor may
    // have changed the papers.
    const int select = model_.RunEditor(*editor_, PaperEditorMode::New);
    RefreshPaperList();
    SelectEntry(select);
}

void CMediamgrDlg::OnEdit() {
    const PaperList& papers = model_.Papers();
    // Edit, Enter and double-click do nothing without an in-range, editable selection.
    if (papers.nSelected < 0 || papers.nSelected >= papers.count ||
        !papers.IsEditable(papers.nSelected)) {
        return;
    }
    const int select = model_.RunEditor(*editor_, PaperEditorMode::Edit);
    RefreshPaperList();
    SelectEntry(select);
}

void CMediamgrDlg::OnDelete() {
    const auto outcome = model_.Delete();
    // The list is rebuilt only when something was published, but the model's chosen row is applied
    // either way.
    if (outcome.published) {
        RefreshPaperList();
    }
    SelectEntry(outcome.select);
}

void CMediamgrDlg::OnOption() {
    // The dialog writes into this local only on OK, so SetInch gets either the old or the chosen
    // value.
    int inch = model_.Inch();
    COptionDlg dialog(inch, this);
    dialog.exec();
    model_.SetInch(inch);
    // False keeps the extent names already recorded.
    RefreshPaperList(false);
    SelectEntry(model_.Papers().nSelected);
}

void CMediamgrDlg::OnAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CMediamgrDlg::OnCommand(int command) {
    // About skips CommandEnabled, whose default case would require a handler.
    if (command == kCommandAbout) {
        OnAbout();
        return;
    }
    if (!CommandEnabled(command)) {
        return;
    }
    // kCommandSendPaper runs the handler stored under kControlSend.
    const int handler = command == kCommandSendPaper ? kControlSend : command;
    const auto it = handlers_.find(handler);
    if (it != handlers_.end()) {
        it->second();
    }
}

void CMediamgrDlg::accept() {
    // The model's confirmation runs before the dialog closes.
    model_.ConfirmOk();
    QDialog::accept();
}

bool CMediamgrDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the list are taken; everything else goes to QDialog.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the list means this paper, never OK (which would close the program).
            OnEdit();
            return true;
        }
        if (key == Qt::Key_Delete) {
            OnDelete();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool CMediamgrDlg::event(QEvent* event) {
    // CommandEvents posted by the split button arrive here, after the press or menu that caused
    // them has returned.
    if (event->type() == CommandEvent::EventType()) {
        OnCommand(static_cast<CommandEvent*>(event)->Command());
        return true;
    }
    return QDialog::event(event);
}

} // namespace qlx
