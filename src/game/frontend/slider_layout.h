// Where the options page draws a slider's track and its knob. The picture
// generator reads the same numbers, so the track it draws ends and carries
// its ticks exactly where the knob stands.
#pragma once

constexpr float SliderTrackCentreX = 490;
constexpr float SliderTrackWidth = 460;
constexpr float SliderTrackHeight = 40;
constexpr float SliderKnobZeroX = 275;  // the knob's centre at volume 0
constexpr float SliderKnobSpan = 405;   // from volume 0 to volume 100
constexpr float SliderKnobWidth = 48;
constexpr float SliderKnobHeight = 42;

// The knob's centre on screen for a volume; the hover box takes its zero one
// pixel further left.
constexpr float sliderKnobX(int volume, float zeroX = SliderKnobZeroX)
{
    return static_cast<float>(volume) / 100 * SliderKnobSpan + zeroX;
}

// The x in the track picture that lies under the knob's middle at a volume.
// A centred quad of even width W covers W - 1 pixels from centre - W / 2, and
// its picture is stretched over them, so the knob's own middle falls half a
// pixel left of its centre and a track point t lies at left + t (W - 1) / W.
constexpr double sliderTrackPictureX(int volume)
{
    const double knobMiddle = double(sliderKnobX(volume)) - 0.5;
    const double trackLeft = double(SliderTrackCentreX) - double(SliderTrackWidth) / 2;
    return (knobMiddle - trackLeft) * double(SliderTrackWidth) / (double(SliderTrackWidth) - 1);
}
