/*
 * Builds the about box from its dialog template, filling the version and year labels by formatting
 * the resource strings with the class constants and setting the program icon at 32 by 32. On the
 * first show that is not spontaneous, it moves to its parent's top-left corner, once.
 */
#include "mainwin/CAboutDlg.h"

#include "app/FormatMessage.h"
#include "app/ResourceIds.h"
#include "common/ResourceLibrary.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace qlx {

namespace {
constexpr int kStringVersion = resource::string::kVersion;
constexpr int kStringYear = resource::string::kCopyright;
constexpr int kControlVersion = resource::about_controls::kVersion;
constexpr int kControlYear = resource::about_controls::kYear;
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const ResourceLibrary& resources = ResourceLibrary::Instance();
    resources.LoadDialogTemplate(resource::about_controls::kTemplate, *this);
    // A label missing from the template is skipped, and the dialog still opens.
    if (auto* version = Control<QLabel>(*this, kControlVersion)) {
        version->setText(
            QString::fromStdString(FormatMessage(resources.String(kStringVersion), {kVersion})));
    }
    if (auto* year = Control<QLabel>(*this, kControlYear)) {
        year->setText(
            QString::fromStdString(FormatMessage(resources.String(kStringYear), {kYear})));
    }
    // The icon label is found by object name, not by control number.
    if (auto* icon = findChild<QLabel*>(QStringLiteral("icon"))) {
        icon->setPixmap(resources.Icon(resource::icon::kProgram).pixmap(32, 32));
    }
}

void CAboutDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; placed_ keeps later shows from moving
    // the box again.
    if (!placed_ && !event->spontaneous() && parentWidget() != nullptr) {
        placed_ = true;
        // mapToGlobal of (0, 0) is the parent's client origin in screen coordinates.
        move(parentWidget()->mapToGlobal(QPoint(0, 0)));
    }
}

} // namespace qlx
