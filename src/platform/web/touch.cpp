// Touch, as the page's touch buttons and a finger on the picture give it:
// a button holds the key the keyboard would (so a tap is a key tap, and
// taps on Left and Right in turn break a seizure), and the finger on the
// picture is the mouse with its left button down.
#include <emscripten.h>

#include <string_view>

#include "lib/keys/keynames.h"
#include "platform/web/web_record.h"

namespace {

// The page's buttons, by their index there.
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

// x and y in CSS pixels of the picture's box (#stage).
extern "C" EMSCRIPTEN_KEEPALIVE void web_touch_pointer(int x, int y, int down)
{
    using namespace platform;
    // The button changes only when the finger comes or goes; else it moves.
    if (down)
        pressLeftButton(x, y);
    else
        releaseLeftButton(x, y);
}
