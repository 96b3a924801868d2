#pragma once

// A list of masked pictures: the notification-area icon takes its picture from one of them.

#include <QIcon>
#include <QImage>
#include <QObject>
#include <vector>

class TImageList : public QObject {
public:
    explicit TImageList(QObject* owner);

    // Appends a picture; its transparent pixels are its mask. Returns the new picture's index.
    int Add(const QImage& picture);
    int Count() const;
    // The picture at index as an icon; a null icon when there is no picture there.
    QIcon GetIcon(int index) const;

private:
    std::vector<QIcon> images_;
};
