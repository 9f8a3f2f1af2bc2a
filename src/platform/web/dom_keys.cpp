/*
 * Turns a browser key code into a DirectInput code in two stages. keyCodeForDomCode looks through
 * a fixed table first, and a code that is not there goes to systematicCode, which builds the key's
 * name from the code's own tail. Both routes end in keyCodeForName, so this code deals in names
 * and leaves the numbers to that lookup.
 */
#include "platform/web/dom_keys.h"

#include <string>

#include "lib/keys/keynames.h"

namespace platform {

namespace {

struct DomKey {
    std::string_view code;
    const char* name;  // DirectInput name without "DIK_"
};

// The codes whose DirectInput name is not their own tail ("KeyA" -> "A",
// "Digit1" -> "1", "F5", "Numpad7" -> "NUMPAD7" follow from the name).
constexpr DomKey domKeys[] = {
    {"Escape", "ESCAPE"}, {"Minus", "MINUS"}, {"Equal", "EQUALS"}, {"Backspace", "BACK"}, {"Tab", "TAB"},
    {"BracketLeft", "LBRACKET"}, {"BracketRight", "RBRACKET"}, {"Enter", "RETURN"},
    {"ControlLeft", "LCONTROL"}, {"Semicolon", "SEMICOLON"}, {"Quote", "APOSTROPHE"},
    {"Backquote", "GRAVE"}, {"ShiftLeft", "LSHIFT"}, {"Backslash", "BACKSLASH"}, {"Comma", "COMMA"},
    {"Period", "PERIOD"}, {"Slash", "SLASH"}, {"ShiftRight", "RSHIFT"}, {"NumpadMultiply", "MULTIPLY"},
    {"AltLeft", "LMENU"}, {"Space", "SPACE"}, {"CapsLock", "CAPITAL"}, {"NumLock", "NUMLOCK"},
    {"ScrollLock", "SCROLL"}, {"NumpadSubtract", "SUBTRACT"}, {"NumpadAdd", "ADD"},
    {"NumpadDecimal", "DECIMAL"}, {"IntlBackslash", "OEM_102"}, {"KanaMode", "KANA"}, {"IntlRo", "ABNT_C1"},
    {"Convert", "CONVERT"}, {"NonConvert", "NOCONVERT"}, {"IntlYen", "YEN"}, {"NumpadComma", "NUMPADCOMMA"},
    {"NumpadEqual", "NUMPADEQUALS"}, {"MediaTrackPrevious", "PREVTRACK"}, {"MediaTrackNext", "NEXTTRACK"},
    {"NumpadEnter", "NUMPADENTER"}, {"ControlRight", "RCONTROL"}, {"AudioVolumeMute", "MUTE"},
    {"LaunchApp2", "CALCULATOR"}, {"MediaPlayPause", "PLAYPAUSE"}, {"MediaStop", "MEDIASTOP"},
    {"AudioVolumeDown", "VOLUMEDOWN"}, {"AudioVolumeUp", "VOLUMEUP"}, {"BrowserHome", "WEBHOME"},
    {"NumpadDivide", "DIVIDE"}, {"PrintScreen", "SYSRQ"}, {"AltRight", "RMENU"}, {"Pause", "PAUSE"},
    {"Home", "HOME"}, {"ArrowUp", "UP"}, {"PageUp", "PRIOR"}, {"ArrowLeft", "LEFT"}, {"ArrowRight", "RIGHT"},
    {"End", "END"}, {"ArrowDown", "DOWN"}, {"PageDown", "NEXT"}, {"Insert", "INSERT"}, {"Delete", "DELETE"},
    {"MetaLeft", "LWIN"}, {"MetaRight", "RWIN"}, {"ContextMenu", "APPS"}, {"Power", "POWER"},
    {"Sleep", "SLEEP"}, {"BrowserSearch", "WEBSEARCH"}, {"BrowserFavorites", "WEBFAVORITES"},
    {"BrowserRefresh", "WEBREFRESH"}, {"BrowserStop", "WEBSTOP"}, {"BrowserForward", "WEBFORWARD"},
    {"BrowserBack", "WEBBACK"}, {"LaunchApp1", "MYCOMPUTER"}, {"LaunchMail", "MAIL"},
    {"MediaSelect", "MEDIASELECT"},
};

// "KeyA".."KeyZ", "Digit0".."Digit9", "Numpad0".."Numpad9" and "F1".."F15":
// the name is the code's tail ("NUMPAD" before a keypad digit).
int systematicCode(std::string_view code)
{
    // Takes exactly one character after the prefix: "Numpad7" becomes "NUMPAD7", while "NumpadAdd"
    // is too long and gives -1. The length test also ensures that there is a last character to
    // read.
    const auto tail = [&](std::string_view prefix, std::string_view namePrefix) -> int {
        if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix)
            return -1;
        const char last = code.back();
        if (!((last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9')))
            return -1;
        return keyCodeForName(std::string(namePrefix) + last);
    };
    // The three prefixes start with different letters, so at most one of them can match a code and
    // their order does not matter.
    for (const int found : {tail("Key", ""), tail("Digit", ""), tail("Numpad", "NUMPAD")})
        if (found >= 0)
            return found;
    // The size is tested before any character is read, so an empty code is never indexed. "F5" and
    // "F12" pass and "F05" does not. The pattern alone would let numbers up to F99 through, so the
    // upper bound rests with the name lookup.
    const bool functionKey = code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' &&
                             code[1] <= '9' && (code.size() == 2 || (code[2] >= '0' && code[2] <= '9'));
    return functionKey ? keyCodeForName(code) : -1;
}

}  // namespace

std::vector<std::string_view> domKeyNames()
{
    // The views point at string literals, so they stay valid after the vector is gone.
    std::vector<std::string_view> names;
    for (const DomKey& key : domKeys)
        names.push_back(key.name);
    return names;
}

int keyCodeForDomCode(std::string_view code)
{
    // A match in the table is final: its result is returned as it is, even if negative, and
    // systematicCode is not tried.
    for (const DomKey& key : domKeys)
        if (key.code == code)
            return keyCodeForName(key.name);
    return systematicCode(code);
}

}  // namespace platform
