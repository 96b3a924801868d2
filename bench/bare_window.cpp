// The reference for the start-up figures: a bare Qt window with a tray icon, nothing else.

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(229, 206);
    QPixmap picture(16, 16);
    picture.fill(Qt::green);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();
    window.show();
    return QApplication::exec();
}
