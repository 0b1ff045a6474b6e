// The floor of the start-up benchmark: a bare Qt program of the main window's shape (a
// dialog with a list of 100 names and five buttons), shown and closed at once, as the real
// program does under QLX_AUTOCLOSE_MS=0.
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (int i = 0; i < 100; ++i) {
        list->addItem(QStringLiteral("Label %1 - 62 mm x 29 mm").arg(i));
    }
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    for (const char* text : {"New...", "Edit...", "Delete", "Option", "Close"}) {
        buttons->addWidget(new QPushButton(QString::fromLatin1(text), &dialog));
    }
    layout->addLayout(buttons);
    dialog.setWindowTitle(QStringLiteral("Label Media Manager"));
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Rejected ? 0 : 1;
}
