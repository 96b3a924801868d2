/*
 * Keeps outside text literal in Qt. Tooltips get the text escaped inside a pre-wrap rich-text
 * document. Labels and boxes are switched to the plain-text format.
 */
#include "PlainText.h"

#include <QLabel>
#include <QMessageBox>
#include <QToolTip>

QString PlainTipText(const QString& text) {
    if (text.isEmpty())
        return {};
    // Breaks and runs of blanks stay as the plain text has them.
    return QStringLiteral("<qt style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</qt>");
}

void ShowPlainTip(const QPoint& at, const QString& text, QWidget* over) {
    QToolTip::showText(at, PlainTipText(text), over);
}

void SetPlainTip(QWidget& widget, const QString& text) {
    widget.setToolTip(PlainTipText(text));
}

void ShowAsPlainText(QLabel& label) {
    label.setTextFormat(Qt::PlainText);
}

void ShowAsPlainText(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
}
