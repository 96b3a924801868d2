/*
 * Loads the pictures built into the program's Qt resources: the row bullet, read as bytes and
 * decoded as JPEG, and the program icon, taken straight from its PNG.
 */
#include "Pictures.h"

#include "TJPEGImage.h"

#include <QFile>

namespace {

QByteArray StoredPicture(const QString& name) {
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
