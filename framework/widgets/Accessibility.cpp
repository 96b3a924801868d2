/*
 * Registers a factory that Qt asks for each object's accessible interface. A TImage gets a button
 * whose Press action clicks it. A TForm gets a window whose children leave out labels, shapes and
 * child windows. Every other object gets null, so Qt uses its own interface.
 */
#include "Accessibility.h"

#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TShape.h"

#include <QAccessibleWidget>
#include <QTimer>
#include <mutex>

namespace {

class AccessibleButton : public QAccessibleWidget {
public:
    explicit AccessibleButton(TImage* image) : QAccessibleWidget(image, QAccessible::Button) {}

    QStringList actionNames() const override {
        // Press comes first, ahead of the widget's own actions.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    // Clicked once the reader's request has been answered: a click may open an error box, whose
    // loop must not hold the reader's call.
    void doAction(const QString& actionName) override {
        if (actionName != pressAction())
            return QAccessibleWidget::doAction(actionName);
        auto* image = static_cast<TImage*>(widget());
        // With the image as context, the queued click is dropped if the image is deleted before
        // the loop runs it.
        QTimer::singleShot(0, image, [image] { image->Click(); });
    }
};

// A window whose children are its widgets but not its labels and shapes.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // The list is rebuilt on each call, so the count, the child at an index and indexOfChild agree
    // only while the form's children stay the same.
    int childCount() const override { return static_cast<int>(Shown().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr)
            return -1;
        // Gives -1 for an object that is not a widget or not among the shown children.
        return static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        // Direct children only: widgets further down are reported by their own parents.
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && dynamic_cast<TLabel*>(child) == nullptr &&
                dynamic_cast<TShape*>(child) == nullptr)
                shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface* ProgramInterface(const QString& /*className*/, QObject* object) {
    if (auto* image = dynamic_cast<TImage*>(object))
        return new AccessibleButton(image);
    if (auto* form = dynamic_cast<TForm*>(object))
        return new AccessibleWindow(form);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static std::once_flag installed;
    // Each TForm constructor calls this; call_once keeps the factory from being installed twice.
    std::call_once(installed, [] { QAccessible::installFactory(ProgramInterface); });
}
