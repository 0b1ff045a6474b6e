/*
 * Runs the advanced settings dialog over an AdvanceModel that holds every rule. The constructor
 * loads the template, fills each list from the model, and wires the value boxes, the Up and Down
 * keys and the spin arrows so that each change goes to the model. After each change, ShowStates
 * copies the model's control states back to the controls. accept lets the model check and write
 * the record. paintEvent draws the offsets picture over its anchor control.
 */
#include "editor/CAdvanceDlg.h"

#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"
#include "editor/CSpinArrows.h"
#include "editor/ShowControlStates.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>

namespace qlx {

namespace ac = advance_controls;

namespace {

constexpr int kTemplate = ac::kTemplate;

// Each value box paired with the placeholder for its arrows. eventFilter uses the same pairing to
// turn the Up and Down keys into steps.
constexpr std::pair<int, int> kEditsAndSpins[] = {{ac::kOffsetX, ac::kOffsetXSpin},
                                                  {ac::kOffsetY, ac::kOffsetYSpin},
                                                  {ac::kAfterFeed, ac::kAfterFeedSpin}};
constexpr int kLists[] = {ac::kEnergyRank, ac::kDieCutValue9, ac::kDieCutValue10,
                          ac::kBlackMarkValue9, ac::kBlackMarkValue10};

} // namespace

CAdvanceDlg::CAdvanceDlg(PaperDef& paper, bool bInch, char decimalSeparator, int32_t nResolutionDpi,
                         QWidget* parent)
    : QDialog(parent),
      model_(paper, bInch, decimalSeparator, nResolutionDpi, ResourceLibrary::Instance()),
      messages_(this) {
    const ResourceLibrary& resources = ResourceLibrary::Instance();
    resources.LoadDialogTemplate(kTemplate, *this);
    picture_ = resources.Bitmap(resource::bitmap::kAdvancedOffsets);

    for (const int list : kLists) {
        auto* combo = Control<QComboBox>(*this, list);
        // A list missing from the template is skipped rather than treated as an error.
        if (combo == nullptr) {
            continue;
        }
        for (const std::string& text : model_.ListItems(list)) {
            combo->addItem(QString::fromStdString(text));
        }
        // The index is set before the connect, so the initial selection is not reported back to
        // the model as a change.
        combo->setCurrentIndex(model_.Selection(list));
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, list](int index) { model_.Select(list, index); });
    }
    for (const auto& [id, spin] : kEditsAndSpins) {
        if (auto* edit = Control<QLineEdit>(*this, id)) {
            connect(edit, &QLineEdit::textEdited, this,
                    [this, id = id, edit] { OnTextEdited(id, *edit); });
            // spinOfEdit_ is keyed by the edit so that eventFilter can find the spin for the
            // widget that received a key.
            spinOfEdit_[edit] = spin;
            edit->installEventFilter(this);
        }
        if (auto* placeholder = Control<QWidget>(*this, spin)) {
            // CSpinArrows is parented to the placeholder, which owns it. The lambda takes only the
            // direction, so each step here is a single step, even during a long hold.
            auto* arrows = new CSpinArrows(*placeholder);
            connect(arrows, &CSpinArrows::Stepped, this,
                    [this, spin = spin](bool up) { OnStep(spin, up); });
        }
    }
    // Shows the model's initial states before the user does anything.
    ShowStates();
}

void CAdvanceDlg::ShowStates() {
    ShowControlStates(*this, model_.Controls());
}

void CAdvanceDlg::OnTextEdited(int id, QLineEdit& edit) {
    // The model gets the whole text and the selection and returns the text and selection the box
    // should show, for example with a rejected character removed.
    const FilterOutcome outcome =
        model_.TextEdited(id, edit.text().toStdString(), SelectionOf(edit));
    ShowStates();
    ShowEditResult(edit, outcome.text, outcome.selection);
}

void CAdvanceDlg::OnStep(int spin, bool up) {
    if (up) {
        model_.StepUp(spin);
    } else {
        model_.StepDown(spin);
    }
    // The picture is loaded once and does not depend on the values, so no repaint follows a step.
    ShowStates();
}

bool CAdvanceDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const auto it = spinOfEdit_.find(watched);
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && it != spinOfEdit_.end()) {
            OnStep(it->second, key == Qt::Key_Up);
            // Returning true keeps the key from the line edit. Other keys, other widgets and other
            // events go on to QDialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CAdvanceDlg::accept() {
    // A message means a value is out of range: the dialog stays open and the record is left
    // unwritten. Only an empty result closes the dialog.
    if (auto message = model_.Accept()) {
        messages_.Show(MessageIcon::Error, *message);
        return;
    }
    QDialog::accept();
}

void CAdvanceDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const QWidget* at = Control<QWidget>(*this, ac::kPicture);
    // The picture is drawn after the base paint so that it lies on top, with its top-left corner
    // at the anchor's corner in dialog coordinates. Nothing is drawn when the anchor or the bitmap
    // is missing.
    if (at != nullptr && !picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(at->mapTo(this, QPoint(0, 0)), picture_);
    }
}

void CAdvanceDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is placed once, at the parent's top-left corner in screen coordinates, on the
    // first show the program asks for. Spontaneous shows come from the window system and are
    // ignored, and later shows keep wherever the user moved the dialog.
    if (!bPlaced_ && !event->spontaneous() && parentWidget() != nullptr) {
        bPlaced_ = true;
        move(parentWidget()->mapToGlobal(QPoint(0, 0)));
    }
}

} // namespace qlx
