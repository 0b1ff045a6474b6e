#pragma once

#include <QByteArray>
#include <QString>

class QDialog;

namespace qlx {

// Builds a dialog from its template (Qt Designer's XML) the way Qt's form loader builds it:
// the same widgets, layouts, spacers, margins, properties, button groups, buddies and tab
// order, without the loader's library, which brings two OpenGL libraries into every start
// and looks for Designer plugins. It knows what our templates use and nothing more: any other
// element, attribute, class, property or value is refused, so that a template edit that
// needs something new fails at once instead of losing a setting unnoticed.
class DialogTemplateBuilder final {
public:
    // The template's widgets and layout become `dialog`'s, and its title, size limits and size
    // too (its object name does not). The whole template is read and checked first: when it
    // is refused, false is returned, `error` (when given) says why and `dialog` is untouched.
    static bool Build(const QByteArray& xml, QDialog& dialog, QString* error = nullptr);
};

} // namespace qlx
