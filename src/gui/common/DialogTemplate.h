#pragma once

#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QVariant>
#include <vector>

class QLayout;
class QWidget;
struct QMetaObject;

namespace qlx {

// A dialog template as DialogTemplateReader reads and checks it, in plain records that
// DialogTemplateBuilder turns into widgets. Widgets and layouts refer to each other by index.
struct DialogTemplate {
    struct WidgetClass {
        const char* name;
        const QMetaObject* meta;
        QWidget* (*make)(QWidget* parent);
    };

    enum class LayoutKind { Box, Grid, Form };

    struct LayoutClass {
        const char* name;
        LayoutKind kind;
        const QMetaObject* meta;
        QLayout* (*make)(QWidget* parent);
    };

    struct Property {
        const char* name = nullptr; // the reader's own spelling, which lives as long as the program
        // In the class's meta-object (a subclass keeps the indices); -1 for a grid's horizontal
        // spacing, which is no property of a grid and goes through its setter.
        int index = -1;
        QVariant value;
    };

    struct Widget {
        const WidgetClass* type = nullptr; // null for the dialog itself
        QString name;
        std::vector<Property> properties; // in the template's order
        QString buddy;
        QString buttonGroup;
        std::vector<int> children; // widgets placed freely, by index
        int layout = -1;
    };

    struct Spacer {
        QSize size{0, 0};
        QSizePolicy::Policy type = QSizePolicy::Expanding;
        bool vertical = false;
    };

    struct Item {
        int row = -1;
        int column = -1;
        int rowSpan = -1;
        int columnSpan = -1;
        bool hasAlignment = false;
        Qt::Alignment alignment;
        int widget = -1;
        int layout = -1;
        Spacer spacer; // when it holds neither a widget nor a layout
    };

    struct Layout {
        const LayoutClass* type = nullptr;
        QString name;
        std::vector<Property> properties;
        std::vector<Item> items;
    };

    std::vector<Widget> widgets; // [0] is the dialog
    std::vector<Layout> layouts;
    std::vector<QString> tabStops;
    std::vector<QString> buttonGroups;
};

} // namespace qlx
