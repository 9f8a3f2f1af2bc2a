#include "heroine.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Grip {
    Point origin;  // where the arm comes from, outside her
    Point hold;    // where the hand closes on her
};

// Where each of the five hands takes hold, in the order they arrive: waist,
// shoulder, wrist, ankle, hair. They all reach out of the dark behind her.
Grip gripFor(int index, const Skeleton& s)
{
    double c = std::cos(s.lean * Pi / 180.0);
    double sn = std::sin(s.lean * Pi / 180.0);
    switch (index) {
    case 0:
        return {{-30.0, 250.0}, {s.waist.x - 10.0 * c, s.waist.y - 10.0 * sn}};
    case 1:
        return {{-30.0, 110.0}, {s.shoulder.x - 9.0 * c, s.shoulder.y - 9.0 * sn}};
    case 2:
        return {{-20.0, 20.0}, s.frontElbow};
    case 3:
        return {{40.0, 400.0}, s.frontAnkle};
    default:
        return {{-10.0, -20.0}, {s.head.x - 10.0, s.head.y - 8.0}};
    }
}

void drawGhostArm(cairo_t* cr, const Grip& grip, double alpha, int index)
{
    double dx = grip.hold.x - grip.origin.x;
    double dy = grip.hold.y - grip.origin.y;
    double length = std::hypot(dx, dy);
    double ux = dx / length;
    double uy = dy / length;
    // A slight wrong bend in every arm: the elbow bulges the other way.
    double bend = (index % 2 == 0 ? 1.0 : -1.0) * 0.22 * length;
    Point control{grip.origin.x + dx * 0.5 - uy * bend, grip.origin.y + dy * 0.5 + ux * bend};

    Point wrist{grip.hold.x - ux * 10.0, grip.hold.y - uy * 10.0};
    cairo_pattern_t* fade = cairo_pattern_create_linear(grip.origin.x, grip.origin.y, grip.hold.x, grip.hold.y);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.80, 0.88, 0.95, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.25, 0.80, 0.88, 0.95, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.7, 0.82, 0.90, 0.96, alpha * 0.5);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.88, 0.94, 0.98, alpha);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A cold haze round the arm, a faint dark edge, then the pale arm itself:
    // two long bones bent at an elbow that points the wrong way.
    const double widths[] = {18.0, 10.0, 7.0};
    const double strengths[] = {0.3, 0.5, 1.0};
    for (int pass = 0; pass < 3; ++pass) {
        cairo_move_to(cr, grip.origin.x, grip.origin.y);
        cairo_line_to(cr, control.x, control.y);
        cairo_line_to(cr, wrist.x, wrist.y);
        cairo_set_line_width(cr, widths[pass]);
        cairo_push_group(cr);
        cairo_set_source(cr, fade);
        cairo_stroke(cr);
        if (pass == 1) {
            cairo_set_operator(cr, CAIRO_OPERATOR_IN);
            cairo_set_source_rgb(cr, 0.22, 0.28, 0.36);
            cairo_paint(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, strengths[pass]);
    }
    cairo_pattern_destroy(fade);

    // The hand: a narrow palm and four long fingers closing round the hold.
    cairo_save(cr);
    cairo_translate(cr, grip.hold.x, grip.hold.y);
    cairo_rotate(cr, std::atan2(uy, ux));
    cairo_set_source_rgba(cr, 0.90, 0.95, 0.99, alpha);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, -4.0, 0.0, 9.0, 0.0, 2.0 * Pi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.6);
    for (int f = 0; f < 4; ++f) {
        double spread = (f - 1.5) * 3.2;
        cairo_move_to(cr, 2.0, spread);
        cairo_curve_to(cr, 16.0, spread * 1.4, 20.0, spread * 1.2 + 6.0, 14.0 + f, spread + 12.0);
        cairo_stroke(cr);
    }
    cairo_set_source_rgba(cr, 0.30, 0.36, 0.45, alpha * 0.8);
    cairo_set_line_width(cr, 0.8);
    for (int f = 0; f < 4; ++f) {
        double spread = (f - 1.5) * 3.2;
        cairo_arc(cr, 14.0 + f, spread + 12.0, 1.0, 0.0, 2.0 * Pi);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void drawHoldingHands(cairo_t* cr, const Skeleton& body, const Pose& pose, int picture)
{
    for (int i = 0; i < pose.hands; ++i) {
        // Hands tremble a little from picture to picture.
        Grip grip = gripFor(i, body);
        grip.origin.x += ((picture * 7 + i * 3) % 5 - 2) * 2.0;
        grip.origin.y += ((picture * 5 + i * 11) % 5 - 2) * 2.0;
        drawGhostArm(cr, grip, pose.handAlpha, i);
    }
}
