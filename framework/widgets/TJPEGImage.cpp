#include "TJPEGImage.h"

#include "Exception.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; we jump back out of
// the decoder and turn the message into an exception once libjpeg's state is released.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ExitWithJump(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<ErrorManager*>(decoder->err);
    errors->base.format_message(decoder, errors->message);
    std::longjmp(errors->jump, 1);
}

void IgnoreWarning(j_common_ptr /*decoder*/, int /*level*/) {}

// Kept free of C++ objects with destructors, as longjmp skips them.
bool DecodeInto(jpeg_decompress_struct& decoder, ErrorManager& errors,
                std::span<const unsigned char> data, QImage& image) {
    if (setjmp(errors.jump) != 0)
        return false;
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    image = QImage(static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height),
                   QImage::Format_RGB888);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(decoder.output_scanline));
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    return true;
}

} // namespace

QImage DecodeJpeg(std::span<const unsigned char> data) {
    jpeg_decompress_struct decoder{};
    ErrorManager errors{};
    decoder.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ExitWithJump;
    errors.base.emit_message = IgnoreWarning;
    QImage image;
    const bool decoded = DecodeInto(decoder, errors, data, image);
    jpeg_destroy_decompress(&decoder);
    if (!decoded)
        throw Exception(errors.message);
    return image;
}
