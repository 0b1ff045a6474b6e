/*
 * Turns a DialogTemplate that DialogTemplateReader has read and checked into live widgets on an
 * existing QDialog. Build is the entry point: only after a successful read does it run a one-shot
 * builder, whose Run walks widgets and layouts by index through MakeWidget, MakeLayout and
 * AddItem, which call each other recursively. During the walk the builder collects button groups
 * by name and label buddies, and it attaches them only once every widget exists. The member
 * layoutWidget_ carries from a MakeWidget to the MakeLayout that follows it whether that widget is
 * a plain QWidget.
 */
#include "common/DialogTemplateBuilder.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMetaProperty>
#include <QSpacerItem>

#include "common/DialogTemplateReader.h"

namespace qlx {

namespace {

using Item = DialogTemplate::Item;
using Layout = DialogTemplate::Layout;
using LayoutKind = DialogTemplate::LayoutKind;
using Property = DialogTemplate::Property;
using Spacer = DialogTemplate::Spacer;
using Widget = DialogTemplate::Widget;

// Compares by content: property names are the reader's own strings, so comparing pointers with
// these literals would not match.
bool Is(const char* name, const char* other) {
    return qstrcmp(name, other) == 0;
}

// An item spanning two columns takes the whole row; otherwise column 0 is the label and any other
// column is the field, so column 1 with a span of 1 gives FieldRole.
QFormLayout::ItemRole FormRole(const Item& item) {
    if (item.columnSpan == 2) {
        return QFormLayout::SpanningRole;
    }
    return item.column == 0 ? QFormLayout::LabelRole : QFormLayout::FieldRole;
}

} // namespace

DialogTemplateBuilder::DialogTemplateBuilder(const DialogTemplate& form, QDialog& dialog)
    : template_(form), dialog_(dialog) {}

DialogTemplateBuilder::~DialogTemplateBuilder() = default;

bool DialogTemplateBuilder::Build(const QByteArray& xml, QDialog& dialog, QString* error) {
    DialogTemplate form;
    QString reason;
    // On a read failure the dialog is left untouched, and the reason is stored only when the
    // caller passed a place for it.
    if (!DialogTemplateReader::Read(xml, form, reason)) {
        if (error != nullptr) {
            *error = reason;
        }
        return false;
    }
    DialogTemplateBuilder(form, dialog).Run();
    return true;
}

// Builds a checked template in the order the form loader builds one: a widget, its properties,
// its freely placed children, then its layout with the items in order (each nested layout
// filled before it joins its parent), then the button groups, the tab order and the buddies.
void DialogTemplateBuilder::Run() {
    const Widget& dialog = template_.widgets[0];
    // The dialog takes the template's title and size limits, or the defaults when it has none.
    dialog_.setWindowTitle(QString());
    dialog_.setMinimumSize(0, 0);
    dialog_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Every property except geometry is written through the index the reader resolved in QDialog's
    // meta-object.
    for (const Property& property : dialog.properties) {
        if (Is(property.name, "geometry")) {
            dialog_.resize(property.value.toRect().size()); // a window keeps only the size
        } else {
            QDialog::staticMetaObject.property(property.index).write(&dialog_, property.value);
        }
    }
    for (const int child : dialog.children) {
        MakeWidget(child, dialog_);
    }
    if (dialog.layout >= 0) {
        delete dialog_.layout(); // a layout the dialog had before gives way to the template's
        MakeLayout(dialog.layout, nullptr, dialog_);
    }
    // groups_ held the groups during the walk; release hands each to the dialog, so destroying the
    // map does not delete them.
    for (auto& [name, group] : groups_) {
        group.release()->setParent(&dialog_); // owned by the dialog from now on
    }
    QWidget* previous = nullptr;
    // Tab stops are chained in pairs in the template's order: a, b, c puts a before b and b before
    // c.
    for (const QString& name : template_.tabStops) {
        QWidget* next = dialog_.findChild<QWidget*>(name);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    }
    // Buddies are resolved only now because a buddy may be declared after its label; when no
    // widget has that name, the label gets no buddy.
    for (const auto& [label, name] : buddies_) {
        const QList<QWidget*> found = dialog_.findChildren<QWidget*>(name);
        label->setBuddy(found.isEmpty() ? nullptr : found.first());
    }
}

QWidget* DialogTemplateBuilder::MakeWidget(int index, QWidget& parent) {
    const Widget& declared = template_.widgets[size_t(index)];
    // Marks a plain QWidget so that MakeLayout can strip its layout's margins; building the
    // children below can set the flag again.
    layoutWidget_ = declared.type->meta == &QWidget::staticMetaObject;
    QWidget* widget = declared.type->make(&parent);
    widget->setObjectName(declared.name);
    for (const Property& property : declared.properties) {
        declared.type->meta->property(property.index).write(widget, property.value);
    }
    if (!declared.buddy.isEmpty()) {
        // The name is kept until Run ends, when the buddy is looked up among all widgets.
        buddies_.emplace_back(qobject_cast<QLabel*>(widget), declared.buddy);
    }
    for (const int child : declared.children) {
        MakeWidget(child, *widget);
    }
    if (declared.layout >= 0) {
        MakeLayout(declared.layout, nullptr, *widget);
    }
    if (!declared.buttonGroup.isEmpty()) {
        // operator[] creates an empty slot the first time a name is used, so the first button of a
        // group makes the group and later buttons join it.
        std::unique_ptr<QButtonGroup>& group = groups_[declared.buttonGroup];
        if (group == nullptr) {
            group = std::make_unique<QButtonGroup>();
            group->setObjectName(declared.buttonGroup);
        }
        group->addButton(qobject_cast<QAbstractButton*>(widget));
    }
    return widget;
}

QLayout* DialogTemplateBuilder::MakeLayout(int index, QLayout* parentLayout,
                                           QWidget& parentWidget) {
    const Layout& declared = template_.layouts[size_t(index)];
    // Copied on entry, because building the widgets among this layout's items resets
    // layoutWidget_.
    const bool layoutWidget = layoutWidget_;
    // A widget's own layout is made on it; a nested one is made alone and joins its parent
    // layout once filled.
    QLayout* layout = declared.type->make(parentLayout == nullptr ? &parentWidget : nullptr);
    layout->setObjectName(declared.name);
    // The loader fixes the margins the style gives at this moment (none for a nested layout).
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    layout->setContentsMargins(left, top, right, bottom);
    for (const Property& property : declared.properties) {
        if (declared.type->kind == LayoutKind::Grid && Is(property.name, "horizontalSpacing")) {
            static_cast<QGridLayout*>(layout)->setHorizontalSpacing(property.value.toInt());
        } else {
            declared.type->meta->property(property.index).write(layout, property.value);
        }
    }
    for (const Item& item : declared.items) {
        AddItem(*layout, declared.type->kind, item, parentWidget);
    }
    // A layout on a plain QWidget container gets no margins; the flag is cleared so that a later
    // layout does not inherit it.
    if (layoutWidget) {
        layout->setContentsMargins(0, 0, 0, 0);
        layoutWidget_ = false;
    }
    return layout;
}

void DialogTemplateBuilder::AddItem(QLayout& layout, LayoutKind kind, const Item& item,
                                    QWidget& parentWidget) {
    // A span of 0 or less (an unset -1) becomes 1, so rowSpan -1 with columnSpan 3 gives 1 by 3.
    const int rowSpan = item.rowSpan > 0 ? item.rowSpan : 1;
    const int columnSpan = item.columnSpan > 0 ? item.columnSpan : 1;
    if (item.widget >= 0) {
        // The widget is created on the widget that owns the outermost layout, so widgets inside
        // nested layouts are all children of that same widget.
        QWidget* widget = MakeWidget(item.widget, parentWidget);
        switch (kind) {
        case LayoutKind::Box:
            // A box item gets stretch 0 and its alignment; its row and column are not used.
            static_cast<QBoxLayout&>(layout).addWidget(widget, 0, item.alignment);
            break;
        case LayoutKind::Grid:
            static_cast<QGridLayout&>(layout).addWidget(widget, item.row, item.column, rowSpan,
                                                        columnSpan, item.alignment);
            break;
        case LayoutKind::Form: {
            auto& form = static_cast<QFormLayout&>(layout);
            form.setWidget(item.row, FormRole(item), widget);
            if (item.hasAlignment) {
                // The alignment is set on the item that setWidget created, found again by the same
                // row and role.
                form.itemAt(item.row, FormRole(item))->setAlignment(item.alignment);
            }
            break;
        }
        }
    } else if (item.layout >= 0) {
        QLayout* child = MakeLayout(item.layout, &layout, parentWidget);
        switch (kind) {
        case LayoutKind::Box:
            static_cast<QBoxLayout&>(layout).addLayout(child);
            break;
        case LayoutKind::Grid:
            static_cast<QGridLayout&>(layout).addLayout(child, item.row, item.column, rowSpan,
                                                        columnSpan);
            break;
        case LayoutKind::Form:
            static_cast<QFormLayout&>(layout).setLayout(item.row, FormRole(item), child);
            break;
        }
    } else {
        const Spacer& spacer = item.spacer;
        // Owned by the layout it is added to.
        auto* space = new QSpacerItem(spacer.size.width(), spacer.size.height(),
                                      spacer.vertical ? QSizePolicy::Minimum : spacer.type,
                                      spacer.vertical ? spacer.type : QSizePolicy::Minimum);
        switch (kind) {
        case LayoutKind::Box:
            // A box layout appends the spacer after the items added so far, keeping the template's
            // order.
            layout.addItem(space);
            break;
        case LayoutKind::Grid:
            static_cast<QGridLayout&>(layout).addItem(space, item.row, item.column, rowSpan,
                                                      columnSpan);
            break;
        case LayoutKind::Form:
            static_cast<QFormLayout&>(layout).setItem(item.row, FormRole(item), space);
            break;
        }
    }
}

} // namespace qlx
