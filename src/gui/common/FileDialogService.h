#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace qlx {

// The one way the program asks for a folder or a file: Qt's own file dialog (the same on
// every platform, and drivable by tests), modal to `parent`. Tests take over through
// SetTestHook, as with the message boxes (see docs/testing-hooks.md).
class FileDialogService final {
public:
    enum class Kind {
        Folder,   // an existing folder; folders only are shown
        OpenFile, // an existing file
        SaveFile, // a file to write; an existing one is replaced only after asking
    };
    struct Request {
        Kind kind = Kind::OpenFile;
        QString title;
        QString filter;        // "Text files (*.txt);;All files (*)"; "" shows every file
        QString defaultSuffix; // added to a typed name without one ("txt", no dot)
        QString directory;     // where the dialog starts; "" for the current folder
        QString fileName;      // the name it offers (SaveFile)
    };

    // The chosen path, or "" when the user cancelled.
    static QString Choose(QWidget* parent, const Request& request);

    // While a hook is set, the dialog is opened without blocking and handed to the hook, which
    // types and clicks in it as a user would; a dialog still open when the hook returns is
    // cancelled. An empty function removes the hook.
    using TestHook = std::function<void(QFileDialog& dialog)>;
    static void SetTestHook(TestHook hook);
};

} // namespace qlx
