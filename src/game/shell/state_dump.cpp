/*
 * Builds the state line by appending to one string, which is never parsed back: the last character
 * already written tells whether the next member needs a comma. Small writers for keys, numbers,
 * quoted text and arrays serve the put functions, each of which reads one group of global records
 * and changes none of them. stateDumpLine opens the object and calls those functions in turn, so
 * the order of the calls is the order of the members. The frame hash is worked out apart from this
 * and added by reopening the finished object.
 */
#include "shell/state_dump.h"

#include <cmath>
#include <concepts>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "audio/channels.h"
#include "audio/sound.h"
#include "frontend/boot.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "frontend/title.h"
#include "input/input.h"
#include "records/game_state.h"
#include "settings/settings.h"
#include "shell/scene.h"
#include "story/game_over.h"
#include "world/hotspots.h"

namespace {

// Appends the comma a new member or element needs.
void separate(std::string& out)
{
    // An opening bracket as the last character means the container is still empty. After {"a":1
    // the last character is 1, so a comma follows. The string must not be empty, as back() has no
    // meaning then. A text value that ends in a bracket causes no mix-up, since its closing quote
    // comes after it.
    if (out.back() != '{' && out.back() != '[')
        out += ',';
}

// Calls separate itself, so the value must follow directly: another separate here would see the
// colon and put a comma before the value. The name is written unescaped and must hold no quote,
// backslash or control character.
void key(std::string& out, std::string_view name)
{
    separate(out);
    out += '"';
    out += name;
    out += "\":";
}

// Escapes the characters JSON does not allow bare in a string. Bytes from 0x80 up pass unchanged,
// so UTF-8 text stays as it was.
void quote(std::string& out, std::string_view value)
{
    out += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// One number member: integers as they are, floats with every digit they hold.
struct Field {
    // Takes bool and every integer type, so flags come out as 0 or 1. A double holds integers
    // exactly up to 2 to the 53rd; a larger one could be rounded.
    Field(const char* fieldName, std::integral auto whole) : name(fieldName), value(static_cast<double>(whole)) {}
    // Marks the value as real even when it is whole, so that number picks the format by the
    // member's type and not by its value.
    Field(const char* fieldName, float real) : name(fieldName), value(real), isReal(true) {}
    const char* name;
    double value;
    bool isReal = false;
};

// Integers go back from double to long long, so they print without a point or exponent. Nine
// significant digits are enough to read the same float back: 0.1f prints as 0.100000001. JSON has
// no notation for infinity or NaN, so those become null. The longest long long takes 20
// characters, well inside the buffer.
void number(std::string& out, const Field& field)
{
    char text[32];
    if (!field.isReal)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(field.value));
    else if (std::isfinite(field.value))
        std::snprintf(text, sizeof text, "%.9g", field.value);
    else
        std::snprintf(text, sizeof text, "null");
    out += text;
}

// Writes members without braces, so a caller can mix several of these lists with nested objects
// inside one open object.
void putFields(std::string& out, std::initializer_list<Field> fields)
{
    for (const Field& field : fields) {
        key(out, field.name);
        number(out, field);
    }
}

// For objects that hold numbers alone; those with nested members write their braces by hand.
void putObject(std::string& out, std::string_view name, std::initializer_list<Field> fields)
{
    key(out, name);
    out += '{';
    putFields(out, fields);
    out += '}';
}

// Reads count elements without a bounds check, so count must not exceed the array. Elements pass
// through int64_t, which would drop a fraction. A count of 0 gives [].
template <typename T>
void putArray(std::string& out, std::string_view name, const T* values, size_t count)
{
    key(out, name);
    out += '[';
    for (size_t i = 0; i < count; ++i) {
        separate(out);
        out += std::to_string(static_cast<int64_t>(values[i]));
    }
    out += ']';
}

// Writes no key, so it serves both as an array element, for the catch icons, and as the value
// after a key, in putActor.
void actorObject(std::string& out, const Actor& actor)
{
    out += '{';
    putFields(out, {{"x", actor.x},
                    {"y", actor.y},
                    {"speed", actor.speed},
                    {"velocity", actor.velocity},
                    {"alpha", actor.alpha},
                    {"frame", actor.frame},
                    {"frameTicks", actor.frameTicks},
                    {"timer", actor.timer},
                    {"mode", actor.mode},
                    {"flag", actor.flag}});
    out += '}';
}

void putActor(std::string& out, std::string_view name, const Actor& actor)
{
    key(out, name);
    actorObject(out, actor);
}

void putInput(std::string& out)
{
    const InputState& in = inputState;
    putObject(out, "input",
              {{"cursorX", in.cursorX}, {"cursorY", in.cursorY}, {"leftButtonDown", in.leftButtonDown},
               {"leftClick", in.leftClick}});
    const ActionFlags& flags = actionFlags;
    putObject(out, "actionFlags",
              {{"downHeld", flags.downHeld},
               {"leftHeld", flags.leftHeld},
               {"rightHeld", flags.rightHeld},
               {"upPressed", flags.upPressed},
               {"downPressed", flags.downPressed},
               {"confirmPressed", flags.confirmPressed},
               {"cancelPressed", flags.cancelPressed}});
}

void putGame(std::string& out)
{
    const GameState& game = gameState;
    key(out, "game");
    out += '{';
    // This list and the later ones continue the same object. The commas between lists and nested
    // objects come out right because separate looks only at the last character.
    putFields(out, {{"fadeAlpha", game.fadeAlpha},
                    {"mapPhase", game.mapPhase},
                    {"scrollX", game.scrollX},
                    {"room", game.room},
                    {"chapter", game.chapter},
                    {"dialogueActive", game.dialogueActive}});
    const TextRect& rect = game.textRect;
    putObject(out, "textRect", {{"left", rect.left}, {"top", rect.top}, {"right", rect.right}, {"bottom", rect.bottom}});
    putFields(out, {{"scriptLine", game.scriptLine}, {"typedChars", game.typedChars}});
    putActor(out, "struggle", game.struggle);
    putFields(out, {{"catchCount", game.catchCount}});
    key(out, "catchIcons");
    out += '[';
    // Every icon is written, also those at or past catchCount.
    for (const Actor& icon : game.catchIcons) {
        separate(out);
        actorObject(out, icon);
    }
    out += ']';
    putFields(out, {{"popupId", game.popupId}, {"menuOpen", game.menuOpen}, {"menuIconHover", game.menuIconHover}});
    putActor(out, "glow", game.glow);
    putActor(out, "banner", game.banner);
    putActor(out, "apparitionA", game.apparitionA);
    putActor(out, "apparitionB", game.apparitionB);
    putFields(out, {{"grabState", game.grabState}});
    putActor(out, "ghost", game.ghost);
    putFields(out, {{"menuPage", game.menuPage}});
    out += '}';
}

void putPlayer(std::string& out)
{
    key(out, "player");
    out += '{';
    putActor(out, "body", playerState.body);
    putFields(out, {{"picture", playerState.picture},
                    {"motion", playerState.motion},
                    {"facingLeft", playerState.facingLeft}});
    out += '}';
}

void putHotspots(std::string& out)
{
    key(out, "hotspots");
    out += '[';
    // Keeps the loop inside the table whatever the count holds: 12 rows after resetHotspots give
    // 12, a count of 500 gives 102, and -1 gives 0 and an empty array.
    const int32_t rows = hotspotCount < 0 ? 0 : (hotspotCount > HotspotCapacity ? HotspotCapacity : hotspotCount);
    for (int32_t i = 0; i < rows; ++i) {
        const Hotspot& row = hotspots[i];
        separate(out);
        out += '{';
        putFields(out, {{"active", row.active},
                        {"state", row.state},
                        {"id", row.id},
                        {"room", row.room},
                        {"kind", row.kind},
                        {"xMin", row.xMin},
                        {"xMax", row.xMax}});
        out += '}';
    }
    out += ']';
}

void putScreens(std::string& out)
{
    const MenuScreen& menu = menuScreen;
    putObject(out, "menuScreen",
              {{"screenAlpha", menu.screenAlpha}, {"stage", menu.stage}, {"selection", menu.selection},
               {"closeHover", menu.closeHover}});
    key(out, "optionsScreen");
    out += '{';
    putFields(out, {{"hoveredSlider", optionsScreen.hoveredSlider}});
    putArray(out, "dragState", optionsScreen.dragState, 3);
    out += '}';
    const GameOverScreen& over = gameOverScreen;
    key(out, "gameOver");
    out += '{';
    putFields(out, {{"screenAlpha", over.screenAlpha}, {"stage", over.stage}});
    putActor(out, "caption", over.caption);
    putFields(out, {{"selection", over.selection}, {"cgPicture", over.cgPicture}});
    out += '}';
}

void putAudio(std::string& out)
{
    key(out, "audioSettings");
    out += '{';
    putArray(out, "volume", audioSettings.volume, ChannelCount);
    putArray(out, "channelSlot", audioSettings.channelSlot, ChannelCount);
    out += '}';
    key(out, "soundSlots");
    out += '[';
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        // Slots not in use are left out, so an element's place in the array is not its slot
        // number; the slot member carries that. The skip comes before separate, so it leaves no
        // stray comma.
        if (soundSlots[slot].inUse == 0)
            continue;
        separate(out);
        out += '{';
        // The buffer is reduced to 0 or 1, as an address would tell a reader nothing about the
        // state.
        putFields(out, {{"slot", slot}, {"inUse", soundSlots[slot].inUse},
                        {"loaded", soundSlots[slot].buffer != nullptr ? 1 : 0}});
        out += '}';
    }
    out += ']';
    key(out, "sounds");
    out += '[';
    // The log is only read here, not emptied. Its entries are free text, so they go through quote.
    for (const std::string& request : soundRequestLog) {
        separate(out);
        quote(out, request);
    }
    out += ']';
}

void putProgress(std::string& out)
{
    key(out, "progressMarks");
    out += '{';
    putArray(out, "gameOverMarks", progressMarks.gameOverMarks, 3);
    putArray(out, "eventMarks", progressMarks.eventMarks, 6);
    putArray(out, "chapterMarks", progressMarks.chapterMarks, 6);
    out += '}';
}

}  // namespace

std::string stateDumpLine(uint64_t tick, int32_t presents)
{
    // The opening brace also gives the first separate a last character to look at.
    std::string out = "{";
    putFields(out, {{"tick", static_cast<int64_t>(tick)},
                    {"currentScene", currentScene},
                    {"sceneInitialised", sceneInitialised},
                    {"bootPhase", bootPhase},
                    {"logoAlpha", logoAlpha},
                    {"titleAlpha", titleAlpha},
                    {"titlePhase", titlePhase},
                    {"titleStartRequested", titleStartRequested},
                    {"presents", presents}});
    putInput(out);
    putGame(out);
    putPlayer(out);
    putHotspots(out);
    putScreens(out);
    putAudio(out);
    putProgress(out);
    out += '}';
    return out;
}

// Works on its own copy of the line, which must end with the object's closing brace; an empty line
// must not be passed. For example {"tick":1} loses its brace, gains a comma, the key and the
// quoted hash, and is closed again.
std::string withFrameHash(std::string line, const std::string& frameHash)
{
    line.pop_back();  // the closing brace, put back after the hash
    key(line, "frameHash");
    quote(line, frameHash);
    line += '}';
    return line;
}

// Takes the bytes in memory order, so the same pixels hash differently on machines of another byte
// order. The product wraps modulo 2 to the 64th, as the algorithm wants. No pixels leave the
// starting value, cbf29ce484222325.
std::string frameHashOf(const std::vector<uint32_t>& pixels)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
    for (size_t i = 0; i < pixels.size() * sizeof(uint32_t); ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    // Sixteen digits and the terminator; the zero padding keeps the length the same for small
    // hashes.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
