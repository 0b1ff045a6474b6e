/*
 * Installs a hook on FileDialogService for as long as the recorder lives, and clears it again in
 * the destructor. The hook is given each QFileDialog the program opens. It takes a snapshot of how
 * the dialog was set up, then answers it with the next queued path or cancels it. Finally it
 * records whether the dialog ended accepted.
 */
#include "support/FileDialogRecorder.h"

#include "common/FileDialogService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace qlx::testing {

FileDialogRecorder::FileDialogRecorder() {
    FileDialogService::SetTestHook([this](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // The snapshot is taken before the dialog is answered, so offeredName is the name the
        // program proposed.
        Opened seen{dialog.windowTitle(),
                    dialog.fileMode(),
                    dialog.acceptMode(),
                    dialog.testOption(QFileDialog::ShowDirsOnly),
                    dialog.nameFilters(),
                    dialog.defaultSuffix(),
                    dialog.directory().absolutePath(),
                    name != nullptr ? name->text() : QString()};
        // One answer is used up per dialog, even when the dialog is then cancelled because it has
        // no name field.
        const QString answer = answers.empty() ? QString() : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        if (answer.isEmpty() || name == nullptr) {
            auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (box != nullptr && box->button(QDialogButtonBox::Cancel) != nullptr) {
                box->button(QDialogButtonBox::Cancel)->click();
            }
        } else {
            // The dialog asks before replacing a file: say Yes, as the user who chose it would.
            QTimer::singleShot(0, [this] {
                if (auto* question =
                        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++replaceQuestions;
                    question->button(QMessageBox::Yes)->click();
                }
            });
            // Set rather than typed: typing opens the name completer's popup, which would take
            // the Return key.
            name->setText(answer);
            auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            for (QAbstractButton* button :
                 box != nullptr ? box->buttons() : QList<QAbstractButton*>()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
            }
        }
        // A dialog counts as accepted only if it ended Accepted and has closed.
        seen.accepted = dialog.result() == QDialog::Accepted && !dialog.isVisible();
        opened.push_back(seen);
    });
}

FileDialogRecorder::~FileDialogRecorder() {
    // Clears the hook so that no dialog reaches a recorder that no longer exists.
    FileDialogService::SetTestHook({});
}

} // namespace qlx::testing
