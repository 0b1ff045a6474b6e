/*
 * Shows the unit choice as two radio buttons and writes the result back through a reference to the
 * caller's int. The constructor checks the radio that matches the current value. accept stores 0
 * for millimetres and 1 otherwise.
 */
#include "mainwin/COptionDlg.h"

#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"

#include <QPushButton>
#include <QRadioButton>

namespace qlx {

namespace {
constexpr int kRadioMm = resource::option_controls::kMm;
constexpr int kRadioInch = resource::option_controls::kInch;
} // namespace

COptionDlg::COptionDlg(int& bInch, QWidget* parent) : QDialog(parent), bInch_(bInch) {
    ResourceLibrary::Instance().LoadDialogTemplate(resource::option_controls::kTemplate, *this);
    auto* mm = Control<QRadioButton>(*this, kRadioMm);
    auto* inch = Control<QRadioButton>(*this, kRadioInch);
    // If either radio is missing, neither is checked; a nonzero value checks inches.
    if (mm != nullptr && inch != nullptr) {
        (bInch_ != 0 ? inch : mm)->setChecked(true);
    }
}

void COptionDlg::accept() {
    const auto* mm = Control<QRadioButton>(*this, kRadioMm);
    // Anything but a checked millimetre radio, a missing one included, stores 1.
    bInch_ = (mm != nullptr && mm->isChecked()) ? 0 : 1;
    QDialog::accept();
}

} // namespace qlx
