/*
 * Turns a pose into joint positions and paints the figure over them with cairo, back to front, so
 * that later shapes hide the seams of earlier ones. The torso is laid out along one leaning line
 * from the hip, the arms follow their angles, and the legs are solved backwards from the foot
 * targets. Head and hair are drawn in coordinates centred on the head, while the dress and collar
 * use offsets turned with the torso. The remaining passes work on what is already painted: they
 * read its alpha or slip colour beneath it, so they depend on transparent pixels around the
 * figure.
 */
#include "heroine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Bone lengths in pixels before the figure is scaled; together they limit how far a foot can be
// from the hip.
constexpr double Thigh = 78.0;
constexpr double Shin = 73.0;

struct Colour {
    double r, g, b;
};

// One palette for every picture of her, shared with her portrait: a slate
// sailor dress under moonlight, dark hair, and the red of the bow and the
// neckerchief that make her readable at a glance.
constexpr Colour Outline{0.04, 0.04, 0.07};
constexpr Colour Dress{0.20, 0.25, 0.38};
constexpr Colour DressLight{0.36, 0.44, 0.62};
constexpr Colour Skin{0.93, 0.84, 0.77};
constexpr Colour SkinShade{0.74, 0.62, 0.58};
constexpr Colour Hair{0.09, 0.07, 0.11};
constexpr Colour HairLight{0.25, 0.26, 0.38};
constexpr Colour Accent{0.80, 0.10, 0.17};
constexpr Colour Stocking{0.10, 0.10, 0.14};
constexpr Colour Boot{0.24, 0.16, 0.12};
constexpr Colour Collar{0.86, 0.87, 0.90};

double rad(double degrees) { return degrees * Pi / 180.0; }

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point scaled(Point a, double k) { return {a.x * k, a.y * k}; }

// Unit vector of a limb angle: 0 straight down, positive towards +x.
Point downward(double degrees) { return {std::sin(rad(degrees)), std::cos(rad(degrees))}; }
// Unit vector of the torso: 0 straight up, positive leaning towards +x.
Point upward(double degrees) { return {std::sin(rad(degrees)), -std::cos(rad(degrees))}; }

// Knee of a two-bone leg reaching the ankle target, bent towards the front.
Point kneeFor(Point hip, Point& ankle)
{
    // The hip, knee and ankle form a triangle with two known sides, so the distance to the target
    // settles the knee.
    double dx = ankle.x - hip.x;
    double dy = ankle.y - hip.y;
    // The upper limit, 150.5, keeps the leg just short of straight, and the lower one keeps the
    // division below away from zero. Both lie within what bones of 78 and 73 can span.
    double d = std::clamp(std::hypot(dx, dy), 8.0, Thigh + Shin - 0.5);
    double theta = std::atan2(dy, dx);
    // Writes the reachable ankle back to the caller, so boot and shin still meet. A target 160 px
    // straight below the hip becomes 150.5 px below it.
    ankle = {hip.x + d * std::cos(theta), hip.y + d * std::sin(theta)};
    // Law of cosines for the angle at the hip between the thigh and the line to the ankle. At d =
    // 140 the cosine is about 0.932 and alpha about 21 degrees.
    double alpha = std::acos(std::clamp((Thigh * Thigh + d * d - Shin * Shin) / (2.0 * Thigh * d), -1.0, 1.0));
    // With y pointing down, subtracting alpha swings the thigh towards +x for a foot below the
    // hip. In the 140 px case the knee lands about 28 px in front of the hip and 73 px below it.
    return {hip.x + Thigh * std::cos(theta - alpha), hip.y + Thigh * std::sin(theta - alpha)};
}

void setColour(cairo_t* cr, Colour c, double shade = 1.0)
{
    cairo_set_source_rgb(cr, c.r * shade, c.g * shade, c.b * shade);
}

// A two-segment limb drawn as round-capped strokes with a dark outline.
void strokeLimb(cairo_t* cr, Point a, Point b, Point c, double w1, double w2, Colour colour, double shade)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Both segments get their outline before either gets its colour; finishing one segment at a
    // time would leave a dark ring across the joint. The extra 3 px shows as 1.5 px on each side.
    for (int pass = 0; pass < 2; ++pass) {
        double extra = pass == 0 ? 3.0 : 0.0;
        if (pass == 0)
            setColour(cr, Outline);
        else
            setColour(cr, colour, shade);
        cairo_set_line_width(cr, w1 + extra);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        cairo_set_line_width(cr, w2 + extra);
        cairo_move_to(cr, b.x, b.y);
        cairo_line_to(cr, c.x, c.y);
        cairo_stroke(cr);
    }
}

// Expects the caller's path to be ready and leaves it empty, since the final stroke consumes it.
// The outline straddles the path, so 0.8 px lies outside the shape.
void fillOutlined(cairo_t* cr, Colour colour, double shade)
{
    setColour(cr, colour, shade);
    cairo_fill_preserve(cr);
    setColour(cr, Outline);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void drawLeg(cairo_t* cr, Point hip, Point knee, Point ankle, double shade)
{
    strokeLimb(cr, hip, knee, ankle, 17.0, 12.0, Stocking, shade);
    // Boot: a rounded toe pointing forward along the ground.
    cairo_save(cr);
    cairo_translate(cr, ankle.x, ankle.y);
    // The boot tips slightly with the shin: a knee 28 px ahead of the ankle gives a tilt of 5.6
    // and lifts the toe by about 1.7 degrees. The clamp keeps the turn between 6 degrees down and
    // 9 degrees up.
    double tilt = std::clamp((knee.x - ankle.x) * 0.2, -20.0, 30.0);
    cairo_rotate(cr, rad(-tilt * 0.3));
    cairo_move_to(cr, -7.0, -8.0);
    cairo_line_to(cr, 6.0, -6.0);
    cairo_curve_to(cr, 18.0, -4.0, 21.0, 2.0, 20.0, 6.0);
    cairo_line_to(cr, -8.0, 6.0);
    cairo_close_path(cr);
    fillOutlined(cr, Boot, shade);
    cairo_restore(cr);
}

void drawArm(cairo_t* cr, Point shoulder, Point elbow, Point hand, double shade)
{
    strokeLimb(cr, shoulder, elbow, hand, 14.0, 11.0, Dress, shade * 1.1);
    // The blouse's white cuff showing at the end of the sleeve.
    Point cuff{hand.x + (elbow.x - hand.x) * 0.12, hand.y + (elbow.y - hand.y) * 0.12};
    // Flat ends keep the cuff a clean band. On a 52 px forearm it runs from 10.4 to about 6.2 px
    // from the hand's centre, just clear of the hand's 6 px radius. The cap style stays set on the
    // context afterwards.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 12.0);
    setColour(cr, Collar, shade);
    cairo_move_to(cr, hand.x + (elbow.x - hand.x) * 0.2, hand.y + (elbow.y - hand.y) * 0.2);
    cairo_line_to(cr, cuff.x, cuff.y);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, hand.x, hand.y, 6.0, 0.0, 2.0 * Pi);
    fillOutlined(cr, Skin, shade);
}

void drawDress(cairo_t* cr, const Skeleton& s)
{
    // Points out of her chest, at right angles to the torso, so the widths below turn with the
    // lean.
    Point fwd{std::cos(rad(s.lean)), std::sin(rad(s.lean))};
    // The knees are sorted by position, not by leg, so the hem does not cross itself when the back
    // leg swings ahead.
    Point kneeFront = s.frontKnee.x > s.backKnee.x ? s.frontKnee : s.backKnee;
    Point kneeBack = s.frontKnee.x > s.backKnee.x ? s.backKnee : s.frontKnee;
    Point hemFront = add(kneeFront, {12.0, 6.0});
    Point hemBack = add(kneeBack, {-14.0, 8.0});
    Point shoulderBack = add(s.shoulder, scaled(fwd, -14.0));
    Point shoulderFront = add(s.shoulder, scaled(fwd, 12.0));
    Point waistFront = add(s.waist, scaled(fwd, 12.0));
    Point waistBack = add(s.waist, scaled(fwd, -13.0));
    Point neckBack = add(s.neck, scaled(fwd, -8.0));
    Point neckFront = add(s.neck, scaled(fwd, 6.0));
    cairo_new_path(cr);
    // The outline runs from the nape to the throat, down the front, along the hem and up the back.
    // The hem corners follow the knees, which is how the skirt widens with a stride.
    cairo_move_to(cr, neckBack.x, neckBack.y);
    cairo_line_to(cr, neckFront.x, neckFront.y);
    cairo_curve_to(cr, shoulderFront.x + fwd.x * 6.0, shoulderFront.y + fwd.y * 6.0, waistFront.x + fwd.x * 5.0,
                   waistFront.y + fwd.y * 5.0, waistFront.x, waistFront.y);
    cairo_curve_to(cr, waistFront.x + fwd.x * 10.0, waistFront.y + fwd.y * 10.0, hemFront.x, hemFront.y - 10.0,
                   hemFront.x, hemFront.y);
    // Both control points sit below the lower corner, so the hem sags. With level corners the
    // middle drops 3 px: three eighths of 6 plus three eighths of 2.
    cairo_curve_to(cr, (hemFront.x + hemBack.x) / 2.0, std::max(hemFront.y, hemBack.y) + 6.0,
                   (hemFront.x + hemBack.x) / 2.0, std::max(hemFront.y, hemBack.y) + 2.0, hemBack.x, hemBack.y);
    cairo_curve_to(cr, hemBack.x, hemBack.y - 20.0, waistBack.x - fwd.x * 12.0, waistBack.y - fwd.y * 12.0,
                   waistBack.x, waistBack.y);
    cairo_curve_to(cr, waistBack.x - fwd.x * 3.0, waistBack.y - fwd.y * 3.0, shoulderBack.x - fwd.x * 4.0,
                   shoulderBack.y - fwd.y * 4.0, neckBack.x, neckBack.y);
    cairo_close_path(cr);
    // Moonlight falls from the upper left: the dress is lighter at the back and top.
    cairo_pattern_t* light = cairo_pattern_create_linear(s.neck.x - 30.0, s.neck.y, s.hip.x + 30.0, s.hip.y + 60.0);
    cairo_pattern_add_color_stop_rgb(light, 0.0, DressLight.r, DressLight.g, DressLight.b);
    cairo_pattern_add_color_stop_rgb(light, 0.55, Dress.r, Dress.g, Dress.b);
    cairo_pattern_add_color_stop_rgb(light, 1.0, Dress.r * 0.6, Dress.g * 0.6, Dress.b * 0.6);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so this releases only the one taken
    // here.
    cairo_pattern_destroy(light);
    setColour(cr, Outline);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // Sash at the waist.
    cairo_set_line_width(cr, 5.0);
    // Drawn after the outline so that the sash covers it at both sides. Its caps are those the
    // last limb left behind: round when drawHeroine has just drawn the front leg.
    setColour(cr, Dress, 0.55);
    cairo_move_to(cr, waistBack.x, waistBack.y);
    cairo_line_to(cr, waistFront.x, waistFront.y);
    cairo_stroke(cr);
}

void drawLongHair(cairo_t* cr, const Skeleton& s, double swing)
{
    cairo_save(cr);
    cairo_translate(cr, s.head.x, s.head.y);
    // The hair turns less than the head does, so it seems to hang under its own weight. A lean of
    // 10 with a head angle of 20 and no swing gives 13 degrees.
    cairo_rotate(cr, rad(s.headAngle * 0.5 + s.lean * 0.3 - swing * 0.4));
    cairo_new_path(cr);
    cairo_move_to(cr, -2.0, -20.0);
    cairo_curve_to(cr, -30.0, -16.0, -30.0, 30.0, -34.0, 78.0);
    cairo_curve_to(cr, -26.0, 84.0, -16.0, 80.0, -10.0, 74.0);
    cairo_curve_to(cr, -8.0, 40.0, 0.0, 20.0, 6.0, 4.0);
    cairo_close_path(cr);
    fillOutlined(cr, Hair, 1.0);
    cairo_restore(cr);
}

// Uses head coordinates, so drawHead must have set its transform first. The mouth opens above a
// fear of 0.3 and the white of the eye shows above 0.5, so 0.4 gives an open mouth with a plain
// dark eye.
void drawFace(cairo_t* cr, double fear)
{
    setColour(cr, Outline);
    double eyeSize = 2.4 + 1.0 * fear;
    if (fear > 0.5) {
        cairo_arc(cr, 9.0, -2.0, eyeSize + 0.8, 0.0, 2.0 * Pi);
        cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
        cairo_fill(cr);
        setColour(cr, Outline);
    }
    // Painted over the white, whose colour had to be replaced first. The radius grows from about
    // 1.6 when calm to 2.2 at full fear.
    cairo_arc(cr, 9.5, -2.0, eyeSize * 0.65, 0.0, 2.0 * Pi);
    cairo_fill(cr);
    // Brow lifts with fear.
    cairo_set_line_width(cr, 1.6);
    // The rear end of the brow rises by up to 2 px and the front end by only 0.5, which slants it
    // as fear grows.
    cairo_move_to(cr, 4.0, -8.0 - 2.0 * fear);
    cairo_line_to(cr, 13.0, -8.0 - 0.5 * fear);
    cairo_stroke(cr);
    if (fear > 0.3) {
        cairo_arc(cr, 13.5, 11.0, 1.5 + 2.0 * fear, 0.0, 2.0 * Pi);
        cairo_set_source_rgb(cr, 0.25, 0.06, 0.08);
        cairo_fill(cr);
    } else {
        setColour(cr, SkinShade, 0.7);
        cairo_move_to(cr, 11.0, 11.0);
        cairo_line_to(cr, 16.0, 10.5);
        cairo_stroke(cr);
    }
    // Cheek shading on the side away from the light.
    setColour(cr, SkinShade);
    cairo_arc(cr, 4.0, 6.0, 4.0, 0.0, 2.0 * Pi);
    cairo_set_source_rgba(cr, 0.85, 0.45, 0.45, 0.25);
    cairo_fill(cr);
}

// The red ribbon at the back of her head, the same in her portrait: two
// rounded loops over a knot, two short tails hanging from it.
void drawBow(cairo_t* cr)
{
    const Point knot{-15.0, -17.0};
    cairo_new_path(cr);
    cairo_move_to(cr, knot.x, knot.y);
    cairo_curve_to(cr, -18.0, -27.0, -30.0, -36.0, -33.0, -27.0);
    cairo_curve_to(cr, -35.0, -20.0, -26.0, -16.0, knot.x, knot.y);
    cairo_close_path(cr);
    // A second loop in the same path, so one call fills and outlines both.
    cairo_move_to(cr, knot.x, knot.y);
    cairo_curve_to(cr, -10.0, -28.0, -2.0, -37.0, 4.0, -31.0);
    cairo_curve_to(cr, 7.0, -26.0, -4.0, -20.0, knot.x, knot.y);
    cairo_close_path(cr);
    fillOutlined(cr, Accent, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, knot.x - 2.0, knot.y + 1.0);
    cairo_line_to(cr, -27.0, -3.0);
    cairo_line_to(cr, -22.0, -2.0);
    cairo_line_to(cr, knot.x + 1.0, knot.y + 2.0);
    cairo_close_path(cr);
    fillOutlined(cr, Accent, 0.72);
    // The shaded underside of each loop, then the knot.
    cairo_new_path(cr);
    cairo_move_to(cr, knot.x, knot.y);
    cairo_curve_to(cr, -24.0, -19.0, -31.0, -21.0, -33.0, -26.0);
    cairo_curve_to(cr, -31.0, -18.0, -24.0, -16.0, knot.x, knot.y);
    cairo_close_path(cr);
    setColour(cr, Accent, 0.6);
    cairo_fill(cr);
    cairo_new_path(cr);
    // Comes last to hide the point where the loops and tails meet.
    cairo_arc(cr, knot.x, knot.y, 3.6, 0.0, 2.0 * Pi);
    fillOutlined(cr, Accent, 0.8);
}

void drawHead(cairo_t* cr, const Skeleton& s, double fear)
{
    cairo_save(cr);
    cairo_translate(cr, s.head.x, s.head.y);
    // The whole head turns about its centre, and everything up to the restore, bow included, turns
    // with it.
    cairo_rotate(cr, rad(s.headAngle));
    // Skull and face in profile, nose and chin towards +x.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, -21.0);
    cairo_curve_to(cr, 14.0, -21.0, 20.0, -12.0, 20.0, -4.0);
    cairo_line_to(cr, 23.0, 3.0);
    cairo_line_to(cr, 19.0, 5.0);
    cairo_curve_to(cr, 19.0, 12.0, 16.0, 18.0, 8.0, 19.0);
    cairo_curve_to(cr, 0.0, 20.0, -12.0, 16.0, -17.0, 6.0);
    cairo_curve_to(cr, -21.0, -6.0, -14.0, -21.0, 0.0, -21.0);
    cairo_close_path(cr);
    fillOutlined(cr, Skin, 1.0);
    drawFace(cr, fear);
    // Hair cap with a fringe over the brow.
    cairo_new_path(cr);
    // Follows the face so that the hair overlaps the skull's outline.
    cairo_move_to(cr, 17.0, -9.0);
    cairo_curve_to(cr, 18.0, -22.0, 4.0, -27.0, -6.0, -25.0);
    cairo_curve_to(cr, -20.0, -22.0, -26.0, -6.0, -20.0, 10.0);
    cairo_curve_to(cr, -14.0, 4.0, -6.0, 2.0, -3.0, -6.0);
    cairo_curve_to(cr, 2.0, -12.0, 10.0, -11.0, 17.0, -9.0);
    cairo_close_path(cr);
    fillOutlined(cr, Hair, 1.0);
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgba(cr, HairLight.r, HairLight.g, HairLight.b, 0.9);
    // Angles run clockwise from +x here because y points down, so 200 to 255 degrees is the upper
    // back of the head, where the moonlight falls.
    cairo_arc(cr, -2.0, -4.0, 18.0, rad(200.0), rad(255.0));
    cairo_stroke(cr);
    drawBow(cr);
    cairo_restore(cr);
}

// The sailor collar, as in her portrait: a square white flap over her back
// with a red stripe along its edge, a white V at her throat, and the red
// neckerchief knotted under it with its two ends hanging.
void drawCollar(cairo_t* cr, const Skeleton& s, double swing)
{
    Point fwd{std::cos(rad(s.lean)), std::sin(rad(s.lean))};
    Point down = scaled(upward(s.lean), -1.0);
    // Maps an offset from the neck, measured along the torso's own axes, to picture pixels. At
    // lean 0, at(8, 11) is 8 px right and 11 px down; at lean 30 it is about 1.4 px right and 13.5
    // px down.
    auto at = [&](double forward, double below) { return add(add(s.neck, scaled(fwd, forward)), scaled(down, below)); };
    Point flap[] = {at(-6.0, -1.0), at(3.0, 1.0), at(-4.0, 26.0), at(-17.0, 24.0)};
    cairo_new_path(cr);
    cairo_move_to(cr, flap[0].x, flap[0].y);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, flap[i].x, flap[i].y);
    cairo_close_path(cr);
    fillOutlined(cr, Collar, 0.9);
    // Lies just inside the flap's edge and is left open at the neck side.
    Point stripe[] = {at(-14.5, 20.5), at(-5.0, 22.0), at(0.5, 3.0)};
    cairo_new_path(cr);
    cairo_move_to(cr, stripe[0].x, stripe[0].y);
    cairo_line_to(cr, stripe[1].x, stripe[1].y);
    cairo_line_to(cr, stripe[2].x, stripe[2].y);
    setColour(cr, Accent);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);

    Point v[] = {at(-2.0, -1.0), at(9.0, -1.0), at(7.0, 13.0)};
    cairo_new_path(cr);
    cairo_move_to(cr, v[0].x, v[0].y);
    cairo_line_to(cr, v[1].x, v[1].y);
    cairo_line_to(cr, v[2].x, v[2].y);
    cairo_close_path(cr);
    fillOutlined(cr, Collar, 0.95);
    // Swing beyond the clamp has no further effect, so the ends shift by -2.5 to 5 px. The second
    // end takes 0.6 of that, which spreads the two apart as they move.
    double flutter = std::clamp(swing, -10.0, 20.0) * 0.25;
    Point knot = at(8.0, 11.0);
    Point ends[] = {at(11.0 + flutter, 30.0), at(15.0 + flutter, 28.0), at(9.0 + flutter * 0.6, 32.0),
                    at(5.0 + flutter * 0.6, 31.0)};
    cairo_new_path(cr);
    cairo_move_to(cr, knot.x, knot.y);
    cairo_line_to(cr, ends[0].x, ends[0].y);
    cairo_line_to(cr, ends[1].x, ends[1].y);
    cairo_close_path(cr);
    cairo_move_to(cr, knot.x, knot.y);
    cairo_line_to(cr, ends[2].x, ends[2].y);
    cairo_line_to(cr, ends[3].x, ends[3].y);
    cairo_close_path(cr);
    fillOutlined(cr, Accent, 0.85);
    cairo_new_path(cr);
    cairo_arc(cr, knot.x, knot.y, 3.2, 0.0, 2.0 * Pi);
    fillOutlined(cr, Accent, 1.0);
}

}  // namespace

// Torso joints sit at fixed distances from the hip, so lean pivots the upper body about the pelvis
// and leaves the feet where they are.
Skeleton buildSkeleton(const Pose& pose)
{
    Skeleton s;
    s.lean = pose.lean;
    // Head tilt adds to the lean: 10 and 15 make 25 degrees, and the head then swings about the
    // neck.
    s.headAngle = pose.lean + pose.headTilt;
    Point up = upward(pose.lean);
    s.hip = pose.hip;
    s.waist = add(pose.hip, scaled(up, 30.0));
    s.shoulder = add(pose.hip, scaled(up, 82.0));
    s.neck = add(pose.hip, scaled(up, 94.0));
    s.head = add(s.neck, scaled(upward(s.headAngle), 23.0));
    // Arm angles are measured from the vertical, not from the torso, so a change of lean moves the
    // shoulder but does not turn the arms. The lower angle is likewise independent of the upper
    // one.
    s.backElbow = add(s.shoulder, scaled(downward(pose.backArm.upper), 56.0));
    s.backHand = add(s.backElbow, scaled(downward(pose.backArm.lower), 52.0));
    s.frontElbow = add(s.shoulder, scaled(downward(pose.frontArm.upper), 56.0));
    s.frontHand = add(s.frontElbow, scaled(downward(pose.frontArm.lower), 52.0));
    // The target must be copied in before kneeFor runs, because kneeFor may pull it within reach.
    s.backAnkle = pose.backFoot;
    s.backKnee = kneeFor(pose.hip, s.backAnkle);
    s.frontAnkle = pose.frontFoot;
    s.frontKnee = kneeFor(pose.hip, s.frontAnkle);
    return s;
}

// The order of calls is the depth order. The hair and far limbs go first, the dress then covers
// the tops of both legs, and the near arm ends up over everything. The 0.62 shade darkens the far
// limbs so that they read as further away.
void drawHeroine(cairo_t* cr, const Pose& pose)
{
    Skeleton s = buildSkeleton(pose);
    drawLongHair(cr, s, pose.hairSwing);
    drawLeg(cr, s.hip, s.backKnee, s.backAnkle, 0.62);
    drawArm(cr, s.shoulder, s.backElbow, s.backHand, 0.62);
    drawLeg(cr, s.hip, s.frontKnee, s.frontAnkle, 0.9);
    drawDress(cr, s);
    drawCollar(cr, s, pose.hairSwing);
    drawHead(cr, s, pose.fear);
    drawArm(cr, s.shoulder, s.frontElbow, s.frontHand, 1.0);
}

void addRimLight(cairo_surface_t* figure)
{
    int width = cairo_image_surface_get_width(figure);
    int height = cairo_image_surface_get_height(figure);
    // The rim is the figure minus itself shifted away from the moon (upper
    // left): a thin band along her upper-left edges, tinted moonlight.
    cairo_surface_t* rim = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(rim);
    cairo_set_source_rgba(cr, 0.70, 0.80, 1.0, 1.0);
    // The figure serves only as a mask here: its alpha is filled with one flat moonlight colour.
    cairo_mask_surface(cr, figure, 0.0, 0.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 1.0);
    // Erases all that a copy moved 2.5 px right and 2 px down still covers, leaving the edges that
    // face the upper left.
    cairo_mask_surface(cr, figure, 2.5, 2.0);
    cairo_destroy(cr);

    cr = cairo_create(figure);
    // ATOP keeps the figure's alpha, so no light spills outside her. At 0.55 strength an opaque
    // red channel of 0.20 becomes about 0.475.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_surface(cr, rim, 0.0, 0.0);
    cairo_paint_with_alpha(cr, 0.55);
    cairo_destroy(cr);
    cairo_surface_destroy(rim);
}

// Widens the silhouette, so running it before addRimLight would put the light on the dark band
// instead of on her edges.
void addDarkEdge(cairo_surface_t* figure)
{
    int width = cairo_image_surface_get_width(figure);
    int height = cairo_image_surface_get_height(figure);
    // Her silhouette stamped in shadow colour around a small circle, then
    // put under her: a band about two pixels wide that keeps her outline
    // against pale things behind her (the ghost of the last room).
    cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(shape);
    // A separate copy is needed because the stamps below change the figure while its original
    // shape is still being used as the mask.
    cairo_set_source_surface(cr, figure, 0.0, 0.0);
    cairo_paint(cr);
    cairo_destroy(cr);

    cr = cairo_create(figure);
    // Drawing underneath leaves her opaque pixels untouched.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_set_source_rgba(cr, Outline.r, Outline.g, Outline.b, 0.45);
    // Twelve stamps, 30 degrees apart, build up where they overlap: one gives 0.45 opacity, two
    // about 0.70 and three about 0.83, so the band fades outwards.
    for (int step = 0; step < 12; ++step) {
        double angle = step * Pi / 6.0;
        cairo_mask_surface(cr, shape, 2.0 * std::cos(angle), 2.0 * std::sin(angle));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(shape);
}

void drawContactShadow(cairo_t* cr, const Skeleton& body)
{
    // The hip counts too, so the shadow still lies under a body that is not above its feet. Ankles
    // at 100 and 130 with the hip at 112 give a span of 86 to 156. The larger margin in front
    // makes room for the boot's toe.
    double left = std::min({body.backAnkle.x, body.frontAnkle.x, body.hip.x}) - 14.0;
    double right = std::max({body.backAnkle.x, body.frontAnkle.x, body.hip.x}) + 26.0;
    double centre = (left + right) / 2.0;
    // The boot's sole is 6 px below the ankle. The height is fixed, so the shadow stays on the
    // floor when a foot is lifted.
    double floorY = HeroineGround + 6.0;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OVER);
    cairo_translate(cr, centre, floorY);
    // Stretches a unit circle into a flat ellipse. The margins alone make it 40 px wide, so the
    // scale cannot be zero.
    cairo_scale(cr, (right - left) / 2.0, 6.0);
    cairo_pattern_t* shade = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.0, 0.0, 0.0, 0.0, 0.42);
    cairo_pattern_add_color_stop_rgba(shade, 0.6, 0.0, 0.0, 0.0, 0.25);
    cairo_pattern_add_color_stop_rgba(shade, 1.0, 0.0, 0.0, 0.0, 0.0);
    // The gradient is fixed to the transform in force at this call, so it must follow the scale in
    // order to fade out exactly at the ellipse's rim.
    cairo_set_source(cr, shade);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * Pi);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}
