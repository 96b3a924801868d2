#pragma once

// An XEmbed tray on the X display: whether one holds the screen's tray selection now, and word
// when one starts. Asked without Qt's tray classes, because the first of those settles for good
// whether icons go to a StatusNotifier host; asking Qt before any notification area is there
// would rule out a StatusNotifier host that starts later. On a platform other than X11 there is
// never an XEmbed tray.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

class XEmbedTray : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit XEmbedTray(QObject* parent = nullptr);
    ~XEmbedTray() override;
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;

    bool Present() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // A tray took the selection.
    void Started();

private:
    std::uint32_t trayAtom_ = 0;
    std::uint32_t managerAtom_ = 0;
};
