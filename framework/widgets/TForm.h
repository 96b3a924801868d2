#pragma once

// A top-level window of the program. Closing the main form ends the program at once.

#include <QWidget>

class TApplication;

class TForm : public QWidget {
public:
    explicit TForm(TApplication* owner);

protected:
    void closeEvent(QCloseEvent* event) override;
};
