/*
 * Shows a message through one of three routes, checked in order: the hook, then the
 * QLX_MESSAGE_LOG file, then a Qt message box. The hook is a function-local static shared by every
 * instance; while it is set, nothing is shown and its answer is returned. Otherwise a set log
 * variable turns each message into one appended log line and the call returns false, so a logged
 * question counts as No. Show takes its caption from the string source chosen at construction, and
 * ShowWithCaption takes one from the caller.
 */
#include "common/MessageBoxService.h"

#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include "app/ApplicationCaption.h"
#include "app/MessageLogLine.h"
#include "common/ResourceLibrary.h"

namespace qlx {

namespace {

MessageBoxService::TestHook& Hook() {
    static MessageBoxService::TestHook hook;
    return hook;
}

// Appends one line to the log file named by QLX_MESSAGE_LOG; false when the variable is not
// set, so the box is shown.
bool LogInsteadOfShowing(MessageIcon icon, const std::string& caption, const std::string& text) {
    const QString logPath = qEnvironmentVariable("QLX_MESSAGE_LOG");
    if (logPath.isEmpty()) {
        return false;
    }
    QFile log(logPath);
    // A log file that cannot be opened still returns true: the message is dropped rather than
    // shown in a box.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        const std::string line = MessageLogLine(icon, caption, text);
        log.write(line.data(), qint64(line.size()));
    }
    return true;
}

} // namespace

MessageBoxService::MessageBoxService(QWidget* parent)
    : strings_(&ResourceLibrary::Instance()), parent_(parent) {}

MessageBoxService::MessageBoxService(const StringSource& strings, QWidget* parent)
    : strings_(&strings), parent_(parent) {}

void MessageBoxService::SetTestHook(TestHook hook) {
    Hook() = std::move(hook);
}

bool MessageBoxService::Show(MessageIcon icon, const std::string& text) {
    return ShowWithCaption(icon, ApplicationCaption(*strings_), text);
}

bool MessageBoxService::ShowWithCaption(MessageIcon icon, const std::string& caption,
                                        const std::string& text) {
    const QString qCaption = QString::fromStdString(caption);
    const QString qText = QString::fromStdString(text);
    if (const TestHook& hook = Hook()) {
        return hook(icon, qCaption, qText);
    }
    if (LogInsteadOfShowing(icon, caption, text)) {
        return false;
    }
    switch (icon) {
    case MessageIcon::Question:
        // Yes is the default button. Any answer other than Yes, including closing the box, gives
        // false.
        return QMessageBox::question(parent_, qCaption, qText, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    case MessageIcon::Information:
        QMessageBox::information(parent_, qCaption, qText);
        return true;
    case MessageIcon::Error:
        QMessageBox::critical(parent_, qCaption, qText);
        return true;
    }
    // Reached only for an icon value outside the three cases above.
    return false;
}

} // namespace qlx
