#pragma once

// Texts from outside (titles, links, addresses, server reasons, element and file names) are shown
// as they are, never read as markup. Qt decides by the text itself whether a tooltip, a label or a
// box is rich text, so a title such as <img src="/dev/zero"> would be drawn: every place that may
// show such a text goes through these.

#include <QString>

class QLabel;
class QMessageBox;
class QPoint;
class QWidget;

// The text as a tooltip shows it literally, its line breaks and blanks kept: tooltips have no
// plain-text switch, so it is escaped inside a rich-text document. Empty stays empty (no tooltip).
QString PlainTipText(const QString& text);

// QToolTip::showText with a plain text.
void ShowPlainTip(const QPoint& at, const QString& text, QWidget* over);
// QWidget::setToolTip with a plain text.
void SetPlainTip(QWidget& widget, const QString& text);

// A label or a box whose text may hold texts from outside.
void ShowAsPlainText(QLabel& label);
void ShowAsPlainText(QMessageBox& box);
