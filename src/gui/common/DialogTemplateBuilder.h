#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "common/DialogTemplate.h"

class QButtonGroup;
class QDialog;
class QLabel;
class QLayout;
class QWidget;

namespace qlx {

// Builds a dialog from its template (Qt Designer's XML) the way Qt's form loader builds it:
// the same widgets, layouts, spacers, margins, properties, button groups, buddies and tab
// order, without the loader's library, which brings two OpenGL libraries into every start
// and looks for Designer plugins. It knows what our templates use and nothing more
// (DialogTemplateReader refuses anything else), so that a template edit that needs
// something new fails at once instead of losing a setting unnoticed.
class DialogTemplateBuilder final {
public:
    // The template's widgets and layout become `dialog`'s, and its title, size limits and size
    // too (its object name does not). The whole template is read and checked first: when it
    // is refused, false is returned, `error` (when given) says why and `dialog` is untouched.
    static bool Build(const QByteArray& xml, QDialog& dialog, QString* error = nullptr);

private:
    DialogTemplateBuilder(const DialogTemplate& form, QDialog& dialog);
    ~DialogTemplateBuilder(); // defined where a button group is a complete type

    void Run();
    QWidget* MakeWidget(int index, QWidget& parent);
    QLayout* MakeLayout(int index, QLayout* parentLayout, QWidget& parentWidget);
    void AddItem(QLayout& layout, DialogTemplate::LayoutKind kind, const DialogTemplate::Item& item,
                 QWidget& parentWidget);

    const DialogTemplate& template_;
    QDialog& dialog_;
    // The form loader gives a plain QWidget's layout no margins: it takes such a widget for
    // the stand-in Designer puts around a layout. Like the loader, one flag, set by each widget
    // made and taken by the next layout.
    bool layoutWidget_ = false;
    std::vector<std::pair<QLabel*, QString>> buddies_;
    // Made when first used and handed to the dialog once it is built, as the loader does.
    std::map<QString, std::unique_ptr<QButtonGroup>> groups_;
};

} // namespace qlx
