/*
 * Queues each message on a zero-delay timer so that its box opens from the event loop later, and
 * answers false.
 */
#include "mainwin/AfterPublishMessages.h"

#include "common/MessageBoxService.h"

#include <QTimer>

namespace qlx {

bool AfterPublishMessages::Show(MessageIcon icon, const std::string& text) {
    QTimer::singleShot(0, [icon, text] { MessageBoxService().Show(icon, text); });
    return false;
}

} // namespace qlx
