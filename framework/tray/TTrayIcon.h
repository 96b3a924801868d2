#pragma once

// The program's icon in the notification area. While it is shown it intercepts the minimising of
// the application's main form: the window and its taskbar entry go away and only the icon stays;
// a double click on the icon with any mouse button brings both back. It has a tooltip (its hint)
// and, when given one, a menu, but no events of its own; it is removed when it is destroyed. When
// the notification area goes away while the window is hidden in it, the window comes back; when a
// notification area comes back, so does the icon. A desktop without any notification area is an
// ordinary one on Linux: the icon then waits for one to start, and minimising leaves the window
// minimised with its taskbar entry, the only way back there.

#include "TrayHost.h"

#include <QSystemTrayIcon>
#include <memory>

class QMenu;
class TImageList;

class TTrayIcon : public QObject {
public:
    explicit TTrayIcon(QObject* owner);
    ~TTrayIcon() override;
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Showing puts the icon in place with the application icon as its picture, as soon as a
    // notification area is there to take it, and installs the interception.
    void SetVisible(bool visible);
    bool Visible() const { return shown_; }
    // From now on the picture is image 0 of the list.
    void SetIcons(TImageList* icons);
    QIcon Picture() const { return picture_; }
    // The menu of the icon's context-menu gesture (a right click on an XEmbed tray, the item's
    // menu on a StatusNotifier host); null for none. The caller keeps the menu.
    void SetPopupMenu(QMenu* menu);
    // The tooltip; empty for none.
    void SetHint(const QString& hint);
    QString Hint() const { return hint_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    void Hide();
    void MakeIconWhenHostIsThere();
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    // True when the event is taken.
    bool OnEmbeddedIconEvent(QWidget& window, const QEvent& event);
    void OnTrayHostChanged();
    void HideMinimisedMainForm();

    TrayHost host_;
    // Made once a notification area is there: Qt settles its kind when the first icon is made.
    std::unique_ptr<QSystemTrayIcon> icon_;
    QIcon picture_;
    QString hint_;
    QMenu* menu_ = nullptr;
    bool shown_ = false;
    bool hostWasAvailable_ = true;
    // Set once the icon is seen living in a window of its own embedded in an XEmbed tray.
    bool embedded_ = false;
};
