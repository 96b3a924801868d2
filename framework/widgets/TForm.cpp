#include "TForm.h"

#include "TApplication.h"

#include <QCloseEvent>

TForm::TForm(TApplication* /*owner*/) : QWidget(nullptr) {}

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    TApplication::Instance().Terminate();
}
