#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace qlx {

// Reads the XML of a dialog template token by token, with a fraction of the work of Qt's general
// XML reader, which cost the start-up two million instructions for the main window's template
// alone. It takes what Designer writes: UTF-8, an XML declaration, elements with quoted
// attributes, text with the predefined and numeric character references, comments. Anything
// else (a document type, CDATA, other entities, another encoding, markup that is not well
// formed) ends the reading with an error. Text and attribute values come out as the XML rules
// make them: line ends as "\n", white space in attribute values as spaces.
class TemplateXmlReader final {
public:
    enum class Token { StartElement, EndElement, Characters, Comment, EndDocument, Invalid };

    struct Attribute {
        QByteArrayView name;
        QByteArrayView raw; // as written between the quotes
        bool plain = true;  // ASCII without references or white space other than spaces
        QString decoded;    // the value, when it is not plain

        QString Value() const { return plain ? QString::fromLatin1(raw) : decoded; }
    };

    explicit TemplateXmlReader(const QByteArray& xml);

    Token ReadNext();
    Token CurrentToken() const { return token_; }
    bool AtEnd() const { return token_ == Token::EndDocument || token_ == Token::Invalid; }

    // The element's name at StartElement and EndElement; its attributes at StartElement.
    QByteArrayView Name() const { return name_; }
    const std::vector<Attribute>& Attributes() const { return attributes_; }
    const Attribute* FindAttribute(QByteArrayView name) const;
    // At Characters: the text (made when first asked for: most are the white space between
    // elements), and whether it is all white space as written.
    const QString& Text();
    bool IsWhitespace() const { return whitespace_; }

    // At StartElement: the element's text up to its end, which is then the current token;
    // false (an error) when it holds an element.
    bool ReadElementText(QString& text);

    const QString& Error() const { return error_; }
    int LineNumber() const; // of the place reached

private:
    Token Fail(const QString& why);
    bool ReadName(QByteArrayView& name);
    bool AppendText(qsizetype begin, qsizetype end, bool attribute, QString& out);
    void SkipSpace();
    Token ReadTag();

    const QByteArray xml_; // const: indexing it must not detach it
    qsizetype pos_ = 0;
    Token token_ = Token::Characters;
    QByteArrayView name_;
    std::vector<Attribute> attributes_;
    QString text_;
    qsizetype textBegin_ = 0; // the raw text of the current Characters, while not yet made
    qsizetype textEnd_ = -1;
    bool whitespace_ = false;
    QString error_;
    std::vector<QByteArrayView> open_; // the elements not yet ended
    bool pendingEnd_ = false;          // an empty element's end comes next
    bool rootSeen_ = false;
};

} // namespace qlx
