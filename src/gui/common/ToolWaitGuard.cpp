/*
 * Keeps the application painting but deaf to input while a driver tool runs. The constructor puts
 * an event filter on the application object, so it sees events for every object, then sets the
 * wait cursor and disables the open windows. Pump processes only non-input events while the tool
 * runs. The destructor drains the held input through the still-installed filter, then undoes the
 * window, focus and cursor changes. Around wraps a publish function so that one guard lives for
 * the whole call.
 */
#include "common/ToolWaitGuard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace qlx {

namespace {

// Only these event types are swallowed; paint, timer and all other events pass on to their
// receivers.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

ToolWaitGuard::ToolWaitGuard() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    // With only a QCoreApplication there are no widgets or cursor, so cursorSet_ stays false and
    // disabled_ stays empty.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
        // The focus is recorded before the windows are disabled, since disabling a window takes
        // the focus from it.
        focus_ = QApplication::focusWidget();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Windows that are hidden or already disabled are left out, so the destructor
            // re-enables only the windows the guard itself disabled.
            if (window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                disabled_.emplace_back(window);
            }
        }
    }
}

ToolWaitGuard::~ToolWaitGuard() {
    if (QCoreApplication::instance() != nullptr) {
        // Input held back during the wait reaches the filter now and goes no further.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The filter must stay installed until the drain ends, or the queued clicks and keys would
        // be delivered.
        QCoreApplication::instance()->removeEventFilter(this);
    }
    for (const QPointer<QWidget>& window : disabled_) {
        // A QPointer is null when its window was deleted during the wait, so that window is
        // skipped.
        if (window != nullptr) {
            window->setEnabled(true);
        }
    }
    // The focus is restored only after the windows are enabled again, because a disabled widget
    // cannot take it.
    if (focus_ != nullptr && focus_->isEnabled()) {
        focus_->setFocus();
    }
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
    }
}

void ToolWaitGuard::Pump() {
    // User input stays queued here, to be dropped by the filter during the destructor's drain.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ToolWaitGuard::eventFilter(QObject* watched, QEvent* event) {
    if (IsUserInput(event->type())) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

PublishFunction ToolWaitGuard::Around(PublishFunction inner) {
    if (!inner) {
        inner = PublishDefinitions;
    }
    return [inner](const PublishEnvironment& environment, PublishVariant variant,
                   const SourceWriter& writer, const std::string& destination) {
        ToolWaitGuard guard;
        PublishEnvironment waiting = environment;
        // The caller's callback is captured from the original environment, so the new callback
        // never calls itself.
        waiting.whileWaiting = [also = environment.whileWaiting] {
            ToolWaitGuard::Pump();
            if (also) {
                also();
            }
        };
        return inner(waiting, variant, writer, destination);
    };
}

} // namespace qlx
