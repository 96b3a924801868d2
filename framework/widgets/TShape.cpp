/*
 * Paints an antialiased ellipse that fills the widget's whole rect in the brush colour, so a
 * non-square box gives an oval.
 */
#include "TShape.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::SetBrushColor(const QColor& color) {
    brush_ = color;
    update();
}

void TShape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no pen, the fill alone makes the edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush_);
    painter.drawEllipse(QRectF(rect()));
}
