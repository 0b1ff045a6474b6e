// scale-icon IN OUT SIZE: writes IN scaled smoothly to SIZE x SIZE pixels as PNG, for the
// icon theme's fixed sizes.
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scale-icon IN OUT SIZE\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[3]);
    if (image.isNull() || size <= 0) {
        std::fprintf(stderr, "scale-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return scaled.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
