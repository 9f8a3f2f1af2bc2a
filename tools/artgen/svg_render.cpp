/*
 * Loads an SVG file through librsvg, applies the extra stylesheet and draws the document on a new
 * cairo surface; a failure to load, style or draw ends in a message and null.
 */
#include "svg_render.h"

#include <librsvg/rsvg.h>

#include <cstdio>

cairo_surface_t* renderSvg(const std::string& path, int width, int height, const std::string& css)
{
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "artgen: %s: %s\n", path.c_str(), error ? error->message : "cannot read");
        if (error)
            g_error_free(error);
        return nullptr;
    }
    // The stylesheet has to be set before the render call to affect what is drawn.
    if (!css.empty() &&
        !rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(css.data()), css.size(), &error)) {
        std::fprintf(stderr, "artgen: %s: bad stylesheet: %s\n", path.c_str(), error->message);
        g_error_free(error);
        g_object_unref(handle);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport = {0.0, 0.0, double(width), double(height)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The context and handle are done with whether or not drawing worked; the surface is destroyed
    // below on failure, otherwise the caller owns it and must destroy it.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!drawn) {
        std::fprintf(stderr, "artgen: %s: %s\n", path.c_str(), error ? error->message : "cannot render");
        if (error)
            g_error_free(error);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}
