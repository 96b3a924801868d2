#include "TImage.h"

#include "TApplication.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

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
}

void TImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

// A click is a left press and release inside the box, as a button click is.
void TImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = pressed_ && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked && OnClick)
        TApplication::Instance().Guarded([this] { OnClick(this); });
}

// The second press of a double click arrives as a double-click event. It is no click: a double
// click opens the row once.
void TImage::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    pressed_ = false;
}
