#include "TLabel.h"

#include "Cp932.h"

#include <QEvent>
#include <QPainter>

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FitToCaption();
}

void TLabel::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    text_ = FromCp932(caption_);
    FitToCaption();
    update();
}

void TLabel::SetTextColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void TLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(
        rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine, text_);
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        FitToCaption();
    QWidget::changeEvent(event);
}

// An empty label keeps the width of one space, so it never collapses to nothing.
void TLabel::FitToCaption() {
    const QFontMetrics metrics = fontMetrics();
    const int width = text_.isEmpty()
                          ? metrics.horizontalAdvance(QLatin1Char(' '))
                          : metrics.size(Qt::TextShowMnemonic | Qt::TextSingleLine, text_).width();
    resize(width, metrics.height());
}
