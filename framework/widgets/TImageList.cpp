/*
 * Keeps added pictures as icons in a vector, so each index is the picture's position in the order
 * it was added.
 */
#include "TImageList.h"

#include <QPixmap>

TImageList::TImageList(QObject* owner) : QObject(owner) {}

int TImageList::Add(const QImage& picture) {
    images_.emplace_back(QPixmap::fromImage(picture));
    return Count() - 1;
}

int TImageList::Count() const {
    return static_cast<int>(images_.size());
}

QIcon TImageList::GetIcon(int index) const {
    // Both negative and past-the-end indexes land here.
    if (index < 0 || index >= Count())
        return {};
    return images_[static_cast<std::size_t>(index)];
}
