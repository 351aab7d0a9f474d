// PNG files of RGB pictures, written through kernel/OutputFile.h: a picture that cannot be
// written whole leaves no file.
#include <csetjmp>
#include <optional>

#include <png.h>

#include "backend/headless/HeadlessBackend.h"
#include "kernel/MessageText.h"
#include "kernel/OutputFile.h"

namespace platform::backend::headless {

namespace {

// Registered with libpng both as the error pointer and as the I/O pointer, so a reason that
// WriteData records is still there when EncoderError runs. It only borrows the file, which
// WritePng owns.
struct Sink {
    platform::kernel::OutputFile& file;
    std::string why;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // png_error leaves through the set-up's setjmp; nothing here needs destroying by then.
    if (!sink->file.Write(data, length, sink->why)) png_error(png, "write failed");
}

// Must be passed although it does nothing: given a null flush function, libpng may fall back to
// one that treats the I/O pointer as a FILE*, and here that pointer is a Sink.
void FlushData(png_structp) {}

// The encoder's own reason (memory it could not get, say) ends up in the message; its warnings
// are not for the user.
[[noreturn]] void EncoderError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
    // A reason already set came from the file write and says more than the general "write failed"
    // that follows it, so the first one is kept.
    if (sink->why.empty()) sink->why = message;
    png_longjmp(png, 1);
}

void EncoderWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const RgbImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "nothing to capture (the picture is empty)";
        return false;
    }
    const std::string name = "'" + platform::kernel::FileNameExcerpt(path) + "'";
    std::string why;
    std::optional<platform::kernel::OutputFile> file = platform::kernel::OutputFile::Create(path,
                                                                                            why);
    if (!file) {
        error = "cannot write " + name + ": " + why;
        return false;
    }
    Sink sink{*file, {}};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, &EncoderError,
                                              &EncoderWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Covers both failures: libpng accepts a null png here, and frees png when only info could
        // not be made.
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory writing " + name;
        return false;
    }
    // An error in a libpng call below comes back here as a second return from setjmp. Don't
    // reassign png or info after this point, as a changed local has no defined value after the
    // jump, and add no local whose destructor the jump would skip.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + name + ": " +
                (sink.why.empty() ? "the PNG encoder failed" : sink.why);
        return false;
    }
    png_set_write_fn(png, &sink, &WriteData, &FlushData);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding, so pixels must hold width * height * 3 bytes. In a picture
    // 100 pixels wide, row 2 starts at 2 * 100 * 3 = 600; the cast makes the product a size_t
    // instead of an int.
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(
                               &image.pixels[static_cast<std::size_t>(y) * image.width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Comes only after the encoder has written its end; the failure paths above return without
    // committing.
    if (!file->Commit(why)) {
        error = "cannot write " + name + ": " + why;
        return false;
    }
    return true;
}

}  // namespace platform::backend::headless
