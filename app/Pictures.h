#pragma once

// The pictures the layout stores: the row bullet (a 19 x 19 baseline JPEG, decoded by libjpeg)
// and the program icon.

#include <QIcon>
#include <QImage>

QImage RowBullet();
QIcon ProgramIcon();
