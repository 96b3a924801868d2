/*
 * Pins a small orange dot to its window's bottom right corner, hidden until Show gets non-empty
 * details, which become its tooltip and accessible description; the event filter re-places it on
 * each window resize.
 */
#include "FailureMark.h"

#include "PlainText.h"
#include "TShape.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

constexpr int MarkSize = 8;
constexpr int MarkMargin = 2; // below row 7, whose labels end 10 pixels above the window's bottom
constexpr QColor MarkColor(255, 96, 0);

} // namespace

FailureMark::FailureMark(QWidget* window) : QWidget(window) {
    setFixedSize(MarkSize, MarkSize);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QCoreApplication::translate("FailureMark", "Failing sources"));
    auto* dot = new TShape(this);
    dot->SetBrushColor(MarkColor);
    dot->setGeometry(rect());
    hide();
    KeepInCorner();
    window->installEventFilter(this); // the window may change its width
}

void FailureMark::Show(const QString& details) {
    SetPlainTip(*this, details);
    setAccessibleDescription(details);
    setVisible(!details.isEmpty());
    // Raised on each call so the dot stays above sibling widgets.
    raise();
}

bool FailureMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        KeepInCorner();
    // The resize still reaches the window.
    return false;
}

void FailureMark::KeepInCorner() {
    const QWidget* window = parentWidget();
    // A 300 by 200 window puts the mark at (290, 190).
    move(window->width() - MarkSize - MarkMargin, window->height() - MarkSize - MarkMargin);
}
