#pragma once

// A picture box: draws its picture centred and unscaled, pixel for pixel at every scale of the
// display, and reports a click anywhere in its box.

#include "TObject.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(QImage picture);
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool pressed_ = false;
};
