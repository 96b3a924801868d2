#include "TForm.h"

#include "Accessibility.h"
#include "PlainText.h"
#include "TApplication.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QToolTip>

TForm::TForm(TApplication* /*owner*/) : QWidget(nullptr) {
    InstallAccessibility();
}

// Labels take no mouse input and pictures hold no tooltip of their own, so a tooltip request
// over either comes here, with the point in the form's own coordinates.
bool TForm::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !OnHint)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    QString hint;
    TApplication::Instance().Guarded([&] { hint = OnHint(help->pos()); });
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        ShowPlainTip(help->globalPos(), hint, this);
    return true;
}

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    TApplication::Instance().Terminate();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResize)
        TApplication::Instance().Guarded([this] { OnResize(this); });
}

void TForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (OnMove)
        TApplication::Instance().Guarded([this] { OnMove(this); });
}
