#include "TImage.h"

#include "TApplication.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    update();
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPoint topLeft((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    painter.drawImage(topLeft, picture_);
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
