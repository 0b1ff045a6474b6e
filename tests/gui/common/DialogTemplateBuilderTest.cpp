/*
 * Checks that DialogTemplateBuilder turns each .ui template into the same widget tree as
 * QUiLoader, with the same geometry, properties, groups and focus chain. The trees are compared as
 * the text lines that Describe writes. The templates are read from the ":/dialogs" resource folder
 * after ResourceLibrary::Open loads a library file: the shipped one under QLX_BIN_DIR or the test
 * one named by QLX_TEST_LIBRARY. The refusal cases each start from kProbe, which must first build
 * as it is, then apply one edit. The build must then fail and leave the target dialog exactly as
 * it was. Two further tests cover the default button's return after focus moves, and the
 * replacement of a dialog's own layout.
 */
#include <QAbstractButton>
#include <QBuffer>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMetaProperty>
#include <QPushButton>
#include <QSpacerItem>
#include <QtTest>
#include <QtUiTools/QUiLoader>
#include <memory>

#include "common/DialogTemplateBuilder.h"
#include "common/ResourceLibrary.h"

using qlx::DialogTemplateBuilder;
using qlx::ResourceLibrary;

namespace {

// This is the shipped resource library, whose templates are listed in kShippedTemplates.
QString ShippedLibrary() {
    return qEnvironmentVariable("QLX_BIN_DIR") + "/qlx5srct.rcc";
}

// Every template the program ships, and the test library's two (a freely placed one with a
// button group, and a small laid out one).
const int kShippedTemplates[] = {100, 102, 129, 133, 134, 145};
// Each number n is the file n.ui under :/dialogs. everyShippedTemplateIsCompared checks
// kShippedTemplates against the files that are really present.
const int kTestTemplates[] = {7, 8};

// An empty array means the template was not found, and the callers reject it with QVERIFY.
QByteArray ReadTemplate(int number) {
    QFile file(QStringLiteral(":/dialogs/%1.ui").arg(number));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt's own form loader, made as the resource library made it before: with no library paths,
// so that it loads no Designer plugin.
std::unique_ptr<QWidget> LoadWithQtLoader(const QByteArray& xml) {
    // The library paths are emptied only while the loader is constructed, then restored, so the
    // rest of the application keeps its plugin search paths.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QUiLoader loader;
    QCoreApplication::setLibraryPaths(libraryPaths);
    // Clearing the loader's own plugin paths keeps it from finding Designer plugins after
    // construction as well.
    loader.clearPluginPaths();
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    // load returns null on failure. The widget has no parent, so it becomes a top-level window
    // owned by the unique_ptr.
    return std::unique_ptr<QWidget>(loader.load(&buffer, nullptr));
}

// For example, QRect(10, 20, 30, 40) gives "10,20 30x40".
QString Rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString Size(const QSize& s) {
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Policies are printed as their enum's integer values, so that any difference in policy or stretch
// shows up as a line that differs.
QString Policy(const QSizePolicy& p) {
    return QStringLiteral("policy %1/%2 stretch %3/%4")
        .arg(int(p.horizontalPolicy()))
        .arg(int(p.verticalPolicy()))
        .arg(p.horizontalStretch())
        .arg(p.verticalStretch());
}

// The values of those of a widget's properties that it has, one text each.
QString Properties(const QObject& object, std::initializer_list<const char*> names) {
    // A name the object's class lacks is skipped, so one list serves every widget kind. For a
    // QLabel with the text "&Name:", the result includes " text=[&Name:]".
    QString text;
    for (const char* name : names) {
        if (object.metaObject()->indexOfProperty(name) >= 0) {
            text += QStringLiteral(" %1=[%2]")
                        .arg(QLatin1String(name), object.property(name).toString());
        }
    }
    return text;
}

// Declared ahead because DescribeWidget and DescribeLayout call each other.
void DescribeLayout(const QLayout& layout, const QString& indent, QStringList& lines);

// One line for the widget, then its layout, then its child widgets; the dialog itself is
// described by its title and sizes only (its object name stays the caller's).
void DescribeWidget(const QWidget& widget, bool dialog, const QString& indent, QStringList& lines) {
    // Each line starts with the class name, so a widget built as a different class shows up even
    // when everything else matches.
    QString line = indent + QLatin1String(widget.metaObject()->className());
    if (dialog) {
        line +=
            QStringLiteral(" size %1 title [%2]").arg(Size(widget.size()), widget.windowTitle());
    } else {
        // isVisible and the geometry are only meaningful after the window is shown, which the
        // comparing test makes sure of.
        line += QStringLiteral(" %1 at %2 shown %3 focus %4")
                    .arg(widget.objectName(), Rect(widget.geometry()))
                    .arg(widget.isVisible())
                    .arg(int(widget.focusPolicy()));
    }
    line += QStringLiteral(" min %1 max %2 %3")
                .arg(Size(widget.minimumSize()), Size(widget.maximumSize()),
                     Policy(widget.sizePolicy()));
    // The property list applies to child widgets only, since the dialog's line is limited to its
    // title and sizes.
    if (!dialog) {
        line += Properties(widget, {"text", "title", "toolTip", "windowTitle", "styleSheet",
                                    "alignment", "autoDefault", "default", "autoRaise", "checked",
                                    "wordWrap", "textInteractionFlags"});
    }
    // Buddies and button groups are compared by object name, with empty brackets when there is
    // none.
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        line += QStringLiteral(" buddy [%1]")
                    .arg(label->buddy() != nullptr ? label->buddy()->objectName() : QString());
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        line += QStringLiteral(" group [%1]")
                    .arg(button->group() != nullptr ? button->group()->objectName() : QString());
    }
    lines << line;
    // The layout comes before the children, one level deeper in indent.
    if (widget.layout() != nullptr) {
        DescribeLayout(*widget.layout(), indent + "  ", lines);
    }
    // children() is in creation order, so the comparison also checks the order in which widgets
    // were made. A QButtonGroup is a QObject child, not a widget, and gets its own line with its
    // exclusive flag and its buttons' names.
    for (const QObject* child : widget.children()) {
        if (auto* childWidget = qobject_cast<const QWidget*>(child)) {
            DescribeWidget(*childWidget, false, indent + "  ", lines);
        } else if (auto* group = qobject_cast<const QButtonGroup*>(child)) {
            QStringList buttons;
            for (const QAbstractButton* button : group->buttons()) {
                buttons << button->objectName();
            }
            lines << indent + "  QButtonGroup " + group->objectName() + " exclusive " +
                         QString::number(group->exclusive()) + ": " + buttons.join(' ');
        }
    }
}

// Each layout line holds its class, name, geometry, the four margins and the spacing. After it
// comes one line per item, showing where the item sits and what it holds.
void DescribeLayout(const QLayout& layout, const QString& indent, QStringList& lines) {
    const QMargins margins = layout.contentsMargins();
    QString line = indent + QStringLiteral("%1 %2 at %3 margins %4 %5 %6 %7 spacing %8")
                                .arg(QLatin1String(layout.metaObject()->className()),
                                     layout.objectName(), Rect(layout.geometry()))
                                .arg(margins.left())
                                .arg(margins.top())
                                .arg(margins.right())
                                .arg(margins.bottom())
                                .arg(layout.spacing());
    line += Properties(layout,
                       {"horizontalSpacing", "verticalSpacing", "labelAlignment", "formAlignment",
                        "fieldGrowthPolicy", "rowWrapPolicy", "sizeConstraint"});
    lines << line;
    // Both casts are null for box layouts, whose items are described by alignment and geometry
    // only.
    const auto* grid = qobject_cast<const QGridLayout*>(&layout);
    const auto* form = qobject_cast<const QFormLayout*>(&layout);
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        QString place;
        if (grid != nullptr) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            // getItemPosition takes the item's index, the same i that itemAt uses.
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            place = QStringLiteral("cell %1,%2 span %3,%4 ")
                        .arg(row)
                        .arg(column)
                        .arg(rowSpan)
                        .arg(columnSpan);
        } else if (form != nullptr) {
            int row = 0;
            // The role is set before the call so that it always holds a value.
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            place = QStringLiteral("row %1 role %2 ").arg(row).arg(int(role));
        }
        place += QStringLiteral("align %1 at %2 ")
                     .arg(int(item->alignment()))
                     .arg(Rect(item->geometry()));
        // An item is a widget, named by its object name; a nested layout, described in turn one
        // level deeper; or a spacer, shown by its size hint, policy and expanding directions.
        if (item->widget() != nullptr) {
            lines << indent + "  item " + place + item->widget()->objectName();
        } else if (item->layout() != nullptr) {
            lines << indent + "  item " + place + "layout";
            DescribeLayout(*item->layout(), indent + "    ", lines);
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            lines << indent + "  item " + place +
                         QStringLiteral("spacer %1 %2 expanding %3")
                             .arg(Size(spacer->sizeHint()), Policy(spacer->sizePolicy()))
                             .arg(int(spacer->expandingDirections()));
        }
    }
}

// The tab order: the focus chain from the dialog round to it again.
QStringList FocusChain(QWidget& dialog) {
    // The walk starts after the dialog and stops on reaching it again, so the dialog itself is not
    // listed. The cap of 1000 ends the walk if the chain never comes back round.
    QStringList chain;
    for (QWidget* next = dialog.nextInFocusChain(); next != &dialog && chain.size() < 1000;
         next = next->nextInFocusChain()) {
        chain << QStringLiteral("%1 %2").arg(QLatin1String(next->metaObject()->className()),
                                             next->objectName());
    }
    return chain;
}

// The dialog's tree comes first, then the "focus chain:" marker line, then the chain, all in one
// list for QCOMPARE.
QStringList Describe(QWidget& dialog) {
    QStringList lines;
    DescribeWidget(dialog, true, QString(), lines);
    lines << "focus chain:";
    lines << FocusChain(dialog);
    return lines;
}

// A small template that builds; each refused case below changes one thing in it.
const char kProbe[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Probe</class>
 <widget class="QDialog" name="Probe">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>120</height></rect></property>
  <property name="windowTitle"><string>Probe</string></property>
  <layout class="QVBoxLayout" name="outer">
   <property name="spacing"><number>6</number></property>
   <item>
    <widget class="QLabel" name="caption">
     <property name="text"><string>&amp;Name:</string></property>
     <property name="buddy"><cstring>c1</cstring></property>
     <property name="textInteractionFlags"><set>Qt::TextSelectableByMouse</set></property>
    </widget>
   </item>
   <item>
    <widget class="QLineEdit" name="c1">
     <property name="minimumSize"><size><width>60</width><height>0</height></size></property>
    </widget>
   </item>
   <item>
    <widget class="QRadioButton" name="c3">
     <property name="checked"><bool>true</bool></property>
     <attribute name="buttonGroup"><string notr="true">choice</string></attribute>
    </widget>
   </item>
   <item>
    <spacer name="stretch">
     <property name="orientation"><enum>Qt::Vertical</enum></property>
    </spacer>
   </item>
   <item>
    <widget class="QPushButton" name="c2">
     <property name="text"><string>OK</string></property>
    </widget>
   </item>
  </layout>
 </widget>
 <tabstops>
  <tabstop>c2</tabstop>
  <tabstop>c1</tabstop>
 </tabstops>
 <resources/>
 <connections/>
 <buttongroups>
  <buttongroup name="choice"/>
 </buttongroups>
</ui>
)";

} // namespace

// The dialogs are built by our own reader of the templates instead of Qt's form loader: each
// template must come out as the very tree the loader builds, laid out to the same pixels.
class DialogTemplateBuilderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Shipped rows are named by their number, and test library rows by "test" and the number, so
    // the two sets of names cannot clash.
    void buildsWhatQtsLoaderBuilds_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("number");
        for (const int number : kShippedTemplates) {
            QTest::addRow("%d", number) << ShippedLibrary() << number;
        }
        for (const int number : kTestTemplates) {
            QTest::addRow("test %d", number) << QStringLiteral(QLX_TEST_LIBRARY) << number;
        }
    }

    // Each row opens its own library, since rows switch between the shipped library and the test
    // one.
    void buildsWhatQtsLoaderBuilds() {
        QFETCH(QString, library);
        QFETCH(int, number);
        QVERIFY(ResourceLibrary::Open(library));
        const QByteArray xml = ReadTemplate(number);
        QVERIFY(!xml.isEmpty());

        // The loader's tree is the expected one, and both of the builder's trees must match it
        // line for line.
        std::unique_ptr<QWidget> expected = LoadWithQtLoader(xml);
        QVERIFY(expected != nullptr);
        QDialog built;
        QString error;
        QVERIFY2(DialogTemplateBuilder::Build(xml, built, &error), qPrintable(error));
        // The same through the resource library, which also wires OK and Cancel.
        QDialog loaded;
        QVERIFY(ResourceLibrary::Instance().LoadDialogTemplate(number, loaded));

        // All three windows are shown and exposed before any is described, since visibility and
        // geometry depend on the layout done on show.
        for (QWidget* window :
             {expected.get(), static_cast<QWidget*>(&built), static_cast<QWidget*>(&loaded)}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        QCoreApplication::processEvents(); // the layout requests the showing posted
        const QStringList want = Describe(*expected);
        QCOMPARE(Describe(built), want);
        QCOMPARE(Describe(loaded), want);
    }

    // A new template must join the comparison above.
    void everyShippedTemplateIsCompared() {
        // Opening the shipped library puts its templates under :/dialogs.
        QVERIFY(ResourceLibrary::Open(ShippedLibrary()));
        QStringList shipped =
            QDir(QStringLiteral(":/dialogs")).entryList({QStringLiteral("*.ui")}, QDir::Files);
        QStringList compared;
        for (const int number : kShippedTemplates) {
            compared << QStringLiteral("%1.ui").arg(number);
        }
        // Both lists are sorted as text, so their order does not matter; a .ui file with no entry
        // in kShippedTemplates, or the reverse, fails the test.
        shipped.sort();
        compared.sort();
        QCOMPARE(shipped, compared);
    }

    // Each row gives a text found in kProbe and the text that replaces it. Rows that append to ok
    // add the new property after the OK text, so it lands on the push button c2.
    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        const QByteArray ok = R"(<property name="text"><string>OK</string></property>)";
        const QByteArray spacing = "<number>6</number>";
        QTest::newRow("unknown property")
            << ok << ok + R"(<property name="flat"><bool>true</bool></property>)";
        QTest::newRow("property the class lacks")
            << ok << QByteArray(R"(<property name="title"><string>OK</string></property>)");
        QTest::newRow("unknown class")
            << QByteArray("class=\"QLineEdit\"") << QByteArray("class=\"QSpinBox\"");
        QTest::newRow("unknown layout")
            << QByteArray("class=\"QVBoxLayout\"") << QByteArray("class=\"QStackedLayout\"");
        QTest::newRow("top widget not a dialog")
            << QByteArray("class=\"QDialog\"") << QByteArray("class=\"QWidget\"");
        // "6x" is not a whole number, and <number/> has no digits at all.
        QTest::newRow("bad number") << spacing << QByteArray("<number>6x</number>");
        QTest::newRow("empty number") << spacing << QByteArray("<number/>");
        QTest::newRow("bad size") << QByteArray("<width>60</width>")
                                  << QByteArray("<width>sixty</width>");
        // Replacing "<height>0</height></size>" with "</size>" leaves c1's minimumSize with a
        // width only.
        QTest::newRow("size lacking a height")
            << QByteArray("<height>0</height></size>") << QByteArray("</size>");
        QTest::newRow("bad bool") << QByteArray("<bool>true</bool>")
                                  << QByteArray("<bool>True</bool>");
        QTest::newRow("bad enum") << QByteArray("Qt::Vertical") << QByteArray("Qt::Diagonal");
        QTest::newRow("enum of another type")
            << QByteArray("Qt::Vertical") << QByteArray("QSizePolicy::Vertical");
        QTest::newRow("bad set") << QByteArray("Qt::TextSelectableByMouse")
                                 << QByteArray("Qt::TextSelectableByMice");
        // The text property of the OK button is given a <number> in place of a <string>.
        QTest::newRow("value of the wrong type")
            << QByteArray("<string>OK</string>") << QByteArray("<number>1</number>");
        QTest::newRow("unsupported value type")
            << QByteArray("<string>OK</string>") << QByteArray("<font><bold>true</bold></font>");
        QTest::newRow("unknown element in a widget") << ok << ok + "<zorder>c1</zorder>";
        QTest::newRow("unknown attribute")
            << QByteArray("name=\"c1\"") << QByteArray("name=\"c1\" native=\"true\"");
        // The replacement closes the spacing property and opens a leftMargin property, which the
        // "</property>" already in kProbe then closes.
        QTest::newRow("layout margin")
            << spacing << spacing + R"(</property><property name="leftMargin"><number>0</number>)";
        // A layoutdefault element is inserted just before <class>.
        QTest::newRow("layout defaults")
            << QByteArray(" <class>")
            << QByteArray(" <layoutdefault spacing=\"6\" margin=\"11\"/><class>");
        QTest::newRow("dialog property it would lose")
            << QByteArray(R"(<property name="windowTitle">)")
            << QByteArray(
                   R"(<property name="styleSheet"><string>color: red;</string></property><property name="windowTitle">)");
        // A row attribute is put on an item of the QVBoxLayout, which has no rows.
        QTest::newRow("row in a box layout")
            << QByteArray("<item>\n    <widget class=\"QLineEdit\"")
            << QByteArray("<item row=\"1\">\n    <widget class=\"QLineEdit\"");
        QTest::newRow("alignment on a spacer")
            << QByteArray("<item>\n    <spacer")
            << QByteArray("<item alignment=\"Qt::AlignLeft\">\n    <spacer");
        QTest::newRow("unknown alignment")
            << QByteArray("<item>\n    <widget class=\"QLineEdit\"")
            << QByteArray("<item alignment=\"Qt::AlignMiddle\">\n    <widget class=\"QLineEdit\"");
        QTest::newRow("buddy not in the template")
            << QByteArray("<cstring>c1</cstring>") << QByteArray("<cstring>c9</cstring>");
        QTest::newRow("tab stop not in the template")
            << QByteArray("<tabstop>c1</tabstop>") << QByteArray("<tabstop>c9</tabstop>");
        QTest::newRow("undeclared button group") << QByteArray("<buttongroup name=\"choice\"/>")
                                                 << QByteArray("<buttongroup name=\"other\"/>");
        QTest::newRow("button group property")
            << QByteArray("<buttongroup name=\"choice\"/>")
            << QByteArray(
                   R"(<buttongroup name="choice"><property name="exclusive"><bool>false</bool></property></buttongroup>)");
        QTest::newRow("resource file")
            << QByteArray("<resources/>")
            << QByteArray("<resources><include location=\"x.qrc\"/></resources>");
        QTest::newRow("connection")
            << QByteArray("<connections/>")
            << QByteArray(
                   "<connections><connection><sender>c2</sender><signal>clicked()</signal>"
                   "<receiver>Probe</receiver><slot>accept()</slot></connection></connections>");
        QTest::newRow("two layouts")
            << QByteArray("</layout>")
            << QByteArray("</layout><layout class=\"QHBoxLayout\" name=\"more\"/>");
        QTest::newRow("not XML") << QByteArray("</ui>") << QByteArray("</uii>");
        // This row is handled apart in the test: the template is cut at " <tabstops>", so the
        // document ends in the middle of the ui element.
        QTest::newRow("cut short") << QByteArray(" <tabstops>") << QByteArray("");
        QTest::newRow("older format")
            << QByteArray("version=\"4.0\"") << QByteArray("version=\"3.3\"");
    }

    // Refused whole, before the dialog is touched: an edit that a template's reader does not
    // know must not lose a setting unnoticed.
    void refusesWhatItDoesNotKnow() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QByteArray xml(kProbe);
        // The text to replace must be in kProbe; otherwise replace would change nothing, and the
        // row would test the unedited template.
        QVERIFY2(xml.contains(from), from.constData());
        {
            QDialog dialog;
            // The unedited template must build, so a refusal in the row comes from its edit alone.
            QVERIFY(DialogTemplateBuilder::Build(xml, dialog));
        }
        // "cut short" has an empty replacement, so it truncates at the match instead of replacing.
        if (QTest::currentDataTag() == QByteArray("cut short")) {
            xml.truncate(xml.indexOf(from));
        } else {
            xml.replace(from, to);
        }
        QDialog dialog;
        // The title and size are set beforehand so that the checks after the failed Build can show
        // they were not touched.
        dialog.setWindowTitle(QStringLiteral("untouched"));
        dialog.resize(123, 45);
        QString error;
        QVERIFY(!DialogTemplateBuilder::Build(xml, dialog, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("untouched"));
        QCOMPARE(dialog.size(), QSize(123, 45));
        // Besides the title and size, the refused build must leave no children and no layout on
        // the dialog.
        QVERIFY(dialog.children().isEmpty());
        QVERIFY(dialog.layout() == nullptr);
    }

    // The template's default button is the dialog's own: when another button that takes the
    // default while it has the focus loses it, the default goes back to the template's.
    void defaultButtonComesBackAfterFocusMoves() {
        // OK is marked as the default button, and a second push button c4 is put just before the
        // line edit c1.
        QByteArray xml(kProbe);
        xml.replace(R"(<property name="text"><string>OK</string></property>)",
                    R"(<property name="text"><string>OK</string></property>
                       <property name="default"><bool>true</bool></property>)");
        xml.replace(R"(<widget class="QLineEdit" name="c1">)",
                    R"(<widget class="QPushButton" name="c4"/></item><item>
                       <widget class="QLineEdit" name="c1">)");
        QDialog dialog;
        QString error;
        QVERIFY2(DialogTemplateBuilder::Build(xml, dialog, &error), qPrintable(error));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("c2"));
        auto* other = dialog.findChild<QPushButton*>(QStringLiteral("c4"));
        auto* edit = dialog.findChild<QWidget*>(QStringLiteral("c1"));
        QVERIFY(ok && other && edit);
        // With focus in the line edit, the template's default OK button is the default.
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(ok->isDefault());
        // Moving the focus to c4 makes c4 the default in place of OK.
        other->setFocus(Qt::TabFocusReason);
        QVERIFY(other->isDefault());
        QVERIFY(!ok->isDefault());
        // When the focus goes back to the line edit, c4 gives up being the default and OK takes it
        // back.
        edit->setFocus(Qt::TabFocusReason);
        QVERIFY(!other->isDefault());
        QVERIFY(ok->isDefault());
    }

    // The dialog keeps its own object name and drops a layout it had for the template's.
    void replacesTheDialogsLayout() {
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("mine"));
        // The dialog starts with a layout of its own, named "old", which Build must replace.
        auto* old = new QHBoxLayout(&dialog);
        old->setObjectName(QStringLiteral("old"));
        QVERIFY(DialogTemplateBuilder::Build(kProbe, dialog));
        // The object name stays the caller's, while the layout, title and size come from the
        // template; the 200x120 comes from its geometry property.
        QCOMPARE(dialog.objectName(), QStringLiteral("mine"));
        QVERIFY(dialog.layout() != nullptr);
        QCOMPARE(dialog.layout()->objectName(), QStringLiteral("outer"));
        QVERIFY(dialog.findChild<QLayout*>(QStringLiteral("old")) == nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Probe"));
        QCOMPARE(dialog.size(), QSize(200, 120));
    }
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DialogTemplateBuilderTest)
#include "DialogTemplateBuilderTest.moc"
