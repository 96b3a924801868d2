#pragma once

// A filled circle in its box, drawn in one colour; it takes no mouse input, and screen readers
// do not see it: what it marks is said in the description of the control it stands beside.

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
public:
    explicit TShape(QWidget* parent);

    void SetBrushColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brush_ = Qt::white;
};
