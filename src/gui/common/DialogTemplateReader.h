#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QSize>
#include <QString>
#include <initializer_list>

#include "common/DialogTemplate.h"
#include "common/TemplateXmlReader.h"

class QMetaEnum;
struct QMetaObject;
class QVariant;

namespace qlx {

// Reads a dialog template (Qt Designer's XML) into a DialogTemplate and checks all of it
// against what the form loader would do with it: every class, property, value and name it
// points at must be one the builder supports and the template holds. Anything else refuses
// the whole template, with the reason and its line.
class DialogTemplateReader final {
public:
    static bool Read(const QByteArray& xml, DialogTemplate& result, QString& error);

private:
    // A property's value as written, before it meets the class it is set on.
    struct Value {
        enum Kind { String, Cstring, Bool, Number, Rect, Size, Enum, Set } kind = String;
        QString text;
        int number = 0;
        QRect rect;
        QSize size;
    };

    explicit DialogTemplateReader(const QByteArray& xml) : reader_(xml) {}

    bool Parse(DialogTemplate& result);
    bool Fail(const QString& why);
    bool Unexpected(QByteArrayView element);
    bool XmlError();
    QString AttributeValue(const char* name) const;
    QByteArrayView PlainAttribute(const char* name) const;
    bool HasAttribute(const char* name) const;
    bool OnlyAttributes(std::initializer_list<const char*> allowed);
    template <class F> bool Children(F&& child);
    bool ElementText(QString& text);
    bool StringText(QString& text);
    bool Int(QStringView text, int& number);
    bool Number(int& number);
    bool ParseValue(Value& value, QByteArrayView& name);
    bool ToVariant(const QMetaObject& meta, const char* name, const Value& value, QVariant& out,
                   int& index);
    bool EnumValue(const QMetaEnum& type, const Value& value, int& out);
    bool ParseWidget(bool dialog, int& index);
    bool ParseLayout(int& index);
    bool ParseItem(DialogTemplate::LayoutKind kind, DialogTemplate::Item& item);
    bool ParseSpacer(DialogTemplate::Spacer& spacer);
    bool Check();

    TemplateXmlReader reader_;
    DialogTemplate* template_ = nullptr;
    QString error_;
};

} // namespace qlx
