#include "TLabel.h"

#include "Cp932Text.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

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

// The text as drawn: "&&" as one "&", the mark of an underlined character dropped.
QString WithoutMnemonics(const QString& shown) {
    QString drawn;
    drawn.reserve(shown.size());
    for (qsizetype at = 0; at < shown.size(); ++at) {
        if (shown.at(at) == u'&' && ++at == shown.size())
            break;
        drawn += shown.at(at);
    }
    return drawn;
}

// The text as a screen reader should speak it: as drawn, and in code page 932 byte 0x5C as the
// yen sign that the Japanese face draws there.
QString SpokenText(const QString& shown, TextEncoding encoding) {
    QString spoken = WithoutMnemonics(shown);
    if (encoding == TextEncoding::Cp932)
        spoken.replace(u'\\', QChar(0x00A5));
    return spoken;
}

// How far above its baseline a single line of text is laid out when drawn in a box: the largest
// ascent among the faces that draw it, fallback faces included.
qreal LaidOutAscent(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.ascent() : 0;
}

// The rows of pixels that the text's ink covers, counted from its baseline (negative above it),
// looked for within `reach` pixels on either side. Both 0 for text without ink.
struct InkRows {
    int top = 0;
    int bottom = 0;
};

InkRows InkRowsOf(const QString& text, const QFont& font, int width, int reach) {
    constexpr int margin = 8; // for marks that reach left of the first character
    QImage image(width + 2 * margin, 2 * reach, QImage::Format_Alpha8);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QPointF(margin, reach), text);
    painter.end();
    InkRows ink;
    bool found = false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (std::none_of(row, row + image.width(), [](uchar alpha) { return alpha != 0; }))
            continue;
        ink.top = found ? ink.top : y - reach;
        ink.bottom = y - reach;
        found = true;
    }
    return ink;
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

void TLabel::SetMaxWidth(int width) {
    maxWidth_ = width;
    FitToCaption();
    update();
}

QString TLabel::Text() const {
    return WithoutMnemonics(text_);
}

QString TLabel::DrawnText() const {
    return WithoutMnemonics(shown_);
}

void TLabel::SetTextColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

// Right-to-left text (Arabic, Hebrew) is laid out right-to-left by Qt's bidi and still starts at
// the label's left edge.
void TLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setLayoutDirection(text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(0, textTop_, width(), height() - textTop_),
                     Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextShowMnemonic |
                         Qt::TextDontClip | Qt::TextSingleLine,
                     shown_);
}

void TLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        FitToCaption();
    QWidget::changeEvent(event);
}

// An empty label keeps the width of one space, so it never collapses to nothing.
void TLabel::FitToCaption() {
    const QFontMetrics metrics = fontMetrics();
    constexpr int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    shown_ = text_;
    int width = text_.isEmpty() ? metrics.horizontalAdvance(QLatin1Char(' '))
                                : metrics.size(flags, text_).width();
    if (maxWidth_ > 0 && width > maxWidth_) {
        // Qt shortens at grapheme boundaries and keeps the text's logical beginning, which a
        // right-to-left title draws at its right end.
        shown_ = metrics.elidedText(text_, Qt::ElideRight, maxWidth_, Qt::TextShowMnemonic);
        width = std::min(maxWidth_, metrics.size(flags, shown_).width());
    }
    textTop_ = 0;
    int height = metrics.height();
    if (encoding_ == TextEncoding::Utf8 && !text_.isEmpty())
        height = FitToInk(width);
    resize(width, height);
}

// A code page 932 caption keeps the face's own line, as it always did. A UTF-8 caption may hold
// glyphs from fallback faces, whose taller lines would push the text down and out of the label
// (Hangul from a CJK face), or whose ink reaches above the line (stacked accents, which Qt's
// bounding boxes do not see): the baseline stays where the face's own line puts it unless the
// ink needs more room above, and the label grows to hold the ink below, up to MostLines lines.
// Returns the label's height.
int TLabel::FitToInk(int width) {
    const QString drawn = WithoutMnemonics(shown_);
    const QFontMetricsF metrics(font());
    const int line = fontMetrics().height();
    const int most = MostLines * line;
    const InkRows ink = InkRowsOf(drawn, font(), width, most);
    // The face's own baseline falls on a whole pixel when drawn, as the ink was measured.
    const qreal needed = -ink.top > qRound(metrics.ascent()) ? -ink.top : metrics.ascent();
    const qreal baseline = std::min<qreal>(needed, most - ink.bottom - 1);
    textTop_ = baseline - LaidOutAscent(drawn, font());
    const int bottom = static_cast<int>(std::ceil(baseline)) + ink.bottom + 1;
    return std::clamp(bottom, line, most);
}
