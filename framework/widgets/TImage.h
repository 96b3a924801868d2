#pragma once

// A picture box: draws its picture centred and unscaled, pixel for pixel at every scale of the
// display, and reports a click anywhere in its box. It is reached with Tab, Shift+Tab, Up and
// Down, and Return or Space clicks it; a focus mark shows only once the keyboard was used, so
// that a window used with the mouse alone looks as it always did.

#include "TObject.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(QImage picture);
    TNotifyEvent OnClick;
    // Reports a click: the mouse, the keyboard and screen readers all click through here.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void ShowFocusMark(bool shown);

    QImage picture_;
    bool pressed_ = false;
    bool focusMarked_ = false;
};
