#pragma once

// A one-line text label. The caption is held as bytes, code page 932 unless said to be UTF-8,
// and read back unchanged; the label is opaque, sized to its caption after every change, and
// draws "&x" as an underlined x and "&&" as one "&". Only the first few hundred characters are
// measured and drawn: no window shows more. It takes no mouse input, and screen readers do not
// see it by itself: its text is the name of the widget it captions, if any.

#include "TextEncoding.h"

#include <QPointer>
#include <QWidget>
#include <string>

class TLabel : public QWidget {
public:
    explicit TLabel(QWidget* parent);

    // More characters than the widest window can show even in the narrowest glyphs.
    static constexpr qsizetype ShownCharacters = 512;
    // A label holding glyphs taller than its face's line grows to at most this many lines: the
    // window's rows stand 28 pixels apart for its 12-pixel text.
    static constexpr int MostLines = 2;

    const std::string& Caption() const { return caption_; }
    TextEncoding CaptionEncoding() const { return encoding_; }
    void SetCaption(std::string caption, TextEncoding encoding = TextEncoding::Cp932);
    void SetTextColor(const QColor& color);
    // At most this wide: a wider caption ends in "…" at the edge, cut between characters and
    // keeping its beginning whichever way it reads. 0, the default, lets the label grow with its
    // caption (and the window's edge cut it).
    void SetMaxWidth(int width);
    // The caption as it reads, "&" marks taken out, however wide it is (its first
    // ShownCharacters characters).
    QString Text() const;
    // The caption as drawn, "&" marks taken out: shortened with "…" when it is too wide.
    QString DrawnText() const;
    // The label captions widget: screen readers read the widget by the label's text as shown,
    // from now on and after every change of the caption.
    void NameWidget(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitToCaption();
    int FitToInk(int width);
    void UpdateNamedWidget();

    std::string caption_;
    TextEncoding encoding_ = TextEncoding::Cp932;
    QString text_;  // the part of the caption that can show
    QString shown_; // text_, or text_ shortened to maxWidth_
    int maxWidth_ = 0;
    qreal textTop_ = 0; // how far below the label's top the text's box starts (above: negative)
    QPointer<QWidget> named_;
};
