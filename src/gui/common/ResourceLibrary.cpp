#include "common/ResourceLibrary.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QResource>

#include "app/MenuDefinition.h"
#include "common/DialogTemplateBuilder.h"

namespace qlx {

namespace {

// A binary resource file starts with "qres", a version and three offsets into the file; a
// file cut short or of another kind is refused before Qt maps it.
bool LooksLikeResourceFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const qint64 size = file.size();
    const QByteArray header = file.read(20);
    if (header.size() < 20 || !header.startsWith("qres")) {
        return false;
    }
    for (int field = 2; field < 5; ++field) {
        const auto* p = reinterpret_cast<const unsigned char*>(header.constData() + field * 4);
        const qint64 offset = (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (offset >= size) {
            return false;
        }
    }
    return true;
}

// A file of the registered library, straight from the mapped library (unpacked when it is
// stored packed), without a file engine and its buffers in between.
QByteArray ResourceBytes(const QString& path, bool& found) {
    const QResource resource(path);
    found = resource.isValid();
    return found ? resource.uncompressedData() : QByteArray();
}

std::string ReadResource(const QString& path, bool& found) {
    const QByteArray bytes = ResourceBytes(path, found);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QString NumberedPath(const char* folder, int number, const char* suffix) {
    return QStringLiteral(":/%1/%2.%3")
        .arg(QLatin1String(folder))
        .arg(number)
        .arg(QLatin1String(suffix));
}

bool ReadMenu(int number, MenuDefinition& menu) {
    bool found = false;
    const std::string text = ReadResource(NumberedPath("menus", number, "txt"), found);
    if (!found) {
        menu = MenuDefinition();
        return false;
    }
    MenuDefinition::Parse(text, menu);
    return true;
}

} // namespace

ResourceLibrary& ResourceLibrary::Mutable() {
    static ResourceLibrary library;
    return library;
}

const ResourceLibrary& ResourceLibrary::Instance() {
    return Mutable();
}

bool ResourceLibrary::Open(const QString& rccPath) {
    ResourceLibrary& library = Mutable();
    if (!library.registeredPath_.isEmpty()) {
        QResource::unregisterResource(library.registeredPath_);
        library.registeredPath_.clear();
    }
    library.strings_.Clear();
    library.icons_.clear();
    if (!LooksLikeResourceFile(rccPath) || !QResource::registerResource(rccPath)) {
        return false;
    }
    library.registeredPath_ = rccPath;
    const QDir folder(QStringLiteral(":/strings"));
    // Without a name filter, which Qt matches with a regular expression it builds first.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".tsv"))) {
            continue;
        }
        bool found = false;
        const std::string text = ReadResource(folder.filePath(name), found);
        // Malformed lines are caught by the tests over the sources; here the good ones count.
        std::vector<StringTable::Problem> problems;
        library.strings_.Parse(text, problems);
    }
    return true;
}

std::string ResourceLibrary::String(int id) const {
    return strings_.String(id);
}

QString ResourceLibrary::Text(int id) const {
    return QString::fromStdString(String(id));
}

bool ResourceLibrary::LoadDialogTemplate(int number, QDialog& dialog) const {
    bool found = false;
    const QByteArray xml = ResourceBytes(NumberedPath("dialogs", number, "ui"), found);
    if (!found) {
        return false;
    }
    // Built by our own reader: Qt's form loader would bring its library (and two OpenGL ones)
    // into every start and look for Designer plugins.
    // A refused template is a broken resource library, not the user's doing: the reason goes
    // where the developer and the packager look, and the caller shows the dialog as it is.
    QString refused;
    if (!DialogTemplateBuilder::Build(xml, dialog, &refused)) {
        qWarning("dialog template %d refused: %s", number, qUtf8Printable(refused));
        return false;
    }
    if (auto* ok = Control<QPushButton>(dialog, 1)) {
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    }
    if (auto* cancel = Control<QPushButton>(dialog, 2)) {
        QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    }
    return true;
}

QPixmap ResourceLibrary::Bitmap(int number) const {
    QPixmap pixmap(NumberedPath("bitmaps", number, "png"));
    if (pixmap.isNull()) {
        return pixmap;
    }
    const QColor transparent = pixmap.toImage().pixelColor(0, 0);
    pixmap.setMask(pixmap.createMaskFromColor(transparent, Qt::MaskInColor));
    return pixmap;
}

QIcon ResourceLibrary::Icon(int number) const {
    // Decoded once, at the size it is stored in; the icon scales from that image wherever it
    // is shown. The cache holds images, not pixmaps, so that it may outlive the application.
    auto it = icons_.find(number);
    if (it == icons_.end()) {
        // The format is known: without this, the reader first asks every image format
        // plugin whether it can read the file, loading each of them.
        QImageReader reader(NumberedPath("icons", number, "png"), "png");
        reader.setAutoDetectImageFormat(false);
        it = icons_.emplace(number, reader.read()).first;
    }
    return it->second.isNull() ? QIcon() : QIcon(QPixmap::fromImage(it->second));
}

QString ResourceLibrary::MenuTitle(int number) const {
    MenuDefinition menu;
    ReadMenu(number, menu);
    return QString::fromStdString(menu.title);
}

std::vector<ResourceLibrary::MenuItem> ResourceLibrary::Menu(int number) const {
    MenuDefinition menu;
    ReadMenu(number, menu);
    std::vector<MenuItem> items;
    for (const MenuDefinition::Item& item : menu.items) {
        items.push_back({item.command, QString::fromStdString(item.text)});
    }
    return items;
}

} // namespace qlx
