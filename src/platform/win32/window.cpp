// The Windows window: class "DX", titled "Gloamhall-Demo", a 959 by 539
// client area centred on its monitor, resizable; the ticks paced every
// 15 ms on a steady clock while the thread sleeps in
// MsgWaitForMultipleObjects (with a 1 ms timer period), a late tick run
// once and not made up. While the system moves or sizes the window in its
// own loop, a window timer keeps the ticks coming.
#include <windows.h>

#include <timeapi.h>

#include <chrono>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"
#include "platform/win32/window_record.h"
#include "platform/window.h"

namespace platform {

namespace win32 {

WindowRecord windowRecord;

namespace {

constexpr wchar_t ClassName[] = L"DX";
constexpr wchar_t Title[] = L"Gloamhall-Demo";
constexpr int IconResource = 101;
constexpr UINT_PTR SizingTimer = 1;
constexpr UINT TimerPeriodMilliseconds = 1;

const TickStep* runningStep = nullptr;
std::chrono::steady_clock::time_point tickDue;
bool tickRunGoesOn = true;

bool registerClass()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(IconResource));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = ClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The outer rectangle whose client area is width by height, centred on the
// work area of the monitor the cursor is on.
RECT centredWindowRect(int width, int height, DWORD style)
{
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, style, FALSE, 0);
    POINT cursor{};
    GetCursorPos(&cursor);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    const int outerWidth = rect.right - rect.left;
    const int outerHeight = rect.bottom - rect.top;
    const int left = work.left + (work.right - work.left) / 2 - outerWidth / 2;
    const int top = work.top + (work.bottom - work.top) / 2 - outerHeight / 2;
    return RECT{left, top, left + outerWidth, top + outerHeight};
}

// Runs the step when the tick is due; false once the run is over.
void runTickIfDue()
{
    if (runningStep == nullptr || !tickRunGoesOn)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < tickDue)
        return;
    // With pause_on_focus_loss no tick runs while the window has no focus;
    // the window still shows its frame when disturbed.
    if (holdTicksForFocus(windowRecord.pauseOnFocusLoss, windowRecord.focused, windowRecord.pausedForFocus)) {
        showAgainIfDisturbed();
        tickDue = now + TickPeriod;
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    tickRunGoesOn = (*runningStep)();
    noteTickTime(started, std::chrono::steady_clock::now());
    showAgainIfDisturbed();
    tickDue = windowReplaying ? std::chrono::steady_clock::now()
                              : nextTickDue(tickDue, std::chrono::steady_clock::now());
}

void handleWaitingMessages()
{
    MSG message;
    while (!windowRecord.closed && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            windowRecord.closed = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Handles messages until the tick is due or the window is closed, asleep in
// between.
void waitForTick()
{
    for (;;) {
        handleWaitingMessages();
        if (windowRecord.closed)
            return;
        const auto left = tickDue - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return;
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
    }
}

}  // namespace

SIZE clientSize()
{
    RECT client{};
    GetClientRect(windowRecord.window, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

void beginSizing()
{
    windowRecord.sizing = true;
    SetTimer(windowRecord.window, SizingTimer, static_cast<UINT>(TickPeriod.count()), nullptr);
}

void endSizing()
{
    windowRecord.sizing = false;
    KillTimer(windowRecord.window, SizingTimer);
}

void tickWhileSizing()
{
    if (windowRecord.sizing)
        runTickIfDue();
}

}  // namespace win32

using win32::windowRecord;

bool openWindow(const WindowOptions& options)
{
    // A player who starts the game from Explorer has no terminal: the
    // warnings also go to gloamhall.log beside the saves.
    const std::string log = saveFilePath("gloamhall.log");
    if (!logMessagesTo(log))
        warn("cannot write the log " + log);
    if (!win32::registerClass()) {
        showMessage("Cannot open a window: the window class cannot be registered: " +
                        win32::systemErrorText(GetLastError()),
                    "Gloamhall-Demo");
        return false;
    }
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const RECT place = win32::centredWindowRect(options.windowWidth, options.windowHeight, style);
    windowRecord = win32::WindowRecord{};
    windowRecord.scaleMode = scaleModeNamed(options.scale);
    windowRecord.linearFilter = options.filter == "linear";
    windowRecord.vsync = options.vsync;
    windowRecord.bindings = options.bindings;
    windowRecord.pauseOnFocusLoss = options.pauseOnFocusLoss;
    windowRecord.window = CreateWindowExW(0, win32::ClassName, win32::Title, style, place.left, place.top,
                                          place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                          GetModuleHandleW(nullptr), nullptr);
    if (windowRecord.window == nullptr) {
        showMessage("Cannot open a window: " + win32::systemErrorText(GetLastError()), "Gloamhall-Demo");
        return false;
    }
    ShowWindow(windowRecord.window, SW_SHOWNORMAL);
    UpdateWindow(windowRecord.window);
    windowRecord.focused = GetForegroundWindow() == windowRecord.window;
    if (options.fullscreen)
        win32::toggleFullscreen();
    win32::openPresenter();
    win32::openGamepads();
    return true;
}

void runWindowed(const TickStep& step)
{
    if (windowRecord.window == nullptr)
        return;
    timeBeginPeriod(win32::TimerPeriodMilliseconds);
    win32::runningStep = &step;
    win32::tickRunGoesOn = true;
    win32::tickDue = std::chrono::steady_clock::now();
    while (!windowRecord.closed && win32::tickRunGoesOn) {
        win32::waitForTick();
        if (!windowRecord.closed)
            win32::runTickIfDue();
    }
    win32::runningStep = nullptr;
    timeEndPeriod(win32::TimerPeriodMilliseconds);
    win32::rememberClosingWindowSize();
    closeWindow();
}

void closeWindow()
{
    win32::closePresenter();
    if (windowRecord.window != nullptr)
        DestroyWindow(windowRecord.window);
    windowRecord.window = nullptr;
    // The WM_QUIT that the window's end posted is taken, so that a message
    // box shown after it still shows.
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

namespace windowed {

bool closeRequested()
{
    win32::handleWaitingMessages();
    return windowRecord.closed;
}

}  // namespace windowed

}  // namespace platform
