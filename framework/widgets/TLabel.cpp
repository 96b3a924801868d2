#include "TLabel.h"

#include "Cp932.h"

#include <QEvent>
#include <QPainter>

namespace {

// Measuring and drawing cost only what can show, however long the caption is. No character
// takes more than two bytes, so twice as many bytes decode to at least that many characters,
// and a pair cut at the end of the bytes lies beyond them.
QString ShownText(std::string_view caption) {
    constexpr qsizetype shown = TLabel::ShownCharacters;
    return FromCp932(caption.substr(0, 2 * shown)).left(shown);
}

} // namespace

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FitToCaption();
}

void TLabel::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    text_ = ShownText(caption_);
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
