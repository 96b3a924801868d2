#pragma once

// A one-line text label. The caption is held as code page 932 bytes and read back unchanged; the
// label is opaque, sized to its caption after every change, and draws "&x" as an underlined x
// and "&&" as one "&". Only the first few hundred characters are measured and drawn: no window
// shows more. It takes no mouse input.

#include <QWidget>
#include <string>

class TLabel : public QWidget {
public:
    explicit TLabel(QWidget* parent);

    // More characters than the widest window can show even in the narrowest glyphs.
    static constexpr qsizetype ShownCharacters = 512;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    void SetTextColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitToCaption();

    std::string caption_;
    QString text_; // the part of the caption that can show
};
