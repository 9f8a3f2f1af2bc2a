// Yomika's sprite series: 38 pictures of 225 x 375, facing right, with her
// feet near row 325 and the top of her head about 40 px down: drawn at
// HeroineScale about her head, so that the floor shows below her feet. A pose holds
// joint angles and foot targets; drawing turns a pose into a skeleton and
// paints her over it, then the pale hands that hold her in the caught series.
#pragma once

#include <cairo.h>

constexpr int HeroineWidth = 225;
constexpr int HeroineHeight = 375;
constexpr int HeroinePictures = 38;
constexpr double HeroineGround = 333.0;  // ankle height when standing, before the scale
constexpr double HeroineScale = 0.95;    // the whole figure, about the top of her head
constexpr double HeroineTopX = 112.0;
constexpr double HeroineTopY = 40.0;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Angles are in degrees from straight down, positive towards the front (+x).
struct ArmPose {
    double upper = 0.0;
    double lower = 0.0;
};

struct Pose {
    Point hip;               // pelvis, picture pixels
    double lean = 0.0;       // torso from upright, positive = forward
    double headTilt = 0.0;   // head relative to the torso, positive = down and forward
    ArmPose backArm;
    ArmPose frontArm;
    Point backFoot;          // ankle targets
    Point frontFoot;
    double hairSwing = 0.0;  // degrees the hair and neckerchief trail behind
    int hands = 0;           // pale hands holding her, 0 to 5
    double handAlpha = 0.0;  // their opacity
    double fear = 0.0;       // 0 calm .. 1 terrified (eyes, mouth)
};

// The skeleton computed from a pose.
struct Skeleton {
    Point hip, waist, shoulder, neck, head;
    Point backElbow, backHand, frontElbow, frontHand;
    Point backKnee, backAnkle, frontKnee, frontAnkle;
    double lean = 0.0;
    double headAngle = 0.0;
};

Pose heroinePose(int picture);
Skeleton buildSkeleton(const Pose& pose);
void drawHeroine(cairo_t* cr, const Pose& pose);
// Lights her upper-left edges with a thin band of moonlight, in place.
void addRimLight(cairo_surface_t* figure);
// Rings her outline with a thin band of shadow, in place.
void addDarkEdge(cairo_surface_t* figure);
// Her soft shadow on the floor, put under what is drawn already.
void drawContactShadow(cairo_t* cr, const Skeleton& body);
void drawHoldingHands(cairo_t* cr, const Skeleton& body, const Pose& pose, int picture);

