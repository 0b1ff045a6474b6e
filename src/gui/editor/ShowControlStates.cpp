/*
 * Carries the rules' view of a dialog's controls onto Qt widgets and carries edit-box carets both
 * ways. ShowControlStates looks up each control by number and applies its text, enabled and
 * visible state. ShowEditResult writes a rules-chosen text and caret back into one edit box.
 * SelectionOf reads a caret into the same TextSelection form.
 */
#include "editor/ShowControlStates.h"

#include "common/ResourceLibrary.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace qlx {

void ShowControlStates(QWidget& dialog, const std::map<int, ControlState>& states) {
    for (const auto& [id, state] : states) {
        QWidget* widget = Control<QWidget>(dialog, id);
        // A number with no widget in the dialog is skipped, so the map may name controls the
        // template lacks.
        if (widget == nullptr) {
            continue;
        }
        const QString text = QString::fromStdString(state.text);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->text() != text) {
                edit->setText(text);
            }
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A hidden label keeps its room, so that the dialog does not shift.
            QSizePolicy policy = label->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            label->setSizePolicy(policy);
            label->setText(text);
        }
        // Enabled and visible apply to every widget found, whatever its kind; only edit boxes and
        // labels take text.
        widget->setEnabled(state.enabled);
        // Before the dialog is shown this only marks the widget; it appears with the dialog.
        widget->setVisible(state.visible);
    }
}

void ShowEditResult(QLineEdit& edit, const std::string& text, TextSelection selection) {
    const QString shown = QString::fromStdString(text);
    if (edit.text() != shown) {
        edit.setText(shown);
    }
    const int length = int(shown.size());
    // Both ends are clamped to the text, e.g. text "abc" with {2, 9} becomes 2..3, selecting one
    // unit.
    const int start = std::clamp(selection.start, 0, length);
    const int end = std::clamp(selection.end, 0, length);
    // An empty range is a plain caret, placed at its clamped position.
    if (start == end) {
        edit.setCursorPosition(end);
    } else {
        edit.setSelection(start, end - start);
    }
}

TextSelection SelectionOf(const QLineEdit& edit) {
    if (edit.hasSelectedText()) {
        return TextSelection{edit.selectionStart(), edit.selectionEnd()};
    }
    // With nothing selected the caret becomes an empty range, which ShowEditResult turns back into
    // a caret.
    return TextSelection{edit.cursorPosition(), edit.cursorPosition()};
}

} // namespace qlx
