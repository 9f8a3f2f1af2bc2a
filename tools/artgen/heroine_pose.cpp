#include "heroine.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double CentreX = 112.0;
constexpr double StandHipY = 185.0;
constexpr double StepHalf = 35.0;     // a foot moves 70 px back during its stance
constexpr double CyclePixels = 140.0;  // 10 pictures x 7 ticks x 2 px

Pose standing()
{
    Pose p;
    p.hip = {CentreX, StandHipY};
    p.lean = 2.0;
    p.headTilt = 3.0;
    p.backArm = {-5.0, 2.0};
    p.frontArm = {6.0, 14.0};
    p.backFoot = {CentreX - 8.0, HeroineGround};
    p.frontFoot = {CentreX + 10.0, HeroineGround};
    return p;
}

// Ankle of one leg at cycle phase t (0..1): half a cycle planted and sliding
// back at exactly the walking speed, half a cycle swinging forward, lifted.
Point walkingFoot(double t)
{
    t -= std::floor(t);
    if (t < 0.5)
        return {CentreX + StepHalf - CyclePixels * t, HeroineGround};
    double s = (t - 0.5) * 2.0;
    double eased = s * s * (3.0 - 2.0 * s);
    return {CentreX - StepHalf + 2.0 * StepHalf * eased, HeroineGround - 20.0 * std::sin(Pi * s)};
}

Pose walking(int step)
{
    double t = step / 10.0;
    Pose p;
    // The body is highest while a leg passes under it and lowest at the widest stride.
    p.hip = {CentreX, StandHipY + 1.0 - 3.0 * std::cos(4.0 * Pi * t)};
    p.lean = 6.0;
    p.headTilt = 2.0;
    p.frontFoot = walkingFoot(t);
    p.backFoot = walkingFoot(t + 0.5);
    double swing = std::cos(2.0 * Pi * t);
    p.frontArm = {-24.0 * swing, -24.0 * swing + 16.0 + 10.0 * (1.0 - swing)};
    p.backArm = {24.0 * swing, 24.0 * swing + 16.0 + 10.0 * (1.0 + swing)};
    p.hairSwing = 6.0 + 3.0 * std::sin(4.0 * Pi * t);
    return p;
}

Pose crouching(double depth)
{
    Pose p = standing();
    p.hip = {CentreX - 14.0 * depth, StandHipY + 98.0 * depth};
    p.lean = 2.0 + 28.0 * depth;
    p.headTilt = 3.0 + 22.0 * depth;
    p.backFoot = {CentreX - 18.0, HeroineGround};
    p.frontFoot = {CentreX + 16.0, HeroineGround};
    p.backArm = {6.0 + 12.0 * depth, 12.0 + 22.0 * depth};
    p.frontArm = {8.0 + 14.0 * depth, 14.0 + 26.0 * depth};
    return p;
}

// Seized and struggling: she pulls forward against the hands, arms out.
Pose seized(int step)
{
    double beat = (step % 2 == 0) ? 1.0 : -1.0;
    Pose p;
    p.hip = {CentreX - 14.0 + 4.0 * beat, StandHipY + 4.0};
    p.lean = 8.0 + 5.0 * beat;
    p.headTilt = -10.0 - 6.0 * beat;
    p.backFoot = {CentreX - 34.0, HeroineGround};
    p.frontFoot = {CentreX + 30.0 + 4.0 * beat, HeroineGround};
    p.frontArm = {45.0 + 10.0 * beat, 60.0 + 10.0 * beat};
    p.backArm = {-40.0 - 10.0 * beat, -20.0};
    p.hairSwing = 14.0 + 8.0 * beat;
    p.hands = 2;
    p.handAlpha = 0.82;
    p.fear = 1.0;
    return p;
}

// Dragged backwards: heels skidding, one arm still reaching forward.
Pose dragged(int step)
{
    double k = step / 3.0;
    Pose p;
    p.hip = {CentreX - 8.0 - 8.0 * k, StandHipY + 6.0 + 4.0 * k};
    p.lean = -10.0 - 14.0 * k;
    p.headTilt = 18.0;
    p.backFoot = {CentreX - 26.0 - 6.0 * k, HeroineGround};
    p.frontFoot = {CentreX + 44.0 - 6.0 * k, HeroineGround - 3.0};
    p.frontArm = {95.0 - 10.0 * k, 105.0 - 10.0 * k};
    p.backArm = {-30.0, -10.0};
    p.hairSwing = -10.0 - 10.0 * k;
    p.hands = 3;
    p.handAlpha = 0.85;
    p.fear = 1.0;
    return p;
}

// Struggling weaker: the same tug, slower and lower.
Pose weakening(int step)
{
    double beat = (step == 1) ? 1.0 : -1.0;
    Pose p;
    p.hip = {CentreX - 10.0, StandHipY + 14.0};
    p.lean = -4.0 + 5.0 * beat;
    p.headTilt = 24.0 + 4.0 * beat;
    p.backFoot = {CentreX - 30.0, HeroineGround};
    p.frontFoot = {CentreX + 28.0, HeroineGround};
    p.frontArm = {45.0 + 12.0 * beat, 60.0 + 8.0 * beat};
    p.backArm = {-20.0, -5.0};
    p.hairSwing = 4.0;
    p.hands = 4;
    p.handAlpha = 0.88;
    p.fear = 0.8;
    return p;
}

// Sinking: the knees give way, arms fall.
Pose sinking(int step)
{
    double k = step / 3.0;
    Pose p;
    p.hip = {CentreX - 10.0 + 4.0 * k, StandHipY + 22.0 + 56.0 * k};
    p.lean = -2.0 + 14.0 * k;
    p.headTilt = 26.0 + 8.0 * k;
    p.backFoot = {CentreX - 34.0, HeroineGround};
    p.frontFoot = {CentreX + 26.0, HeroineGround};
    p.frontArm = {20.0 - 10.0 * k, 30.0 - 10.0 * k};
    p.backArm = {-10.0, 0.0};
    p.hairSwing = 0.0;
    p.hands = 4;
    p.handAlpha = 0.9;
    p.fear = 0.7;
    return p;
}

// Near the end: on her knees, head bowed, hands everywhere.
Pose kneeling(int step)
{
    Pose p;
    p.hip = {CentreX - 16.0, StandHipY + 80.0 + 3.0 * step};
    p.lean = 10.0 + 4.0 * step;
    p.headTilt = 36.0;
    p.backFoot = {CentreX - 70.0, HeroineGround - 2.0};
    p.frontFoot = {CentreX - 50.0, HeroineGround};
    p.frontArm = {8.0, 6.0};
    p.backArm = {-4.0, 0.0};
    p.hands = 5;
    p.handAlpha = 0.9;
    p.fear = 0.5;
    return p;
}

// Collapse: folding forward over her knees until she lies still.
Pose collapsing(int step)
{
    double k = step / 5.0;
    Pose p;
    p.hip = {CentreX - 30.0 - 22.0 * k, StandHipY + 90.0 + 28.0 * k};
    p.lean = 25.0 + 56.0 * k;
    p.headTilt = 30.0 - 10.0 * k;
    p.backFoot = {CentreX - 90.0, HeroineGround - 2.0};
    p.frontFoot = {CentreX - 74.0, HeroineGround};
    p.frontArm = {10.0 + 60.0 * k, 6.0 - 66.0 * k};
    p.backArm = {40.0 * k, 10.0 - 60.0 * k};
    p.hands = 5 - step / 2;
    p.handAlpha = 0.9 - 0.12 * step;
    p.fear = 0.3 * (1.0 - k);
    return p;
}

}  // namespace

Pose heroinePose(int picture)
{
    if (picture >= 1 && picture <= 10)
        return walking(picture - 1);
    if (picture == 11)
        return crouching(0.55);
    if (picture == 12)
        return crouching(1.0);
    if (picture == 13)
        return crouching(0.25);
    if (picture >= 14 && picture <= 17)
        return seized(picture - 14);
    if (picture >= 18 && picture <= 21)
        return dragged(picture - 18);
    if (picture >= 22 && picture <= 24)
        return weakening(picture - 22);
    if (picture >= 25 && picture <= 28)
        return sinking(picture - 25);
    if (picture >= 29 && picture <= 31)
        return kneeling(picture - 29);
    if (picture >= 32 && picture <= 37)
        return collapsing(picture - 32);
    return standing();
}
