/*
 * Turns mouse drags on the channel sliders into volumes in audioSettings and draws the result.
 * Each tick updateOptions takes the sliders one by one through press, drag and release, with
 * dragState carrying a drag from tick to tick. drawOptions places knobs and numbers from the
 * stored volumes, so there is no separate knob position to keep in step. A slider's index is also
 * its channel number.
 */
#include "frontend/options.h"

#include <cstdio>

#include "audio/channels.h"
#include "frontend/close_icon.h"
#include "frontend/slider_layout.h"
#include "gfx/device.h"
#include "gfx/quad_helpers.h"
#include "gfx/sprite.h"
#include "input/input.h"
#include "settings/settings.h"

OptionsScreen optionsScreen;

constexpr int32_t SliderCount = ChannelCount;  // one a channel
constexpr float TrackLeft = SliderKnobZeroX;
constexpr float TrackSpan = SliderKnobSpan;
constexpr float KnobHalfWidth = SliderKnobWidth / 2;
constexpr float KnobHalfHeight = SliderKnobHeight / 2;
constexpr int32_t DragActive = 1;
constexpr int32_t DragReleased = 2;

// Slider rows are centred at 160, 260 and so on, and the knob sits three pixels lower, so slider 1
// gives 263. The hit tests and the drawing share this height.
static float knobY(int32_t slider) { return static_cast<float>(100 * slider + 163); }

static bool cursorInKnobBox(float centreX, float centreY)
{
    const float x = static_cast<float>(inputState.cursorX);
    const float y = static_cast<float>(inputState.cursorY);
    return centreX - KnobHalfWidth < x && x < centreX + KnobHalfWidth && centreY - KnobHalfHeight < y &&
           y < centreY + KnobHalfHeight;
}

// Only the cursor's x counts, clamped to the track.
static int32_t volumeAtCursor()
{
    float x = static_cast<float>(inputState.cursorX);
    if (x <= TrackLeft)
        x = TrackLeft;
    if (x > TrackLeft + TrackSpan)
        x = TrackLeft + TrackSpan;
    // The clamp keeps the result within 0 to 100. The cast drops the fraction, so a cursor 59.9
    // percent along the track gives 59.
    return static_cast<int32_t>((x - TrackLeft) / TrackSpan * 100);
}

// Starts the page with fresh state, so a drag still active when the page was last closed does not
// carry on with the next held button.
void openOptions() { optionsScreen = OptionsScreen{}; }

static void releaseSlider(int32_t slider)
{
    // The sample plays at the volume reached during the drag.
    if (slider == ChannelEffect)
        playEffect(0);
    else if (slider == ChannelVoice)
        playVoice(6);
    optionsScreen.dragState[slider] = DragReleased;
    const int32_t reached = audioSettings.volume[slider];
    audioSettings.volume[slider] = volumeAtCursor();
    // The music was applied and saved on every tick of its drag; it is so
    // again only when the button went up at a new place, so that the volume
    // heard, shown and saved stay the same.
    if (slider != ChannelMusic || audioSettings.volume[slider] != reached) {
        // For channels other than the music, the drag changed only audioSettings, so this is where
        // the new volume is first applied and saved.
        applyChannelVolume(slider);
        writeSettings();
    }
}

static void updateSlider(int32_t slider)
{
    int32_t& drag = optionsScreen.dragState[slider];
    int32_t& volume = audioSettings.volume[slider];
    const float y = knobY(slider);
    // The box matters only for starting a drag. After that the cursor may leave it, and the drag
    // lasts until the button is up. A press and release within one tick skips the drag step but
    // still reaches releaseSlider.
    if (cursorInKnobBox(sliderKnobX(volume), y) && inputState.leftClick)
        drag = DragActive;
    if (drag == DragActive && inputState.leftButtonDown == 1) {
        volume = volumeAtCursor();
        // The music is heard changing while the knob moves.
        if (slider == ChannelMusic) {
            applyChannelVolume(ChannelMusic);
            writeSettings();
        }
    }
    if (drag == DragActive && inputState.leftButtonDown == 0)
        releaseSlider(slider);
    // The hover box sits one pixel left of the press box.
    if (cursorInKnobBox(sliderKnobX(volume, TrackLeft - 1), y))
        optionsScreen.hoveredSlider = slider + 1;
}

void updateOptions()
{
    // updateSlider only sets this, to the index plus one, so it must go back to 0 first or an old
    // hover would stay lit.
    optionsScreen.hoveredSlider = 0;
    for (int32_t slider = 0; slider < SliderCount; ++slider)
        updateSlider(slider);
}

static void drawKnob(int32_t slider, int32_t alpha)
{
    setQuadCentred(optionBank, sliderKnobX(audioSettings.volume[slider]), knobY(slider), SliderKnobWidth,
                   SliderKnobHeight);
    drawAtAlpha(optionBank, 5, alpha);
}

static void drawSlider(int32_t slider)
{
    const float rowY = static_cast<float>(160 + 100 * slider);
    setQuadCentred(optionBank, 150, rowY, 140, 50);
    drawQuad(optionBank, slider + 1);
    setQuadCentred(optionBank, SliderTrackCentreX, rowY, SliderTrackWidth, SliderTrackHeight);
    drawQuad(optionBank, 4);
    drawKnob(slider, optionsScreen.dragState[slider] == DragActive ? 255 : DimmedAlpha);
}

static void drawVolumeNumber(int32_t slider)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(audioSettings.volume[slider]));
    char16_t text[16] = {};
    for (size_t i = 0; i + 1 < sizeof text / sizeof text[0] && digits[i] != '\0'; ++i)
        text[i] = static_cast<char16_t>(digits[i]);
    const TextRect rect{780, 140 + 100 * slider, 820, 180 + 100 * slider};
    drawText(text, -1, rect, DT_CENTER | DT_VCENTER | DT_WORDBREAK, 0xFFFFFFFF);
}

void drawOptions()
{
    for (int32_t slider = 0; slider < SliderCount; ++slider)
        drawSlider(slider);
    for (int32_t slider = 0; slider < SliderCount; ++slider)
        drawVolumeNumber(slider);
    if (optionsScreen.hoveredSlider >= 1 && optionsScreen.hoveredSlider <= SliderCount)
        drawKnob(optionsScreen.hoveredSlider - 1, 255);
    // drawGameMenu draws the icon again after this page, at full alpha when the cursor is on it.
    drawCloseIcon(DimmedAlpha);
}
