#pragma once

// The pictures the layout stores: the row bullet (a 19 x 19 baseline JPEG, decoded by libjpeg)
// the program icon, and the 16 x 16 masked tray picture.

#include <QIcon>
#include <QImage>

QImage RowBullet();
QIcon ProgramIcon();
QImage TrayPicture();
