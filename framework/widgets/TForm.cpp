#include "TForm.h"

#include "Accessibility.h"
#include "TApplication.h"

#include <QCloseEvent>

TForm::TForm(TApplication* /*owner*/) : QWidget(nullptr) {
    InstallAccessibility();
}

void TForm::closeEvent(QCloseEvent* event) {
    event->accept();
    TApplication::Instance().Terminate();
}
