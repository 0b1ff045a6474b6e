#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace qlx::testing {

// Takes over the program's file dialogs: records how each one was opened, then answers it as
// a user would, putting the next path of `answers` into its name field and clicking its
// Open or Save button (an empty answer, or none left, clicks Cancel). A question whether to replace
// an existing file is answered Yes.
class FileDialogRecorder {
public:
    struct Opened {
        QString title;
        QFileDialog::FileMode fileMode;
        QFileDialog::AcceptMode acceptMode;
        bool foldersOnly = false;
        QStringList filters;
        QString defaultSuffix;
        QString directory;   // where it opened
        QString offeredName; // the name field's text when it opened
        bool accepted = false;
    };
    FileDialogRecorder();
    ~FileDialogRecorder();
    FileDialogRecorder(const FileDialogRecorder&) = delete;
    FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

    std::vector<Opened> opened;
    std::deque<QString> answers;
    int replaceQuestions = 0;
};

} // namespace qlx::testing
