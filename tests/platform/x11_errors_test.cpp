// A message sent over one X connection to a window that another connection
// has already destroyed: the game lets that BadWindow pass (SDL's wakeups
// meet the server so when the window closes) and hands every other X error
// on as before. Runs on an Xvfb of its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/x11_errors.h"

namespace {

// The Xlib calls the test makes, from the library the game loads.
struct Xlib {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    template <typename Function>
    Function get(const char* name) const
    {
        return reinterpret_cast<Function>(library != nullptr ? dlsym(library, name) : nullptr);
    }
    decltype(&XOpenDisplay) openDisplay = get<decltype(&XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) closeDisplay = get<decltype(&XCloseDisplay)>("XCloseDisplay");
    decltype(&XCreateSimpleWindow) createWindow = get<decltype(&XCreateSimpleWindow)>("XCreateSimpleWindow");
    decltype(&XDestroyWindow) destroyWindow = get<decltype(&XDestroyWindow)>("XDestroyWindow");
    decltype(&XMapWindow) mapWindow = get<decltype(&XMapWindow)>("XMapWindow");
    decltype(&XSendEvent) sendEvent = get<decltype(&XSendEvent)>("XSendEvent");
    decltype(&XSync) sync = get<decltype(&XSync)>("XSync");
    decltype(&XSetErrorHandler) setErrorHandler = get<decltype(&XSetErrorHandler)>("XSetErrorHandler");
};

std::vector<unsigned char> errorsHandedOn;  // request codes that reached the handler before the game's

int recordError(Display*, XErrorEvent* error)
{
    errorsHandedOn.push_back(error->request_code);
    return 0;
}

TEST(X11Errors, MessageToAWindowThatIsGoneIsLetPassAndOtherErrorsAreHandedOn)
{
    const Xlib x;
    if (x.openDisplay == nullptr || access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "needs libX11 and Xvfb";
    int number = 600 + getpid() % 300;
    while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0)
        ++number;
    std::string name = ":";
    name += std::to_string(number);
    const pid_t server = fork();
    if (server == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "320x240x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    Display* owner = nullptr;
    for (int attempt = 0; attempt < 100 && owner == nullptr; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        owner = x.openDisplay(name.c_str());
    }
    ASSERT_NE(owner, nullptr) << "no Xvfb on " << name;
    Display* sender = x.openDisplay(name.c_str());
    ASSERT_NE(sender, nullptr);

    x.setErrorHandler(recordError);
    platform::passMessagesToClosedWindows();
    const Window window = x.createWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0);
    x.sync(owner, False);
    x.destroyWindow(owner, window);
    x.sync(owner, False);
    XEvent wakeup {};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = window;
    wakeup.xclient.format = 32;
    x.sendEvent(sender, window, False, NoEventMask, &wakeup);
    x.sync(sender, False);  // the BadWindow arrives here
    EXPECT_TRUE(errorsHandedOn.empty());
    x.mapWindow(sender, window);  // another request on the window that is gone
    x.sync(sender, False);
    EXPECT_EQ(errorsHandedOn, std::vector<unsigned char>{X_MapWindow});

    x.closeDisplay(sender);
    x.closeDisplay(owner);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

}  // namespace
