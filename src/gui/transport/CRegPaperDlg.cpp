/*
 * Builds the send dialog from its resource template and keeps the printer and paper names both in
 * RegPaperModel and in the dialog's labels. On OK it runs the transfer under a ToolWaitGuard,
 * reports the outcome and records whether the send succeeded. When a parent is given, the dialog
 * is placed at the parent's top-left corner whenever it is shown.
 */
#include "transport/CRegPaperDlg.h"

#include "common/ResourceLibrary.h"
#include "common/ToolWaitGuard.h"

#include <QLabel>
#include <QShowEvent>

namespace qlx {

namespace {

// A control that is missing or is not a QLabel is skipped; the model still receives the name.
void SetText(const QWidget& dialog, int control, const std::string& text) {
    if (auto* label = Control<QLabel>(dialog, control)) {
        label->setText(QString::fromStdString(text));
    }
}

} // namespace

CRegPaperDlg::CRegPaperDlg(platform::Spooler& spooler, QWidget* parent)
    : QDialog(parent), messages_(parent), model_(ResourceLibrary::Instance(), messages_, spooler) {
    ResourceLibrary::Instance().LoadDialogTemplate(kTemplate, *this);
}

void CRegPaperDlg::SetPrinterName(const std::string& name) {
    model_.SetPrinterName(name);
    SetText(*this, kControlPrinterName, name);
}

void CRegPaperDlg::SetPaperName(const std::string& name) {
    model_.SetPaperName(name);
    SetText(*this, kControlPaperName, name);
}

void CRegPaperDlg::accept() {
    RegPaperModel::Outcome outcome;
    {
        // The guard ends before the message, which the user must be able to answer.
        ToolWaitGuard guard;
        // The pump callback is set only for the transfer and is cleared again before the guard
        // ends.
        model_.whileWaiting = &ToolWaitGuard::Pump;
        outcome = model_.Transfer();
        model_.whileWaiting = nullptr;
    }
    model_.Report(outcome);
    // Only Outcome::Sent counts as sent, but the dialog closes as accepted whatever the outcome.
    sent_ = outcome == RegPaperModel::Outcome::Sent;
    QDialog::accept();
}

void CRegPaperDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows that the window system raises itself are left alone; each show the program requests
    // moves the dialog to the parent's origin.
    if (!event->spontaneous() && parentWidget() != nullptr) {
        move(parentWidget()->mapToGlobal(QPoint(0, 0)));
    }
}

} // namespace qlx
