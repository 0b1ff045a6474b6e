/*
 * Puts a split push button in place of a template button, with the commands of a resource menu
 * behind it. Attach reparents this button into the original's place, copies its geometry and
 * properties, deletes the original and records the target widget, menu and default command. A
 * press on the body posts the default command, while the drop zone, Down or bodyOpensMenu_ open a
 * menu of the commands SplitButtonLayout leaves, enabled through the isEnabled_ callback. Chosen
 * commands are posted to the target as CommandEvents, so they run from the event loop. paintEvent
 * draws the style's bevel, then the separator, arrow, focus frame and caption at
 * SplitButtonLayout's coordinates.
 */
#include "mainwin/CPopupButton.h"

#include "common/CommandEvent.h"
#include "common/ResourceLibrary.h"
#include "mainwin/SplitButtonLayout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>
#include <vector>

namespace qlx {

namespace {

// Keeps the menu's order, which DefaultCommand and DroppedCommands receive.
std::vector<int> Commands(const std::vector<ResourceLibrary::MenuItem>& items) {
    std::vector<int> commands;
    for (const auto& item : items) {
        commands.push_back(item.command);
    }
    return commands;
}

QRect ToQRect(const SplitButtonLayout::Rect& r) {
    // Our rectangles exclude right and bottom, Qt's include them: {0, 0, 80, 24} becomes
    // (0,0)-(79,23), still 80 by 24.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Qt lines include their end point; ours do not.
void DrawLine(QPainter& painter, const SplitButtonLayout::Line& line) {
    // Only an end that lies past its start is pulled in; e.g. x from 10 to 20 draws to 19, while a
    // single point stays as it is.
    const int x2 = line.x2 > line.x1 ? line.x2 - 1 : line.x2;
    const int y2 = line.y2 > line.y1 ? line.y2 - 1 : line.y2;
    painter.drawLine(line.x1, line.y1, x2, y2);
}

} // namespace

CPopupButton::CPopupButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
    // Without autoDefault the button does not become the dialog's default when focused, so Enter
    // elsewhere does not press it.
    setAutoDefault(false);
}

bool CPopupButton::Attach(int controlId, QWidget& parent, int menuId, int defaultCommand) {
    const ResourceLibrary& resources = ResourceLibrary::Instance();
    const auto items = resources.Menu(menuId);
    QPushButton* original = Control<QPushButton>(parent, controlId);
    // Refuses a missing original, itself, or an empty menu, and in that case changes nothing.
    if (original == nullptr || original == this || items.empty()) {
        return false;
    }

    QWidget* container = original->parentWidget();
    setParent(container);
    setObjectName(original->objectName());
    setGeometry(original->geometry());
    setSizePolicy(original->sizePolicy());
    setMinimumSize(original->minimumSize());
    setMaximumSize(original->maximumSize());
    setToolTip(original->toolTip());
    setEnabled(original->isEnabled());
    if (container != nullptr && container->layout() != nullptr) {
        // The layout hands back the item that held the original; it is ours to free.
        delete container->layout()->replaceWidget(original, this, Qt::FindChildrenRecursively);
    }
    // Called while the original still exists, so this button takes its place in the tab chain.
    QWidget::setTabOrder(original, this);
    original->setObjectName(QString());
    delete original;
    // setParent leaves the widget hidden, so it must be shown again.
    show();

    target_ = &parent;
    menuId_ = menuId;
    // The caption is the text of the item whose command matches, cut to 256 characters; with no
    // match it stays empty.
    defaultCommand_ = SplitButtonLayout::DefaultCommand(defaultCommand, Commands(items));
    for (const auto& item : items) {
        if (item.command == defaultCommand_) {
            setText(item.text.left(256));
            break;
        }
    }
    return true;
}

void CPopupButton::SetCommandEnabled(std::function<bool(int)> isEnabled) {
    isEnabled_ = std::move(isEnabled);
}

void CPopupButton::PostCommand(int command) {
    // Command 0 or no target posts nothing; the posted event passes to Qt's queue.
    if (target_ != nullptr && command != 0) {
        QCoreApplication::postEvent(target_, new CommandEvent(command));
    }
}

void CPopupButton::DropMenu() {
    // The menu is read again at each drop; only the commands that DroppedCommands returns appear,
    // in menu order.
    const auto items = ResourceLibrary::Instance().Menu(menuId_);
    const auto dropped = SplitButtonLayout::DroppedCommands(Commands(items), defaultCommand_);
    QMenu menu(this);
    for (const auto& item : items) {
        if (std::find(dropped.begin(), dropped.end(), item.command) == dropped.end()) {
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setData(item.command);
        // Without a callback every item is enabled.
        action->setEnabled(!isEnabled_ || isEnabled_(item.command));
    }
    // Opens below the button's bottom-left corner; a dismissed menu returns null and posts
    // nothing.
    QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height())));
    if (chosen != nullptr) {
        PostCommand(chosen->data().toInt());
    }
}

void CPopupButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton &&
        (bodyOpensMenu_ ||
         SplitButtonLayout::InDropZone(event->position().toPoint().x(), width()))) {
        // The drop zone shows the menu only: no press look, no click afterwards.
        event->accept();
        DropMenu();
        return;
    }
    // The base class gives the press its look first; the default command is then posted on the
    // press, not on release.
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        PostCommand(defaultCommand_);
    }
}

void CPopupButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Return, Enter and Space act like a click on the body, while Down opens the menu.
    case Qt::Key_Space:
        event->accept();
        if (bodyOpensMenu_) {
            DropMenu();
        } else {
            PostCommand(defaultCommand_);
        }
        return;
    case Qt::Key_Down:
        event->accept();
        DropMenu();
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void CPopupButton::enterEvent(QEnterEvent* event) {
    // Repaints only when the hover state changes.
    if (!hovering_) {
        hovering_ = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void CPopupButton::leaveEvent(QEvent* event) {
    hovering_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void CPopupButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Text and icon are cleared so that the bevel draws the frame only; the caption is drawn later
    // in its own rectangle.
    option.text.clear();
    option.icon = QIcon();
    // The state is rebuilt from isDown and hovering_, so the style's own hover and checked states
    // do not apply.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_On);
    if (isDown()) {
        option.state |= QStyle::State_Sunken;
    } else {
        option.state |= QStyle::State_Raised;
        if (hovering_ && isEnabled()) {
            option.state |= QStyle::State_MouseOver;
        }
    }
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // With a platform style the picture does not move when pressed; the style shows that.
    const auto drawing = SplitButtonLayout::Layout({0, 0, width(), height()}, false);
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    DrawLine(painter, drawing.separator);
    // The arrow is black when enabled and in the palette's Mid colour when disabled.
    painter.setPen(QPen(isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Mid), 1));
    for (const auto& row : drawing.arrow) {
        DrawLine(painter, row);
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = ToQRect(drawing.focus);
        focus.backgroundColor = palette().color(QPalette::Button);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

    QRect captionRect = ToQRect(drawing.caption);
    // The caption is kept inside the style's contents rectangle so that it does not cross the
    // frame.
    captionRect &= style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // TextShowMnemonic underlines an ampersand accelerator instead of printing the ampersand.
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     caption);
}

} // namespace qlx
