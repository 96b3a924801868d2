#include "Pictures.h"

#include "TJPEGImage.h"

#include <QFile>

// The pictures are compiled into the unit's static library, whose resource registration the
// linker would otherwise drop as unreferenced.
static void RegisterStoredPictures() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace {

QByteArray StoredPicture(const QString& name) {
    RegisterStoredPictures();
    QFile file(QStringLiteral(":/pictures/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

QImage RowBullet() {
    const QByteArray jpeg = StoredPicture(QStringLiteral("bullet.jpg"));
    return DecodeJpeg({reinterpret_cast<const unsigned char*>(jpeg.constData()),
                       static_cast<std::size_t>(jpeg.size())});
}

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/pictures/icon24.png"));
}

QImage TrayPicture() {
    RegisterStoredPictures();
    return QImage(QStringLiteral(":/pictures/tray16.png"));
}
