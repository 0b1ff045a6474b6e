/*
 * Turns a dialog template in Qt Designer's XML into a DialogTemplate, refusing anything the fixed
 * class, property and attribute lists below do not name. Widgets and layouts go into flat vectors
 * and point at each other by index; each one is pushed before its children are read, so a parent's
 * index is known while they are read. Parsing is recursive descent: Children drives the
 * TemplateXmlReader token stream and hands each child element to a callback that must read up to
 * that element's end. Each value is also matched against the real Qt property's type. Fail keeps
 * only the first message, with its line number, and once the document ends Check verifies the
 * names that point at other parts of the template.
 */
#include "common/DialogTemplateReader.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/TemplateXmlReader.h"

namespace qlx {

namespace {

using LayoutClass = DialogTemplate::LayoutClass;
using LayoutKind = DialogTemplate::LayoutKind;
using Item = DialogTemplate::Item;
using Layout = DialogTemplate::Layout;
using Spacer = DialogTemplate::Spacer;
using Widget = DialogTemplate::Widget;
using WidgetClass = DialogTemplate::WidgetClass;
using Property = DialogTemplate::Property;

// Every instantiation has the same signature, so the class table can hold a plain function pointer
// per class.
template <class T> QWidget* Make(QWidget* parent) {
    return new T(parent); // owned by its parent
}

// The classes the templates use, each made with its parent as the only argument, as the form
// loader makes them.
const WidgetClass kWidgetClasses[] = {
    {"QWidget", &QWidget::staticMetaObject, &Make<QWidget>},
    {"QLabel", &QLabel::staticMetaObject, &Make<QLabel>},
    {"QPushButton", &QPushButton::staticMetaObject, &Make<QPushButton>},
    {"QToolButton", &QToolButton::staticMetaObject, &Make<QToolButton>},
    {"QRadioButton", &QRadioButton::staticMetaObject, &Make<QRadioButton>},
    {"QLineEdit", &QLineEdit::staticMetaObject, &Make<QLineEdit>},
    {"QComboBox", &QComboBox::staticMetaObject, &Make<QComboBox>},
    {"QGroupBox", &QGroupBox::staticMetaObject, &Make<QGroupBox>},
    {"QListWidget", &QListWidget::staticMetaObject, &Make<QListWidget>},
};

// Named apart from Make so the layout table's entries return QLayout* rather than QWidget*.
template <class T> QLayout* MakeLayout(QWidget* parent) {
    return new T(parent); // owned by its widget, or by the layout it is added to
}

// Lookup is by exact class name, and a name missing here is refused. The kind selects ParseItem's
// placement rules and, for Grid, ParseLayout's spacing rules.
const LayoutClass kLayoutClasses[] = {
    {"QVBoxLayout", LayoutKind::Box, &QVBoxLayout::staticMetaObject, &MakeLayout<QVBoxLayout>},
    {"QHBoxLayout", LayoutKind::Box, &QHBoxLayout::staticMetaObject, &MakeLayout<QHBoxLayout>},
    {"QGridLayout", LayoutKind::Grid, &QGridLayout::staticMetaObject, &MakeLayout<QGridLayout>},
    {"QFormLayout", LayoutKind::Form, &QFormLayout::staticMetaObject, &MakeLayout<QFormLayout>},
};

// The properties the templates set; each is also checked against the class's own property of
// that name and type.
const std::initializer_list<const char*> kWidgetProperties = {"text",        "title",
                                                              "toolTip",     "windowTitle",
                                                              "styleSheet",  "geometry",
                                                              "minimumSize", "maximumSize",
                                                              "alignment",   "autoDefault",
                                                              "default",     "autoRaise",
                                                              "wordWrap",    "textInteractionFlags",
                                                              "checked"};
// The dialog keeps only its title and size limits and size from the template.
const std::initializer_list<const char*> kDialogProperties = {"windowTitle", "geometry",
                                                              "minimumSize", "maximumSize"};
// For a grid, horizontalSpacing is read without a meta-property (see ParseLayout); for the other
// layouts it goes through ToVariant like the rest.
const std::initializer_list<const char*> kLayoutProperties = {"spacing", "horizontalSpacing",
                                                              "labelAlignment"};

// The list's own spelling of the name (a string that lives as long as the program), or null.
const char* Known(std::initializer_list<const char*> names, QByteArrayView name) {
    // Returns the literal from the list rather than the view, so a stored Property name outlives
    // the XML buffer. For example, a view "text" into the XML yields the program's own "text".
    for (const char* known : names) {
        if (name == QByteArrayView(known)) {
            return known;
        }
    }
    return nullptr;
}

// Membership only, for callers that do not keep the name.
bool Contains(std::initializer_list<const char*> names, QByteArrayView name) {
    return Known(names, name) != nullptr;
}

// A name read from the template against a literal, compared in line.
template <size_t N> bool Eq(QByteArrayView name, const char (&literal)[N]) {
    // N counts the literal's terminator, so N - 1 bytes are compared. For "ui", N is 3 and 2 bytes
    // are compared. The size test comes first, so memcmp never reads past the view.
    return name.size() == qsizetype(N - 1) && std::memcmp(name.data(), literal, N - 1) == 0;
}

// Compares two nul-terminated names, such as a stored property name with one from
// kLayoutProperties.
bool Is(const char* name, const char* other) {
    return qstrcmp(name, other) == 0;
}

// For names taken from the XML into messages.
QString Latin1(QByteArrayView text) {
    return QString::fromLatin1(text);
}

} // namespace

// A fresh reader per call keeps no state between templates. On failure, result may hold the
// widgets and layouts pushed before the fault. error is written only on failure.
bool DialogTemplateReader::Read(const QByteArray& xml, DialogTemplate& result, QString& error) {
    DialogTemplateReader reader(xml);
    if (!reader.Parse(result)) {
        error = reader.error_;
        return false;
    }
    return true;
}

// Always returns false, so callers can write `return Fail(...)` or `ok || Fail(...)`. Only the
// first message is kept: an inner failure is the most precise, and outer code that fails after it
// would otherwise overwrite it.
bool DialogTemplateReader::Fail(const QString& why) {
    if (error_.isEmpty()) {
        error_ = QStringLiteral("line %1: %2").arg(reader_.LineNumber()).arg(why);
    }
    return false;
}

// For an element or child that the current context does not accept.
bool DialogTemplateReader::Unexpected(QByteArrayView element) {
    return Fail(QStringLiteral("unsupported element <%1>")
                    .arg(QString::fromLatin1(element.data(), element.size())));
}

// The reader may report no message, for instance when the document ends inside an element, so a
// generic one stands in.
bool DialogTemplateReader::XmlError() {
    return Fail(reader_.Error().isEmpty() ? QStringLiteral("unexpected XML") : reader_.Error());
}

// The decoded value. An absent attribute gives an empty string, so callers that must tell absent
// from empty use HasAttribute.
QString DialogTemplateReader::AttributeValue(const char* name) const {
    const TemplateXmlReader::Attribute* attribute = reader_.FindAttribute(name);
    return attribute != nullptr ? attribute->Value() : QString();
}

// An attribute's bytes when it is there and plain (names and numbers are), else nothing.
QByteArrayView DialogTemplateReader::PlainAttribute(const char* name) const {
    // The bytes point into the XML the reader holds. A value that is not plain gives an empty
    // view, which then matches no name and fails the lookups that use it.
    const TemplateXmlReader::Attribute* attribute = reader_.FindAttribute(name);
    return attribute != nullptr && attribute->plain ? attribute->raw : QByteArrayView();
}

// Presence only; the value may still be empty.
bool DialogTemplateReader::HasAttribute(const char* name) const {
    return reader_.FindAttribute(name) != nullptr;
}

// Any attribute not in `allowed` fails, and an empty list means the element takes none. This runs
// before the element's children are read, while the reader still stands on its start tag.
bool DialogTemplateReader::OnlyAttributes(std::initializer_list<const char*> allowed) {
    for (const TemplateXmlReader::Attribute& attribute : reader_.Attributes()) {
        if (!Contains(allowed, attribute.name)) {
            return Fail(
                QStringLiteral("unsupported attribute %1 of <%2>")
                    .arg(QString::fromLatin1(attribute.name.data(), attribute.name.size()),
                         QString::fromLatin1(reader_.Name().data(), reader_.Name().size())));
        }
    }
    return true;
}

// Calls child(name) at each child element of the element just started; child reads up to
// that element's end. Text between the children is refused, comments are skipped.
template <class F> bool DialogTemplateReader::Children(F&& child) {
    // Loops until the end tag of the element whose start was just read. Nested elements stay
    // balanced only because each callback consumes its own element through to its end.
    for (;;) {
        switch (reader_.ReadNext()) {
        case TemplateXmlReader::Token::StartElement:
            if (!child(reader_.Name())) {
                return false;
            }
            break;
        case TemplateXmlReader::Token::EndElement:
            // This end tag is the parent's own, since the children's end tags are consumed inside
            // the callbacks.
            return true;
        case TemplateXmlReader::Token::Characters:
            if (!reader_.IsWhitespace()) {
                return Fail(QStringLiteral("unexpected text"));
            }
            break;
        case TemplateXmlReader::Token::Comment:
            break;
        // The document ended, or the XML broke, before the parent's end tag.
        case TemplateXmlReader::Token::EndDocument:
        case TemplateXmlReader::Token::Invalid:
            return XmlError();
        }
    }
}

// Reads the text up to the element's end tag; a read failure becomes a message through XmlError.
bool DialogTemplateReader::ElementText(QString& text) {
    return reader_.ReadElementText(text) || XmlError();
}

// The form loader keeps the text of a <string> without its pieces that are all white space.
bool DialogTemplateReader::StringText(QString& text) {
    // Cleared first, so an all-blank <string>   </string> gives an empty text. Any element inside
    // a <string> is refused.
    text.clear();
    for (;;) {
        switch (reader_.ReadNext()) {
        case TemplateXmlReader::Token::Characters:
            if (!reader_.IsWhitespace()) {
                text += reader_.Text();
            }
            break;
        case TemplateXmlReader::Token::EndElement:
            return true;
        case TemplateXmlReader::Token::Comment:
            break;
        case TemplateXmlReader::Token::StartElement:
            return Unexpected(reader_.Name());
        case TemplateXmlReader::Token::EndDocument:
        case TemplateXmlReader::Token::Invalid:
            return XmlError();
        }
    }
}

// Base-10 parse of the whole text, so "12x" or "" fails with a message naming the text.
bool DialogTemplateReader::Int(QStringView text, int& number) {
    bool ok = false;
    number = text.toInt(&ok);
    return ok || Fail(QStringLiteral("not a number: \"%1\"").arg(text));
}

// For elements whose whole text is one integer, such as <number> or a <rect>'s <width>.
bool DialogTemplateReader::Number(int& number) {
    QString text;
    return ElementText(text) && Int(text, number);
}

// <property name="..."> or <attribute name="...">, holding one value.
bool DialogTemplateReader::ParseValue(Value& value, QByteArrayView& name) {
    // stdset is accepted and ignored. `name` is a view into the XML, so it stays valid only while
    // the reader's buffer lives.
    if (!OnlyAttributes({"name", "stdset"})) {
        return false;
    }
    name = PlainAttribute("name");
    if (name.isEmpty()) {
        return Fail(QStringLiteral("a property without a name"));
    }
    // Counts the value elements: a second one fails at once, and none fails after the loop.
    int values = 0;
    const bool read = Children([&](QByteArrayView element) {
        if (++values > 1) {
            return Fail(QStringLiteral("property %1 has more than one value").arg(Latin1(name)));
        }
        if (Eq(element, "string")) {
            value.kind = Value::String;
            // notr, comment and extracomment are accepted and then ignored; only the text is kept.
            return OnlyAttributes({"notr", "comment", "extracomment"}) && StringText(value.text);
        }
        if (Eq(element, "cstring") || Eq(element, "enum") || Eq(element, "set")) {
            // These three keep their raw text. ToVariant or EnumValue resolves it later against
            // the target's enumerator; a cstring is only ever accepted as a buddy.
            value.kind = Eq(element, "cstring") ? Value::Cstring
                         : Eq(element, "enum")  ? Value::Enum
                                                : Value::Set;
            return OnlyAttributes({}) && ElementText(value.text);
        }
        if (Eq(element, "bool")) {
            value.kind = Value::Bool;
            if (!OnlyAttributes({}) || !ElementText(value.text)) {
                return false;
            }
            // Only the lowercase literals pass, so "True" or "1" is refused. number becomes 1 or
            // 0.
            if (value.text != QLatin1String("true") && value.text != QLatin1String("false")) {
                return Fail(QStringLiteral("not a bool: \"%1\"").arg(value.text));
            }
            value.number = value.text == QLatin1String("true") ? 1 : 0;
            return true;
        }
        if (Eq(element, "number")) {
            value.kind = Value::Number;
            return OnlyAttributes({}) && Number(value.number);
        }
        if (Eq(element, "rect") || Eq(element, "size")) {
            const bool rect = Eq(element, "rect");
            value.kind = rect ? Value::Rect : Value::Size;
            // A rect reads all four fields; a size starts at index 2 and reads only width and
            // height. For <size><width>300</width><height>200</height></size>, fields are
            // {0,0,300,200}, giving size 300x200 and rect (0,0,300,200).
            int fields[4] = {0, 0, 0, 0};
            bool seen[4] = {false, false, false, false};
            const char* const names[4] = {"x", "y", "width", "height"};
            const int first = rect ? 0 : 2;
            const bool done = OnlyAttributes({}) && Children([&](QByteArrayView field) {
                                  for (int i = first; i < 4; ++i) {
                                      // A repeated field, or one outside the kind's range (such as
                                      // <x> in a <size>), matches nothing and is refused as
                                      // unexpected.
                                      if (field == QByteArrayView(names[i]) && !seen[i]) {
                                          seen[i] = true;
                                          return Number(fields[i]);
                                      }
                                  }
                                  return Unexpected(field);
                              });
            if (!done) {
                return false;
            }
            // Every field in the kind's range must have been seen; a missing one is named in the
            // message.
            for (int i = first; i < 4; ++i) {
                if (!seen[i]) {
                    return Fail(QStringLiteral("<%1> lacks <%2>")
                                    .arg(rect ? QStringLiteral("rect") : QStringLiteral("size"),
                                         QLatin1String(names[i])));
                }
            }
            // Both members are filled, so a consumer can read whichever its kind calls for.
            value.rect = QRect(fields[0], fields[1], fields[2], fields[3]);
            value.size = QSize(fields[2], fields[3]);
            return true;
        }
        return Fail(QStringLiteral("unsupported value <%1> of property %2")
                        .arg(QString::fromLatin1(element.data(), element.size()), Latin1(name)));
    });
    // `read` is false when a child failed. Otherwise exactly one value must have been seen, since
    // the second one already failed inside the loop.
    return read &&
           (values == 1 || Fail(QStringLiteral("property %1 has no value").arg(Latin1(name))));
}

// An enumeration key, bare or qualified by the enumeration's own scope.
bool DialogTemplateReader::EnumValue(const QMetaEnum& type, const Value& value, int& out) {
    // The last "::" splits off the scope, so "Qt::Vertical" checks scope "Qt" and looks up
    // "Vertical". A key qualified by the enumeration's name, such as "Qt::Orientation::Vertical",
    // has scope "Qt::Orientation" and is refused.
    QStringView key = value.text;
    const qsizetype colon = key.lastIndexOf(u"::");
    if (colon >= 0) {
        if (key.left(colon) != QLatin1String(type.scope())) {
            return Fail(QStringLiteral("not a %1 value: \"%2\"")
                            .arg(QLatin1String(type.name()), value.text));
        }
        key = key.mid(colon + 2);
    }
    bool ok = false;
    // The bare key is looked up; an unknown key leaves ok false and fails.
    out = type.keyToValue(key.toLatin1().constData(), &ok);
    return ok || Fail(QStringLiteral("not a %1 value: \"%2\"")
                          .arg(QLatin1String(type.name()), value.text));
}

// The value as the form loader passes it to QObject::setProperty, when it fits the property.
bool DialogTemplateReader::ToVariant(const QMetaObject& meta, const char* name, const Value& value,
                                     QVariant& out, int& index) {
    // `index` is handed back so that the caller stores it with the value.
    index = meta.indexOfProperty(name);
    if (index < 0) {
        return Fail(QStringLiteral("%1 has no property %2")
                        .arg(QLatin1String(meta.className()), Latin1(name)));
    }
    const QMetaProperty property = meta.property(index);
    // Type ids are compared exactly and nothing is converted. For example, a <number> for a
    // property that is not an int, or a <string> for a non-QString property, reaches the final
    // failure.
    const int type = property.metaType().id();
    switch (value.kind) {
    case Value::String:
        if (type == QMetaType::QString) {
            out = value.text;
            return true;
        }
        break;
    case Value::Bool:
        if (type == QMetaType::Bool) {
            // Kept as a real bool in the variant, from the 0 or 1 stored by ParseValue.
            out = value.number != 0;
            return true;
        }
        break;
    case Value::Number:
        if (type == QMetaType::Int) {
            out = value.number;
            return true;
        }
        break;
    case Value::Rect:
        if (type == QMetaType::QRect) {
            out = value.rect;
            return true;
        }
        break;
    case Value::Size:
        if (type == QMetaType::QSize) {
            out = value.size;
            return true;
        }
        break;
    case Value::Set:
        // A <set> fits only a flag property. Its "|"-joined keys go to the property's enumerator,
        // and the combined value is stored as an int.
        if (property.isFlagType()) {
            bool ok = false;
            const int flags =
                property.enumerator().keysToValue(value.text.toLatin1().constData(), &ok);
            if (!ok) {
                return Fail(QStringLiteral("not a value of %1: \"%2\"").arg(name, value.text));
            }
            out = flags;
            return true;
        }
        break;
    case Value::Enum:
        // A flag property must be given a <set>, so an <enum> here also requires a property that
        // is not a flag.
        if (property.isEnumType() && !property.isFlagType()) {
            int key = 0;
            if (!EnumValue(property.enumerator(), value, key)) {
                return false;
            }
            out = key;
            return true;
        }
        break;
    // A cstring never becomes a property value; the only place it is accepted is a label's buddy,
    // before ToVariant is called.
    case Value::Cstring:
        break;
    }
    // Reached by every mismatch between a value's kind and the property's type.
    return Fail(QStringLiteral("a value of the wrong type for %1").arg(Latin1(name)));
}

bool DialogTemplateReader::Parse(DialogTemplate& result) {
    // Set before anything is read; every Parse method and Check writes or reads through it.
    template_ = &result;
    for (;;) {
        const TemplateXmlReader::Token token = reader_.ReadNext();
        if (token == TemplateXmlReader::Token::StartElement) {
            // The first element must be <ui>; anything before it is only blank text or comments.
            if (!Eq(reader_.Name(), "ui")) {
                return Fail(QStringLiteral("not a dialog template"));
            }
            if (!OnlyAttributes({"version", "language"})) {
                return false;
            }
            // Absent attributes pass. A version must begin "4.", and a language must equal "c++"
            // ignoring case, so "C++" passes.
            if (HasAttribute("version") && !AttributeValue("version").startsWith(u"4.")) {
                return Fail(QStringLiteral("unsupported template version"));
            }
            if (HasAttribute("language") &&
                AttributeValue("language").compare(u"c++", Qt::CaseInsensitive) != 0) {
                return Fail(QStringLiteral("unsupported template language"));
            }
            // Exactly one top widget: a second <widget> under <ui> is refused, and none fails
            // after the loop.
            bool dialog = false;
            const bool read = Children([&](QByteArrayView element) {
                // The class name is read to reach its end tag and then dropped.
                if (Eq(element, "class")) {
                    QString name;
                    return OnlyAttributes({}) && ElementText(name);
                }
                if (Eq(element, "widget")) {
                    int index = 0;
                    if (dialog) {
                        return Unexpected(element);
                    }
                    dialog = true;
                    // The dialog's index is not needed: it is the first widget pushed and sits at
                    // index 0 when result starts empty.
                    return ParseWidget(true, index);
                }
                if (Eq(element, "tabstops")) {
                    return OnlyAttributes({}) && Children([&](QByteArrayView stop) {
                               if (!Eq(stop, "tabstop")) {
                                   return Unexpected(stop);
                               }
                               QString name;
                               if (!OnlyAttributes({}) || !ElementText(name)) {
                                   return false;
                               }
                               result.tabStops.push_back(name);
                               return true;
                           });
                }
                if (Eq(element, "resources") || Eq(element, "connections")) {
                    // Only empty ones: the templates load no resource files and connect nothing.
                    return OnlyAttributes({}) &&
                           Children([&](QByteArrayView inner) { return Unexpected(inner); });
                }
                if (Eq(element, "buttongroups")) {
                    // Only the names are kept. Each group must be named and empty, and the widgets
                    // join groups through their own buttonGroup attribute.
                    return OnlyAttributes({}) && Children([&](QByteArrayView group) {
                               if (!Eq(group, "buttongroup")) {
                                   return Unexpected(group);
                               }
                               if (!OnlyAttributes({"name"})) {
                                   return false;
                               }
                               // Decoded value, unlike the class attributes, which are read raw.
                               const QString name = AttributeValue("name");
                               if (name.isEmpty()) {
                                   return Fail(QStringLiteral("a button group without a name"));
                               }
                               result.buttonGroups.push_back(name);
                               // Button groups keep their defaults: no properties.
                               return Children(
                                   [&](QByteArrayView inner) { return Unexpected(inner); });
                           });
                }
                return Unexpected(element);
            });
            if (!read) {
                return false;
            }
            if (!dialog) {
                return Fail(QStringLiteral("a template without a dialog"));
            }
            // After </ui>, only blank text and comments may come before the document's end. Check
            // runs only when the whole document has been read.
            for (;;) {
                switch (reader_.ReadNext()) {
                case TemplateXmlReader::Token::EndDocument:
                    return Check();
                case TemplateXmlReader::Token::Characters: // white space, as the reader checks
                case TemplateXmlReader::Token::Comment:
                    break;
                default:
                    return XmlError();
                }
            }
        }
        // The document ended, or broke, before <ui> began.
        if (token == TemplateXmlReader::Token::EndDocument ||
            token == TemplateXmlReader::Token::Invalid) {
            return XmlError();
        }
        // Before <ui>: white space and comments only, as the reader checks.
    }
}

bool DialogTemplateReader::ParseWidget(bool dialog, int& index) {
    if (!OnlyAttributes({"class", "name"})) {
        return false;
    }
    // Raw bytes, compared against the class names. For the dialog, meta stays QDialog's; for other
    // widgets, it is the matched class's.
    const QByteArrayView className = PlainAttribute("class");
    Widget widget;
    const QMetaObject* meta = &QDialog::staticMetaObject;
    if (dialog) {
        if (!Eq(className, "QDialog")) {
            return Fail(QStringLiteral("the template's top widget is a %1, not a QDialog")
                            .arg(AttributeValue("class")));
        }
    } else {
        // The loop does not stop at a match, but the table's names differ, so at most one entry
        // can match.
        for (const WidgetClass& type : kWidgetClasses) {
            if (className == QByteArrayView(type.name)) {
                widget.type = &type;
            }
        }
        if (widget.type == nullptr) {
            return Fail(
                QStringLiteral("unsupported widget class \"%1\"").arg(AttributeValue("class")));
        }
        meta = widget.type->meta;
    }
    widget.name = AttributeValue("name");
    // The dialog may be unnamed, but every other widget needs a name, since buddies and tab stops
    // refer to widgets by name.
    if (!dialog && widget.name.isEmpty()) {
        return Fail(QStringLiteral("a widget without a name"));
    }
    // The widget is pushed before its children are read. Recursive reads push more widgets and may
    // reallocate the vector, so the code reaches back through `self` each time instead of holding
    // a reference across them.
    index = int(template_->widgets.size());
    template_->widgets.push_back(std::move(widget));
    const int self = index;
    return Children([&](QByteArrayView element) {
        if (Eq(element, "property")) {
            Value value;
            QByteArrayView name;
            if (!ParseValue(value, name)) {
                return false;
            }
            Widget& target = template_->widgets[size_t(self)];
            // buddy is not in either property list. Only a label takes it, as a cstring; on the
            // dialog it falls through to the list check and is refused.
            if (Eq(name, "buddy") && !dialog) {
                if (!meta->inherits(&QLabel::staticMetaObject) || value.kind != Value::Cstring) {
                    return Fail(QStringLiteral("a buddy is a widget name given to a label"));
                }
                target.buddy = value.text;
                return true;
            }
            const char* known = Known(dialog ? kDialogProperties : kWidgetProperties, name);
            if (known == nullptr) {
                return Fail(QStringLiteral("unsupported property %1").arg(Latin1(name)));
            }
            QVariant variant;
            // This `index` shadows the parameter: it is the meta-property's index, not the
            // widget's.
            int index = -1;
            if (!ToVariant(*meta, known, value, variant, index)) {
                return false;
            }
            target.properties.push_back({known, index, std::move(variant)});
            return true;
        }
        if (Eq(element, "attribute")) {
            Value value;
            QByteArrayView name;
            if (!ParseValue(value, name)) {
                return false;
            }
            // Only a string buttonGroup on a button is accepted. The group's name is checked
            // against the declared groups later, in Check.
            if (!Eq(name, "buttonGroup") || value.kind != Value::String ||
                !meta->inherits(&QAbstractButton::staticMetaObject)) {
                return Fail(QStringLiteral("unsupported attribute %1").arg(Latin1(name)));
            }
            template_->widgets[size_t(self)].buttonGroup = value.text;
            return true;
        }
        if (Eq(element, "widget")) {
            int child = 0;
            if (!ParseWidget(false, child)) {
                return false;
            }
            template_->widgets[size_t(self)].children.push_back(child);
            return true;
        }
        if (Eq(element, "layout")) {
            // A non-negative index means a layout was already read for this widget.
            if (template_->widgets[size_t(self)].layout >= 0) {
                return Fail(QStringLiteral("a widget with two layouts"));
            }
            int layout = 0;
            if (!ParseLayout(layout)) {
                return false;
            }
            template_->widgets[size_t(self)].layout = layout;
            return true;
        }
        return Unexpected(element);
    });
}

bool DialogTemplateReader::ParseLayout(int& index) {
    if (!OnlyAttributes({"class", "name"})) {
        return false;
    }
    // Same exact-name lookup as for widgets; an empty or escaped class name matches nothing.
    const QByteArrayView className = PlainAttribute("class");
    Layout layout;
    for (const LayoutClass& type : kLayoutClasses) {
        if (className == QByteArrayView(type.name)) {
            layout.type = &type;
        }
    }
    if (layout.type == nullptr) {
        return Fail(QStringLiteral("unsupported layout class \"%1\"").arg(AttributeValue("class")));
    }
    layout.name = AttributeValue("name");
    // Refers into the static table, so it stays valid after `layout` is moved into the vector.
    const LayoutClass& type = *layout.type;
    index = int(template_->layouts.size());
    template_->layouts.push_back(std::move(layout));
    const int self = index;
    return Children([&](QByteArrayView element) {
        if (Eq(element, "property")) {
            Value value;
            QByteArrayView name;
            QVariant variant;
            // Stays -1 for a grid's horizontalSpacing, which is stored without a meta-property.
            int index = -1;
            if (!ParseValue(value, name)) {
                return false;
            }
            const char* known = Known(kLayoutProperties, name);
            if (known == nullptr) {
                return Fail(QStringLiteral("unsupported layout property %1").arg(Latin1(name)));
            }
            std::vector<Property>& properties = template_->layouts[size_t(self)].properties;
            const bool grid = type.kind == LayoutKind::Grid;
            // The value must be a plain <number>, kept as an int.
            if (grid && Eq(name, "horizontalSpacing")) {
                // Not a property of a grid: the loader calls its setter instead.
                if (value.kind != Value::Number) {
                    return Fail(
                        QStringLiteral("a value of the wrong type for %1").arg(Latin1(name)));
                }
                variant = value.number;
            } else if (!ToVariant(*type.meta, known, value, variant, index)) {
                return false;
            }
            // The loader drops a grid's horizontal spacing when it has a spacing too.
            for (const Property& property : properties) {
                // Fails only when a spacing property of a different name is already there. For a
                // grid, spacing then horizontalSpacing fails, but spacing given twice is not
                // caught here.
                if (grid && !Is(property.name, known) &&
                    (Is(property.name, "spacing") || Is(property.name, "horizontalSpacing")) &&
                    (Is(known, "spacing") || Is(known, "horizontalSpacing"))) {
                    return Fail(QStringLiteral("a grid with both spacings"));
                }
            }
            properties.push_back({known, index, std::move(variant)});
            return true;
        }
        if (Eq(element, "item")) {
            Item item;
            // The layout's kind decides which placement attributes the item needs.
            if (!ParseItem(type.kind, item)) {
                return false;
            }
            template_->layouts[size_t(self)].items.push_back(std::move(item));
            return true;
        }
        return Unexpected(element);
    });
}

bool DialogTemplateReader::ParseItem(LayoutKind kind, Item& item) {
    if (!OnlyAttributes({"row", "column", "rowspan", "colspan", "alignment"})) {
        return false;
    }
    struct Field {
        const char* name;
        int* value;
    };
    // Each pointer targets the item itself. An absent attribute leaves its field as the item
    // already has it.
    const Field fields[] = {{"row", &item.row},
                            {"column", &item.column},
                            {"rowspan", &item.rowSpan},
                            {"colspan", &item.columnSpan}};
    for (const Field& field : fields) {
        if (!HasAttribute(field.name)) {
            continue;
        }
        const QByteArrayView text = PlainAttribute(field.name);
        const char* end = text.data() + text.size();
        // Base 10 with no leading '+' or blanks. For example, "-1" parses but fails the sign test,
        // "3 " stops early, and an overflowing number reports an error.
        const auto [stop, fault] = std::from_chars(text.data(), end, *field.value);
        // An empty view also covers a value that is not plain, because PlainAttribute returns
        // nothing for it.
        if (text.isEmpty() || fault != std::errc() || stop != end || *field.value < 0) {
            return Fail(QStringLiteral("a bad %1 in a layout item").arg(QLatin1String(field.name)));
        }
    }
    if (HasAttribute("alignment")) {
        item.hasAlignment = true;
        // Only these seven flags are accepted, so a combined name such as Qt::AlignCenter is
        // refused.
        static const std::pair<const char*, Qt::AlignmentFlag> kAlignments[] = {
            {"Qt::AlignLeft", Qt::AlignLeft},       {"Qt::AlignRight", Qt::AlignRight},
            {"Qt::AlignHCenter", Qt::AlignHCenter}, {"Qt::AlignJustify", Qt::AlignJustify},
            {"Qt::AlignTop", Qt::AlignTop},         {"Qt::AlignBottom", Qt::AlignBottom},
            {"Qt::AlignVCenter", Qt::AlignVCenter}};
        QByteArrayView rest = PlainAttribute("alignment");
        // Splits on '|' and ORs each flag in. For example, "Qt::AlignLeft|Qt::AlignVCenter" adds
        // two flags, while "Qt::AlignLeft|" leaves an empty last piece, which is refused.
        for (bool more = true; more;) {
            const qsizetype bar = rest.indexOf('|');
            more = bar >= 0;
            const QByteArrayView flag = more ? rest.first(bar) : rest;
            rest = more ? rest.sliced(bar + 1) : QByteArrayView();
            bool known = false;
            for (const auto& [name, value] : kAlignments) {
                if (flag == QByteArrayView(name)) {
                    item.alignment |= value;
                    known = true;
                }
            }
            if (!known) {
                return Fail(QStringLiteral("not an alignment: \"%1\"").arg(Latin1(flag)));
            }
        }
    }
    // Where the item goes: box layouts take them in order, grids by cell, forms by row and side.
    const bool placed =
        item.row >= 0 || item.column >= 0 || item.rowSpan >= 0 || item.columnSpan >= 0;
    switch (kind) {
    case LayoutKind::Box:
        if (placed) {
            return Fail(QStringLiteral("a row or column in a box layout"));
        }
        break;
    case LayoutKind::Grid:
        // A grid item needs row and column; a span may be absent but not 0. For example, row=1
        // column=0 colspan=2 passes, and rowspan=0 fails.
        if (item.row < 0 || item.column < 0 || item.rowSpan == 0 || item.columnSpan == 0) {
            return Fail(QStringLiteral("a grid item needs its row and column"));
        }
        break;
    case LayoutKind::Form:
        // A form item needs a row and column 0 or 1, with no rowspan. colspan may be absent or 1,
        // or 2 only at column 0, where the item spans both sides. For example, column=1 colspan=2
        // fails.
        if (item.row < 0 || item.column < 0 || item.column > 1 || item.rowSpan >= 0 ||
            (item.columnSpan >= 0 && item.columnSpan != 1 &&
             (item.columnSpan != 2 || item.column != 0))) {
            return Fail(QStringLiteral("a form item needs its row and a column of 0 or 1"));
        }
        break;
    }
    int contents = 0;
    // An item holds exactly one widget, layout or spacer: a second fails at once, and none fails
    // after the loop.
    const bool read = Children([&](QByteArrayView element) {
        if (++contents > 1) {
            return Fail(QStringLiteral("a layout item holds one thing"));
        }
        if (Eq(element, "widget")) {
            // Each call writes the new widget's or layout's index into the item.
            return ParseWidget(false, item.widget);
        }
        if (Eq(element, "layout")) {
            return ParseLayout(item.layout);
        }
        if (Eq(element, "spacer")) {
            return ParseSpacer(item.spacer);
        }
        return Unexpected(element);
    });
    if (!read) {
        return false;
    }
    if (contents == 0) {
        return Fail(QStringLiteral("an empty layout item"));
    }
    // The form loader aligns widget items only.
    if (item.hasAlignment && item.widget < 0) {
        return Fail(QStringLiteral("an alignment on an item that is not a widget"));
    }
    return true;
}

bool DialogTemplateReader::ParseSpacer(Spacer& spacer) {
    // The spacer's name is accepted and dropped. Each property must have the kind its name calls
    // for, and properties not given keep the Spacer's defaults.
    if (!OnlyAttributes({"name"})) {
        return false;
    }
    return Children([&](QByteArrayView element) {
        if (!Eq(element, "property")) {
            return Unexpected(element);
        }
        Value value;
        QByteArrayView name;
        if (!ParseValue(value, name)) {
            return false;
        }
        if (Eq(name, "sizeHint") && value.kind == Value::Size) {
            spacer.size = value.size;
            return true;
        }
        int key = 0;
        if (Eq(name, "orientation") && value.kind == Value::Enum) {
            if (!EnumValue(QMetaEnum::fromType<Qt::Orientation>(), value, key)) {
                return false;
            }
            // Any key other than Qt::Vertical makes the spacer horizontal.
            spacer.vertical = key == Qt::Vertical;
            return true;
        }
        if (Eq(name, "sizeType") && value.kind == Value::Enum) {
            if (!EnumValue(QMetaEnum::fromType<QSizePolicy::Policy>(), value, key)) {
                return false;
            }
            spacer.type = QSizePolicy::Policy(key);
            return true;
        }
        return Fail(QStringLiteral("unsupported spacer property %1").arg(Latin1(name)));
    });
}

// Names that point at other parts of the template: each must be there.
bool DialogTemplateReader::Check() {
    // Starts at index 1, skipping the dialog, so a buddy or tab stop naming the dialog is refused.
    // Each reference is found by a linear search.
    const auto named = [this](const QString& name) {
        for (size_t i = 1; i < template_->widgets.size(); ++i) {
            if (template_->widgets[i].name == name) {
                return true;
            }
        }
        return false;
    };
    // The dialog is included, but it can hold neither a buddy nor a button group, because
    // ParseWidget refuses both on it.
    for (const Widget& widget : template_->widgets) {
        if (!widget.buddy.isEmpty() && !named(widget.buddy)) {
            return Fail(QStringLiteral("the buddy %1 of %2 is not in the template")
                            .arg(widget.buddy, widget.name));
        }
        if (!widget.buttonGroup.isEmpty() &&
            std::find(template_->buttonGroups.begin(), template_->buttonGroups.end(),
                      widget.buttonGroup) == template_->buttonGroups.end()) {
            return Fail(
                QStringLiteral("the button group %1 is not declared").arg(widget.buttonGroup));
        }
    }
    // Each name in the tab order must name a widget below the dialog.
    for (const QString& stop : template_->tabStops) {
        if (!named(stop)) {
            return Fail(QStringLiteral("the tab stop %1 is not in the template").arg(stop));
        }
    }
    return true;
}

} // namespace qlx
