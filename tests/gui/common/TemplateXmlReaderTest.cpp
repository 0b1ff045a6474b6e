/*
 * Checks `TemplateXmlReader`, a pull reader for template XML, against Qt's `QXmlStreamReader` as
 * the reference. Both readers are flattened to the same lines: start tags with attributes, end
 * tags, text marked "w" when it is white space only, and comments. Well-formed inputs must give
 * identical lists. Inputs that templates never hold must end in an `Invalid` token with a reason.
 * A last test checks the line number reported for a fault.
 */
#include <QXmlStreamReader>
#include <QtTest>

#include "common/TemplateXmlReader.h"

using qlx::TemplateXmlReader;

namespace {

using Token = TemplateXmlReader::Token;

// The tokens as one line each: start tags with their attributes, end tags, text, comments.
QStringList Tokens(const QByteArray& xml, bool& ok) {
    // Reads until `EndDocument` or `Invalid`, the only two cases that set `ok` and return.
    TemplateXmlReader reader(xml);
    QStringList lines;
    for (;;) {
        switch (reader.ReadNext()) {
        case Token::StartElement: {
            // `Name` and attribute names come back as byte views, widened here as Latin-1;
            // attribute values come decoded through `Value`.
            QString line = "S " + QString::fromLatin1(reader.Name().data(), reader.Name().size());
            for (const TemplateXmlReader::Attribute& attribute : reader.Attributes()) {
                line += ' ' + QString::fromLatin1(attribute.name.data(), attribute.name.size()) +
                        "=[" + attribute.Value() + ']';
            }
            lines << line;
            break;
        }
        case Token::EndElement:
            lines << "E " + QString::fromLatin1(reader.Name().data(), reader.Name().size());
            break;
        case Token::Characters:
            lines
                << QStringLiteral("T%1 [%2]").arg(reader.IsWhitespace() ? "w" : "", reader.Text());
            break;
        case Token::Comment:
            lines << "M " + reader.Text();
            break;
        case Token::EndDocument:
            ok = true;
            return lines;
        case Token::Invalid:
            ok = false;
            // "error: " is 7 characters, so a reason of any length makes the line longer than 7.
            lines << "error: " + reader.Error();
            return lines;
        }
    }
}

// The same from Qt's XML reader, the reference for what a well formed template means.
QStringList QtTokens(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    QStringList lines;
    while (!reader.atEnd()) {
        // The declaration, document type and other token kinds fall to the default case and are
        // dropped, so they never appear in either list.
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QString line = "S " + reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                // The qualified name is used, since the template reader keeps prefixes as part of
                // the name.
                line += ' ' + attribute.qualifiedName().toString() + "=[" +
                        attribute.value().toString() + ']';
            }
            lines << line;
            break;
        }
        case QXmlStreamReader::EndElement:
            lines << "E " + reader.name().toString();
            break;
        case QXmlStreamReader::Characters:
            lines << QStringLiteral("T%1 [%2]")
                         .arg(reader.isWhitespace() ? "w" : "", reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            lines << "M " + reader.text().toString();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        // Qt's error gives only this word; the template reader, by contrast, returns `ok` false,
        // which fails the test before the lists are compared.
        lines << "error";
    }
    return lines;
}

} // namespace

class TemplateXmlReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows cover named, decimal and hex references; carriage returns becoming line feeds; tabs
    // and line ends in attributes becoming spaces; a comment splitting text into two tokens; and a
    // leading byte order mark being skipped.
    void readsWhatQtsReaderReads_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("declaration and nesting")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
                          " <widget class=\"QDialog\" name=\"d\">\n  <x/>\n </widget>\n</ui>\n");
        QTest::newRow("references")
            << QByteArray("<s a=\"&lt;&amp;&gt;\">&amp;Name: &quot;x&quot; &apos;y&apos; "
                          "&#65;&#x42;&#x20AC;</s>");
        QTest::newRow("line ends") << QByteArray("<s>a\r\nb\rc\n</s>");
        QTest::newRow("white space in attributes")
            << QByteArray("<s a=\"x\ty\nz\r\nw\" b='single \"quoted\"' c = \"spaced\"/>");
        QTest::newRow("comments split text") << QByteArray("<s>a <!-- note --> b</s>");
        QTest::newRow("white space only") << QByteArray("<s>  \n\t </s>");
        QTest::newRow("UTF-8 text") << QByteArray("<s>Zoll (\xE2\x80\xB3) \xC3\xA4</s>");
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<s>x</s>");
        QTest::newRow("empty text and elements") << QByteArray("<s><t></t><u/></s>");
    }

    void readsWhatQtsReaderReads() {
        QFETCH(QByteArray, xml);
        bool ok = false;
        const QStringList tokens = Tokens(xml, ok);
        QVERIFY(ok);
        QCOMPARE(tokens, QtTokens(xml));
    }

    // These rows must fail: some break XML itself, and the rest are legal XML that templates do
    // not use, such as a document type, CDATA, a non-UTF-8 encoding or a surrogate code point like
    // `&#xD800;`.
    void refusesWhatTemplatesDoNotHold_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>\n");
        QTest::newRow("unended") << QByteArray("<ui><widget>");
        QTest::newRow("crossed tags") << QByteArray("<a><b></a></b>");
        QTest::newRow("stray end tag") << QByteArray("<a></a></b>");
        QTest::newRow("second root") << QByteArray("<a/><b/>");
        QTest::newRow("text outside") << QByteArray("<a/>text");
        QTest::newRow("document type") << QByteArray("<!DOCTYPE ui><ui/>");
        QTest::newRow("CDATA") << QByteArray("<a><![CDATA[x]]></a>");
        QTest::newRow("unknown entity") << QByteArray("<a>&nbsp;</a>");
        QTest::newRow("bare ampersand") << QByteArray("<a>this & that</a>");
        QTest::newRow("bad character reference") << QByteArray("<a>&#xD800;</a>");
        QTest::newRow("attribute twice") << QByteArray("<a x=\"1\" x=\"2\"/>");
        QTest::newRow("unquoted attribute") << QByteArray("<a x=1/>");
        QTest::newRow("attributes run together") << QByteArray("<a x=\"1\"y=\"2\"/>");
        QTest::newRow("less-than in attribute") << QByteArray("<a x=\"<\"/>");
        QTest::newRow("other encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>");
        QTest::newRow("not UTF-8") << QByteArray("<a>\xE4</a>");
        QTest::newRow("unended comment") << QByteArray("<a><!-- x </a>");
        QTest::newRow("bad name") << QByteArray("<1a/>");
    }

    void refusesWhatTemplatesDoNotHold() {
        QFETCH(QByteArray, xml);
        bool ok = true;
        const QStringList tokens = Tokens(xml, ok);
        QVERIFY(!ok);
        // The last line must carry a reason after the "error: " prefix.
        QVERIFY2(tokens.last().size() > 7, "a fault without a reason");
    }

    // The line of a fault, for the message that names it.
    void countsLines() {
        TemplateXmlReader reader("<a>\n<b>\n</c>");
        // The reader reaches its end on a fault too, and then stays on `Invalid`.
        while (!reader.AtEnd()) {
            reader.ReadNext();
        }
        QVERIFY(reader.CurrentToken() == Token::Invalid);
        QVERIFY(!reader.Error().isEmpty());
        QCOMPARE(reader.LineNumber(), 3);
    }
};

QTEST_MAIN(TemplateXmlReaderTest)
#include "TemplateXmlReaderTest.moc"
