#include "TImage.h"

#include "Accessibility.h"
#include "TApplication.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

// Tab focus only: a mouse click moves no focus and so changes nothing on screen.
TImage::TImage(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    setFocusPolicy(Qt::TabFocus);
}

void TImage::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

namespace {

// Where a picture of `picture` device pixels starts when centred in `box` logical pixels: on a
// whole device pixel, so that it is copied, not resampled.
qreal CentredStart(int box, int picture, qreal ratio) {
    return std::floor((box * ratio - picture) / 2) / ratio;
}

} // namespace

void TImage::paintEvent(QPaintEvent* /*event*/) {
    // The box scales with the display; the picture keeps its own pixels.
    const qreal ratio = devicePixelRatioF();
    QImage picture = picture_;
    picture.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPointF(CentredStart(width(), picture_.width(), ratio),
                              CentredStart(height(), picture_.height(), ratio)),
                      picture);
    if (focusMarked_ && hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TImage::Click() {
    if (OnClick)
        TApplication::Instance().Guarded([this] { OnClick(this); });
}

void TImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

// A click is a left press and release inside the box, as a button click is.
void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked)
        Click();
}

// The second press of a double click arrives as a double-click event. It is no click: a double
// click opens the row once.
void TImage::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    pressed_ = false;
}

// A held key repeats; one press opens the row once.
void TImage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        ShowFocusMark(true);
        if (!event->isAutoRepeat())
            Click();
        return;
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TImage::focusInEvent(QFocusEvent* event) {
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        ShowFocusMark(true);
    QWidget::focusInEvent(event);
}

void TImage::focusOutEvent(QFocusEvent* event) {
    ShowFocusMark(false);
    QWidget::focusOutEvent(event);
}

// The window gives its first box the focus when it is activated, unmarked. The first key that
// moves the focus only marks where it is, so that Tab then Return opens the first row.
bool TImage::focusNextPrevChild(bool next) {
    if (hasFocus() && !focusMarked_) {
        ShowFocusMark(true);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void TImage::ShowFocusMark(bool shown) {
    if (focusMarked_ == shown)
        return;
    focusMarked_ = shown;
    update();
}
