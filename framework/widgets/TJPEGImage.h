#pragma once

// A JPEG picture decoded through the libjpeg API (not Qt's image plugins).

#include <QImage>
#include <span>

// Decodes a baseline or progressive JPEG held in memory into RGB pixels. Raises Exception with
// libjpeg's own message when the data is not a readable JPEG.
QImage DecodeJpeg(std::span<const unsigned char> data);
