#pragma once

#include "chooser/PrinterChooserModel.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace qlx {

// The printer chooser: the printers of the five models as rows (queue, model, port), or the
// model's text when there is none. Accepted with a row chosen (Open, Enter or a double click).
class CPrinterChooserDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrinterChooserDlg(const PrinterChooserModel& model, QWidget* parent = nullptr);

    // The chosen row after the dialog was accepted; -1 when none.
    int Chosen() const;

private:
    QTreeWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
};

} // namespace qlx
