/*
 * Runs the paper editor dialog over a PaperEditorModel that owns the editing rules. The
 * constructor loads the template, builds the model on the work record, and wires the kind list,
 * the value and name boxes, the spin arrows and the buttons so that each event reaches the model.
 * After each event, ShowStates copies the model's control states back, and update() repaints the
 * previews when the model reports a change. Both save paths hand their outcome to Finish. publish_
 * is the given publish function wrapped in ToolWaitGuard::Around, so the tools run with the
 * windows painted and deaf.
 */
#include "editor/CNewLabelDlg.h"

#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"
#include "common/ToolWaitGuard.h"
#include "editor/CAdvanceDlg.h"
#include "editor/CSpinArrows.h"
#include "editor/ShowControlStates.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace qlx {

namespace pc = paper_controls;

namespace {

constexpr int kTemplate = pc::kTemplate;

// Each value box with its arrows.
constexpr std::pair<int, int> kValueEdits[] = {{pc::kWidth, pc::kWidthSpin},
                                               {pc::kLength, pc::kLengthSpin},
                                               {pc::kGap, pc::kGapSpin},
                                               {pc::kRightMargin, pc::kRightSpin},
                                               {pc::kLeftMargin, pc::kLeftSpin},
                                               {pc::kTopMargin, pc::kTopSpin},
                                               {pc::kBottomMargin, pc::kBottomSpin},
                                               {pc::kMarkWidth, pc::kMarkWidthSpin},
                                               {pc::kMarkOffset, pc::kMarkOffsetSpin}};

} // namespace

CNewLabelDlg::CNewLabelDlg(PaperDef& work, const PaperList& list, const PaperEditorRequest& request,
                           QWidget* parent, PublishFunction publish)
    : QDialog(parent), list_(list), request_(request),
      publish_(ToolWaitGuard::Around(std::move(publish))), messages_(this) {
    const ResourceLibrary& resources = ResourceLibrary::Instance();
    resources.LoadDialogTemplate(kTemplate, *this);
    // The model is built only after the template is loaded. It is given request_, the dialog's own
    // copy of the request.
    model_ = std::make_unique<PaperEditorModel>(work, request_, resources);
    setWindowTitle(QString::fromStdString(model_->Title()));

    if (auto* kind = Control<QComboBox>(*this, pc::kKind)) {
        for (const std::string& name : model_->KindNames()) {
            kind->addItem(QString::fromStdString(name));
        }
        // The selection is set before the connect, so the initial index never reaches KindChanged.
        kind->setCurrentIndex(model_->KindSelection());
        connect(kind, &QComboBox::currentIndexChanged, this,
                [this](int index) { OnKindChanged(index); });
    }
    for (const auto& [id, arrow] : kValueEdits) {
        if (auto* edit = Control<QLineEdit>(*this, id)) {
            // Only the user's own edits are filtered; texts the dialog sets are the rules'.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id = id, edit] { OnTextEdited(id, *edit); });
            // arrowOfEdit_ lets eventFilter map a key pressed in a value box to that box's arrows.
            arrowOfEdit_[edit] = arrow;
            edit->installEventFilter(this);
        }
    }
    // The name box has no arrows and no key mapping, but its edits go through the same model path
    // as the values.
    if (auto* name = Control<QLineEdit>(*this, pc::kName)) {
        connect(name, &QLineEdit::textEdited, this,
                [this, name] { OnTextEdited(pc::kName, *name); });
    }
    for (const auto& [id, arrow] : kValueEdits) {
        // The arrows are built even when their value box is missing from the template. Each
        // CSpinArrows counts its own hold, separate from the keys' keyAcceleration_.
        if (auto* placeholder = Control<QWidget>(*this, arrow)) {
            auto* arrows = new CSpinArrows(*placeholder);
            connect(arrows, &CSpinArrows::Stepped, this,
                    [this, arrow = arrow](bool up, int steps) { OnStep(arrow, up, steps); });
        }
    }
    if (auto* advanced = Control<QPushButton>(*this, pc::kAdvanced)) {
        connect(advanced, &QPushButton::clicked, this, &CNewLabelDlg::OnAdvanced);
    }
    if (auto* overwrite = Control<QPushButton>(*this, pc::kOverwrite)) {
        connect(overwrite, &QPushButton::clicked, this, &CNewLabelDlg::OnOverwrite);
    }
    ShowStates();
}

CNewLabelDlg::~CNewLabelDlg() = default;

void CNewLabelDlg::ShowStates() {
    ShowControlStates(*this, model_->Controls());
}

void CNewLabelDlg::OnTextEdited(int id, QLineEdit& edit) {
    const auto outcome = model_->TextEdited(id, edit.text().toStdString(), SelectionOf(edit));
    ShowStates();
    ShowEditResult(edit, outcome.text, outcome.selection);
    // repaint is set when the edit changed what the previews show, so plain text corrections cost
    // no repaint.
    if (outcome.repaint) {
        update();
    }
}

void CNewLabelDlg::OnKindChanged(int selection) {
    // A false result means the kind did not change, so there is nothing to refresh.
    if (model_->KindChanged(selection)) {
        ShowStates();
        update();
    }
}

void CNewLabelDlg::OnStep(int arrow, bool up, int steps) {
    // The model returns whether the step changed the previews. steps is 1 unless an arrow or key
    // is held, so a long hold moves further in each event.
    const bool repaint = up ? model_->StepUp(arrow, steps) : model_->StepDown(arrow, steps);
    ShowStates();
    if (repaint) {
        update();
    }
}

bool CNewLabelDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        const auto it = arrowOfEdit_.find(watched);
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && it != arrowOfEdit_.end()) {
            // A held key repeats and speeds up as a held arrow does.
            const int steps =
                keyEvent->isAutoRepeat() ? keyAcceleration_.Repeat() : keyAcceleration_.Press();
            OnStep(it->second, key == Qt::Key_Up, steps);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The outcome may carry a message, a control to focus and a result, each used on its own. For
// example, a failed check shows its message, focuses and selects the offending box, and leaves the
// result none so the dialog stays open.
void CNewLabelDlg::Finish(const SaveOutcome& outcome) {
    if (outcome.message) {
        messages_.Show(MessageIcon::Error, *outcome.message);
    }
    // A failed check leaves the user in the field to correct, its text selected.
    if (auto* edit =
            outcome.focusControl != 0 ? Control<QLineEdit>(*this, outcome.focusControl) : nullptr) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    // done() ends exec() with the result, which DialogPaperEditor hands back as the
    // PaperEditorResult.
    if (outcome.result != kEditorResultNone) {
        done(outcome.result);
    }
}

void CNewLabelDlg::accept() {
    if (!model_->OkEnabled()) {
        return; // a full list takes no paper, whatever reached the button
    }
    // Adding and overwriting differ only in the model call; both pass the request's publish
    // setting and the wrapped publish function.
    Finish(model_->AddAsNew(list_, request_.publish, publish_));
}

void CNewLabelDlg::OnOverwrite() {
    Finish(model_->Overwrite(list_, request_.publish, publish_));
}

void CNewLabelDlg::OnAdvanced() {
    // The advanced dialog edits in place the record the model prepares. Its exit code is not read,
    // so whatever it wrote on OK simply stays in that record.
    PaperDef& paper = model_->PrepareAdvanced();
    CAdvanceDlg advanced(paper, request_.settings.bInch, request_.settings.decimalSeparator,
                         request_.settings.profile.nResolutionDpi, this);
    advanced.exec();
}

const QPixmap& CNewLabelDlg::Picture(int number) {
    auto it = pictures_.find(number);
    if (it == pictures_.end()) {
        // Bitmaps are cached by number on first use. A null pixmap is cached too, so a missing
        // bitmap is not looked up again on every paint.
        it = pictures_.emplace(number, ResourceLibrary::Instance().Bitmap(number)).first;
    }
    return it->second;
}

void CNewLabelDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // The model picks the pictures from the current values and kind at each paint.
    const PreviewBitmaps chosen = model_->Bitmaps();
    QPainter painter(this);
    const std::pair<int, int> pictures[] = {{pc::kPictureKind, chosen.anchor1009},
                                            {pc::kPictureMark, chosen.anchor1033},
                                            {pc::kPictureLabel, chosen.anchor1010}};
    for (const auto& [anchor, number] : pictures) {
        const QWidget* at = Control<QWidget>(*this, anchor);
        const QPixmap& picture = Picture(number);
        // A missing picture leaves its place empty.
        if (at != nullptr && !picture.isNull()) {
            painter.drawPixmap(at->mapTo(this, QPoint(0, 0)), picture);
        }
    }
    // Recorded only after drawing, so PaintedBitmaps reports what the last paint actually used.
    painted_ = chosen;
}

void CNewLabelDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placed once, at the parent's top-left corner, on the first show the program asks for, just
    // as the advanced dialog is placed.
    if (!bPlaced_ && !event->spontaneous() && parentWidget() != nullptr) {
        bPlaced_ = true;
        move(parentWidget()->mapToGlobal(QPoint(0, 0)));
    }
}

} // namespace qlx
