#include "TLabel.h"

#include "Cp932.h"

#include <QEvent>
#include <QPainter>

namespace {

// Measuring and drawing cost only what can show, however long the caption is. No character
// takes more than two bytes in code page 932 or four in UTF-8 (two UTF-16 units), so that many
// bytes per character decode to at least as many units, and a character cut at the end of the
// bytes lies beyond them.
QString ShownText(std::string_view caption, TextEncoding encoding) {
    constexpr qsizetype shown = TLabel::ShownCharacters;
    const std::size_t bytesPerCharacter = encoding == TextEncoding::Cp932 ? 2 : 4;
    return DecodeText(caption.substr(0, bytesPerCharacter * shown), encoding).left(shown);
}

// The text as a screen reader should speak it: as drawn, with the "&" marks resolved, and in code
// page 932 byte 0x5C as the yen sign that the Japanese face draws there.
QString SpokenText(const QString& shown, TextEncoding encoding) {
    QString spoken;
    spoken.reserve(shown.size());
    for (qsizetype at = 0; at < shown.size(); ++at) {
        if (shown.at(at) == u'&' && ++at == shown.size())
            break;
        spoken += shown.at(at);
    }
    if (encoding == TextEncoding::Cp932)
        spoken.replace(u'\\', QChar(0x00A5));
    return spoken;
}

} // namespace

TLabel::TLabel(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FitToCaption();
}

void TLabel::SetCaption(std::string caption, TextEncoding encoding) {
    caption_ = std::move(caption);
    encoding_ = encoding;
    text_ = ShownText(caption_, encoding_);
    FitToCaption();
    UpdateNamedWidget();
    update();
}

void TLabel::NameWidget(QWidget* widget) {
    named_ = widget;
    UpdateNamedWidget();
}

void TLabel::UpdateNamedWidget() {
    if (named_)
        named_->setAccessibleName(SpokenText(text_, encoding_));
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
