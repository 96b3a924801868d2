#pragma once

// A top-level window of the program. Closing the main form ends the program at once.

#include "TObject.h"

#include <QWidget>

class TApplication;

class TForm : public QWidget {
public:
    explicit TForm(TApplication* owner);

    // The hint (tooltip) to show for the point of the client area where the pointer rests; none
    // when it gives an empty text. Asked each time, so that the text is never stale.
    std::function<QString(QPoint)> OnHint;
    // The window was moved or resized, by the program or the user.
    TNotifyEvent OnResize;
    TNotifyEvent OnMove;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};
