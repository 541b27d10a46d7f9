/*
 * Decodes an 8-bit palette PNG with libpng into a canvas of palette indices and a flat list of
 * colour bytes. Success gives an empty string; a file that cannot be opened, decoded or accepted
 * gives a message instead.
 */
#include "tests/editor/png/png_reader.h"

#include <png.h>

#include <cstdio>

std::string read_indexed_png(const std::string& path, IndexedPng& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "cannot open " + path;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        std::fclose(f);
        png_destroy_read_struct(&png, &info, nullptr);
        return "libpng failed to start";
    }
    // An error in a later libpng call jumps back here, so this must stand before the first read.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return "not a readable PNG: " + path;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    std::string problem;
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
        problem = "not an 8-bit palette PNG: " + path;
    } else {
        const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
        out.pixels = Canvas(w, h);
        png_colorp colours = nullptr;
        int count = 0;
        // The colours belong to libpng's structures, so they are copied out before those are
        // destroyed.
        png_get_PLTE(png, info, &colours, &count);
        out.palette.clear();
        for (int i = 0; i < count; ++i) {
            out.palette.push_back(colours[i].red);
            out.palette.push_back(colours[i].green);
            out.palette.push_back(colours[i].blue);
        }
        // At this format a row is one byte per pixel, the index itself.
        for (int y = 0; y < h; ++y) png_read_row(png, out.pixels.rows[size_t(y)], nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return problem;
}
