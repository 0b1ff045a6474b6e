/*
 * Builds the chooser's widgets from a PrinterChooserModel: a wrapped, selectable message label
 * and, only when the model has choices, a single-selection list with one row per choice plus an
 * Open button that accepts. Close is always present and rejects. Chosen maps the current row back
 * to the index of the model's choice, because rows are added in the model's order.
 */
#include "chooser/CPrinterChooserDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qlx {

CPrinterChooserDlg::CPrinterChooserDlg(const PrinterChooserModel& model, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(PrinterChooserModel::Title()));
    auto* layout = new QVBoxLayout(this);
    // With no choices, neither the list nor Open is created, so list_ and open_ stay null; Chosen
    // relies on that to return -1.
    const bool empty = model.Choices().empty();

    auto* message = new QLabel(QString::fromStdString(
        empty ? model.EmptyText() : std::string(PrinterChooserModel::Prompt())));
    message->setObjectName("message");
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    if (!empty) {
        list_ = new QTreeWidget;
        list_->setObjectName("printers");
        list_->setRootIsDecorated(false);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        QStringList headers;
        for (const std::string& name : PrinterChooserModel::ColumnNames()) {
            headers << QString::fromStdString(name);
        }
        list_->setHeaderLabels(headers);
        for (const PrinterChoice& choice : model.Choices()) {
            list_->addTopLevelItem(new QTreeWidgetItem(QStringList{
                QString::fromStdString(choice.queue), QString::fromStdString(choice.model),
                QString::fromStdString(choice.port)}));
        }
        list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // The first row starts out current, so the default Open button and Enter accept without
        // any click.
        list_->setCurrentItem(list_->topLevelItem(0));
        layout->addWidget(list_);
        open_ = buttons->addButton(QString::fromUtf8(PrinterChooserModel::OpenButton()),
                                   QDialogButtonBox::AcceptRole);
        open_->setObjectName("open");
        open_->setDefault(true);
        connect(list_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
        // Open follows the current row and is disabled when no row is current.
        connect(list_, &QTreeWidget::currentItemChanged, this,
                [this] { open_->setEnabled(Chosen() >= 0); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The window is shorter when it shows only the message.
    resize(520, empty ? 220 : 300);
}

int CPrinterChooserDlg::Chosen() const {
    // This covers both an empty model and a list whose current item was cleared.
    if (list_ == nullptr || list_->currentItem() == nullptr) {
        return -1;
    }
    return list_->indexOfTopLevelItem(list_->currentItem());
}

} // namespace qlx
