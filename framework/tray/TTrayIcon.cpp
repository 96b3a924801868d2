#include "TTrayIcon.h"

#include "PlainText.h"
#include "TApplication.h"
#include "TImageList.h"
#include "TrayActivation.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Qt draws an icon that sits in an XEmbed tray in a window of this class; the program has one icon.
bool IsEmbeddedIconWindow(const QObject* object) {
    return object->inherits("QSystemTrayIconSys");
}

} // namespace

TTrayIcon::TTrayIcon(QObject* owner) : QObject(owner) {
    QObject::connect(&host_, &TrayHost::Changed, this, [this] { OnTrayHostChanged(); });
}

TTrayIcon::~TTrayIcon() {
    Hide();
}

void TTrayIcon::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void TTrayIcon::Show() {
    if (shown_)
        return;
    shown_ = true;
    if (picture_.isNull())
        picture_ = TApplication::Instance().Icon();
    qApp->installEventFilter(this);
    if (icon_ != nullptr)
        icon_->show();
    else
        MakeIconWhenHostIsThere();
}

void TTrayIcon::MakeIconWhenHostIsThere() {
    if (!host_.Available())
        return;
    host_.IconMade();
    icon_ = std::make_unique<QSystemTrayIcon>(picture_);
    icon_->setToolTip(hint_);
    icon_->setContextMenu(menu_);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) { OnActivated(reason); });
    hostWasAvailable_ = true;
    icon_->show();
}

void TTrayIcon::Hide() {
    shown_ = false;
    qApp->removeEventFilter(this);
    if (icon_ != nullptr)
        icon_->hide();
}

void TTrayIcon::SetHint(const QString& hint) {
    hint_ = hint;
    if (icon_ != nullptr)
        icon_->setToolTip(hint_);
}

void TTrayIcon::SetPopupMenu(QMenu* menu) {
    menu_ = menu;
    if (icon_ != nullptr)
        icon_->setContextMenu(menu_);
}

void TTrayIcon::SetIcons(TImageList* icons) {
    picture_ = icons->GetIcon(0);
    if (icon_ != nullptr)
        icon_->setIcon(picture_);
}

void TTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    if (RestoresOnActivation(reason, embedded_))
        TApplication::Instance().Restore();
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (IsEmbeddedIconWindow(watched))
        return OnEmbeddedIconEvent(*static_cast<QWidget*>(watched), *event);
    if (event->type() == QEvent::WindowStateChange &&
        watched == TApplication::Instance().MainForm())
        HideMinimisedMainForm();
    return false;
}

// Qt's XEmbed icon shows its tooltip through QToolTip, which would read the hint's source names
// and reasons as rich text; a StatusNotifier host gets it as the tooltip's title, plain text.
bool TTrayIcon::OnEmbeddedIconEvent(QWidget& window, const QEvent& event) {
    embedded_ = true;
    if (event.type() == QEvent::ToolTip) {
        ShowPlainTip(static_cast<const QHelpEvent&>(event).globalPos(), hint_, &window);
        return true;
    }
    if (event.type() == QEvent::MouseButtonDblClick) {
        // Qt 6.4's XEmbed icon turns only a left double click into a DoubleClick activation;
        // right and middle ones arrive as a single Context or MiddleClick. Its window does get
        // the double clicks of every button.
        TApplication::Instance().Restore();
    } else if (event.type() == QEvent::Hide) {
        // Qt takes the icon's window down when the tray goes away.
        OnTrayHostChanged();
    }
    return false;
}

void TTrayIcon::OnTrayHostChanged() {
    if (icon_ == nullptr) {
        if (shown_)
            MakeIconWhenHostIsThere();
        return;
    }
    const bool available = host_.Available();
    const QWidget* form = TApplication::Instance().MainForm();
    if (!available && form != nullptr && form->isHidden()) {
        // Without the icon the hidden window could not come back.
        TApplication::Instance().Restore();
    } else if (available && !hostWasAvailable_ && icon_->isVisible()) {
        // Registers the icon again, with a watcher that may never have heard of it.
        icon_->hide();
        icon_->show();
    }
    hostWasAvailable_ = available;
}

void TTrayIcon::HideMinimisedMainForm() {
    QWidget* form = TApplication::Instance().MainForm();
    // Without a tray host there is no icon to bring the window back: it stays minimised, with
    // its taskbar entry.
    if (!form->isMinimized() || icon_ == nullptr || !host_.Available())
        return;
    // Unmapping the window takes its taskbar entry with it. Hiding inside the window manager's
    // own state change leaves Qt's idea of the window's state behind, so it waits a turn.
    QTimer::singleShot(0, form, [form] {
        if (form->isMinimized())
            form->hide();
    });
}
