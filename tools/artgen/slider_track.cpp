#include "slider_track.h"

#include "frontend/slider_layout.h"

namespace {

constexpr double GrooveTop = 13.0;
constexpr double GrooveHeight = 14.0;
constexpr double GrooveMiddle = GrooveTop + GrooveHeight / 2;

void setColour(cairo_t* cr, unsigned rgb, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                          alpha);
}

// A rectangle with round corners of the given radius.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -1.5707963267948966, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5707963267948966);
    cairo_arc(cr, x + r, y + h - r, r, 1.5707963267948966, 3.141592653589793);
    cairo_arc(cr, x + r, y + r, r, 3.141592653589793, 4.71238898038469);
    cairo_close_path(cr);
}

// A bar with round caps whose centres are at x0 and x1.
void capsule(cairo_t* cr, double x0, double x1, double middle, double radius)
{
    cairo_new_path(cr);
    cairo_arc(cr, x1, middle, radius, -1.5707963267948966, 1.5707963267948966);
    cairo_arc(cr, x0, middle, radius, 1.5707963267948966, 4.71238898038469);
    cairo_close_path(cr);
}

}  // namespace

// A dark panel behind the whole row keeps the groove and its ticks apart
// from the room under the menu's veil; its gold hairlines run only along the
// top and bottom, clear of the rows the ticks and the groove stand on.
// The groove's round ends are centred where the knob stands at volume 0 and
// 100, so the knob covers them at either end of its travel; the ticks stand
// above and below the knob's places at 0, 25, 50, 75 and 100.
cairo_surface_t* drawSliderTrack()
{
    const int width = int(SliderTrackWidth);
    const int height = int(SliderTrackHeight);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const double left = sliderTrackPictureX(0);
    const double right = sliderTrackPictureX(100);

    roundedRect(cr, 0.5, 0.5, width - 1.0, height - 1.0, 9.0);
    setColour(cr, 0x0a090e, 0.9);
    cairo_fill(cr);
    setColour(cr, 0xe0b56a, 0.45);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, 12, 1.5);
    cairo_line_to(cr, width - 12, 1.5);
    cairo_move_to(cr, 12, height - 1.5);
    cairo_line_to(cr, width - 12, height - 1.5);
    cairo_stroke(cr);

    cairo_pattern_t* groove = cairo_pattern_create_linear(0, GrooveTop, 0, GrooveTop + GrooveHeight);
    cairo_pattern_add_color_stop_rgb(groove, 0, 0x05 / 255.0, 0x04 / 255.0, 0x07 / 255.0);
    cairo_pattern_add_color_stop_rgb(groove, 1, 0x2a / 255.0, 0x26 / 255.0, 0x30 / 255.0);
    capsule(cr, left, right, GrooveMiddle, GrooveHeight / 2);
    cairo_set_source(cr, groove);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(groove);
    setColour(cr, 0x5a4a30);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    cairo_pattern_t* warm = cairo_pattern_create_linear(left, 0, right, 0);
    cairo_pattern_add_color_stop_rgba(warm, 0, 0x5a / 255.0, 0x3a / 255.0, 0x1a / 255.0, 0.55);
    cairo_pattern_add_color_stop_rgba(warm, 1, 0xe0 / 255.0, 0xb5 / 255.0, 0x6a / 255.0, 0.55);
    capsule(cr, left, right, GrooveMiddle, 2.0);
    cairo_set_source(cr, warm);
    cairo_fill(cr);
    cairo_pattern_destroy(warm);

    setColour(cr, 0x8a7450);
    cairo_set_line_width(cr, 1.5);
    for (int volume = 0; volume <= 100; volume += 25) {
        const double x = sliderTrackPictureX(volume);
        const double length = volume % 50 == 0 ? 5.0 : 3.0;
        cairo_move_to(cr, x, GrooveTop - 2 - length);
        cairo_line_to(cr, x, GrooveTop - 2);
        cairo_move_to(cr, x, GrooveTop + GrooveHeight + 2);
        cairo_line_to(cr, x, GrooveTop + GrooveHeight + 2 + length);
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}
