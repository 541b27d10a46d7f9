/*
 * Turns a canvas of palette indices into PNG bytes in memory, then puts them on disk. write_png
 * refuses an empty canvas and has encode fill a buffer through libpng's write callback. Only a
 * finished buffer reaches write_file_atomic, so an encoding failure leaves the target untouched.
 */
#include "editor/render/png_writer.h"

#include <png.h>

#include "formats/bytes.h"

namespace {

// Adding 31 before dividing by 63 rounds to the nearest value: 32 gives (8160 + 31) / 63 = 130,
// and 63 gives 255.
png_byte scale(uint8_t c) { return png_byte((unsigned(c) * 255 + 31) / 63); }

void append_to(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flush_nothing(png_structp) {}

// Encodes the whole PNG in memory. libpng reports errors by longjmp; nothing
// here owns resources that the jump would skip except the write struct.
bool encode(Bytes& out, const Canvas& canvas, const Palette& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a libpng call below returns here with a nonzero value; out may then hold part of
    // an image, which write_png drops.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_to, flush_nothing);
    png_set_IHDR(png, info, png_uint_32(canvas.width), png_uint_32(canvas.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (size_t i = 0; i < 256; ++i) {
        colours[i].red = scale(palette[i].r);
        colours[i].green = scale(palette[i].g);
        colours[i].blue = scale(palette[i].b);
    }
    // All 256 entries are written, so whatever index a canvas byte holds has a colour.
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < canvas.height; ++y) png_write_row(png, canvas.rows[size_t(y)]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string write_png(const std::string& path, const Canvas& canvas, const Palette& palette) {
    if (canvas.width <= 0 || canvas.height <= 0) return "the picture is empty";
    Bytes png;
    if (!encode(png, canvas, palette)) return "cannot encode the picture for \"" + path + "\"";
    if (Status written = write_file_atomic(path, png); !written) return "cannot write " + written.message();
    return "";
}
