// Touch, as the page's touch buttons and a finger on the picture give it:
// a button holds the key the keyboard would (so a tap is a key tap, and
// taps on Left and Right in turn break a seizure), and the finger on the
// picture is the mouse with its left button down.
#include <emscripten.h>

#include <iterator>
#include <string_view>

#include "lib/keys/keynames.h"
#include "platform/web/web_record.h"

namespace {

// The page's buttons, by their index there (gloamhall-touch.js).
constexpr std::string_view touchButtonKeys[] = {"LEFT", "RIGHT", "DOWN", "RETURN", "ESCAPE"};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void web_touch_button(int button, int down)
{
    using namespace platform;
    if (button < 0 || button >= static_cast<int>(std::size(touchButtonKeys)))
        return;
    const int code = keyCodeForName(touchButtonKeys[button]);
    if (code < 0)
        return;
    if (down)
        pressKey(code);
    else
        releaseKey(code);
}

// x and y in CSS pixels of the picture's box (#stage), which stands where
// the page's mouse coordinates have their origin whenever the mouse is in use.
extern "C" EMSCRIPTEN_KEEPALIVE void web_touch_pointer(int x, int y, int phase)
{
    using namespace platform;
    constexpr int Moved = 0, Pressed = 1, Lifted = 2;
    if (phase == Pressed)
        pressLeftButton(x, y);
    else if (phase == Lifted)
        releaseLeftButton(x, y);
    else if (phase == Moved)
        moveCursor(x, y);
}
