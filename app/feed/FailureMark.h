#pragma once

// The window's small mark that some sources are failing: a dot in its bottom right corner, below
// the last row and clear of the bullets, whose tooltip and accessible description name the
// failing sources and why they fail. It is made only in feed mode and shown only while a source
// fails, so the window otherwise looks exactly as it did. The dot itself is a TShape, which takes
// no mouse input: the pointer rests on the mark, which shows the tooltip.

#include <QWidget>

class FailureMark : public QWidget {
public:
    explicit FailureMark(QWidget* window);

    // Shown with these details (FailingSourcesDetails); hidden when they are empty.
    void Show(const QString& details);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeepInCorner();
};
