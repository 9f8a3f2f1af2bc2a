// Showing the game's frames: through the game's own Direct3D 9 device (a
// dynamic texture filled only when the frame changed, drawn as one quad on
// the view), or with GDI's StretchDIBits where no device can be had (remote
// desktops, bare virtual machines). Both are pixel for pixel the frame at
// 1x; black bars fill the rest of the client area.
#include <windows.h>

#include <d3d9.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/win32/window_proc.h"
#include "platform/win32/window_record.h"

namespace platform {

namespace win32 {

namespace {

// A null device means the GDI path: showFrame and resizePresenter both decide by it. The three
// interface pointers are owned here and given back by releaseDirect3D.
struct Direct3DRecord {
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* texture = nullptr;  // the frame, in the default pool: lost with the device
    // Kept after creation because resizePresenter compares the window's size with the one last
    // asked for.
    D3DPRESENT_PARAMETERS parameters{};
    bool textureCurrent = false;           // holds the kept frame
    // Set by a failed Present or a failed reset, and cleared when resetDevice succeeds.
    bool lost = false;
    bool wasReset = false;                 // for presentationWasReset
};
Direct3DRecord direct3D;

// The field order must match QuadFormat: four floats of position, then two of texture coordinates.
// The positions are already in pixels, so no transform is applied.
struct QuadVertex {
    float x, y, z, rhw;
    float u, v;
};
constexpr DWORD QuadFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;

void fillParameters(SIZE size)
{
    D3DPRESENT_PARAMETERS& parameters = direct3D.parameters;
    parameters = D3DPRESENT_PARAMETERS{};
    // A minimised window has an empty client area, and a zero here would let Direct3D choose the
    // size itself; hence at least 1.
    parameters.BackBufferWidth = static_cast<UINT>(std::max<LONG>(size.cx, 1));
    parameters.BackBufferHeight = static_cast<UINT>(std::max<LONG>(size.cy, 1));
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = windowRecord.window;
    parameters.Windowed = TRUE;
    parameters.PresentationInterval = windowRecord.vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
}

// A new texture has no picture in it, so textureCurrent is cleared and the next draw uploads the
// kept frame. Dynamic use is what allows uploadFrame to lock a default pool texture with
// D3DLOCK_DISCARD.
bool createTexture()
{
    direct3D.textureCurrent = false;
    return direct3D.device->CreateTexture(BackBufferWidth, BackBufferHeight, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8,
                                          D3DPOOL_DEFAULT, &direct3D.texture, nullptr) == D3D_OK;
}

void releaseTexture()
{
    if (direct3D.texture != nullptr)
        direct3D.texture->Release();
    direct3D.texture = nullptr;
}

// What was made last is released first. The fresh record leaves device null, which sends later
// frames through GDI.
void releaseDirect3D()
{
    releaseTexture();
    if (direct3D.device != nullptr)
        direct3D.device->Release();
    if (direct3D.direct3d != nullptr)
        direct3D.direct3d->Release();
    direct3D = Direct3DRecord{};
}

// Why Direct3D 9 is not used, or an empty text when it is.
std::string openDirect3D()
{
    // Loaded here, not imported: a system without it still starts, with GDI.
    using CreateFunction = IDirect3D9*(WINAPI*)(UINT);
    const HMODULE library = LoadLibraryW(L"d3d9.dll");
    const auto create = library == nullptr ? nullptr
                                           : reinterpret_cast<CreateFunction>(reinterpret_cast<void*>(
                                                 GetProcAddress(library, "Direct3DCreate9")));
    if (create == nullptr)
        return "Direct3D 9 is missing";
    direct3D.direct3d = create(D3D_SDK_VERSION);
    if (direct3D.direct3d == nullptr)
        return "Direct3D 9 is missing";
    fillParameters(clientSize());
    // Without D3DCREATE_FPU_PRESERVE Direct3D 9 may switch the thread's x87 arithmetic to single
    // precision, which would reach double calculations outside the drawing. If hardware vertex
    // processing is refused, the same device is tried with software processing.
    HRESULT result = direct3D.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windowRecord.window,
                                                     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                                     &direct3D.parameters, &direct3D.device);
    if (result != D3D_OK)
        result = direct3D.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, windowRecord.window,
                                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                                 &direct3D.parameters, &direct3D.device);
    if (result != D3D_OK) {
        releaseDirect3D();
        return "no Direct3D 9 device could be made (error " + std::to_string(static_cast<unsigned long>(result)) + ")";
    }
    if (!createTexture()) {
        releaseDirect3D();
        return "the Direct3D 9 device has no texture for the frame";
    }
    return std::string();
}

// After a reset (the window's new size, or a device lost and given back):
// the default pool's texture is made anew.
bool resetDevice()
{
    // Reset fails while a default pool resource is still held, so the texture has to go first.
    releaseTexture();
    fillParameters(clientSize());
    if (direct3D.device->Reset(&direct3D.parameters) != D3D_OK || !createTexture()) {
        direct3D.lost = true;
        return false;
    }
    direct3D.lost = false;
    return true;
}

// A lost device can be reset once the system gives it back.
bool deviceReady()
{
    if (!direct3D.lost)
        return true;
    // Until the system answers D3DERR_DEVICENOTRESET a reset would fail, so the frame is skipped.
    // The picture stays in shownFrame meanwhile.
    const HRESULT state = direct3D.device->TestCooperativeLevel();
    if (state == D3DERR_DEVICENOTRESET && resetDevice()) {
        // Set for a recovered device but not for a reset that merely follows the window's size.
        direct3D.wasReset = true;
        return true;
    }
    return false;
}

void uploadFrame(const uint32_t* argb)
{
    D3DLOCKED_RECT locked{};
    // D3DLOCK_DISCARD gives up the old contents, so the whole frame is written below. If the lock
    // fails, textureCurrent stays false and the next draw tries again.
    if (direct3D.texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD) != D3D_OK)
        return;
    // Rows are copied one at a time because Pitch may exceed the row's own bytes: a 640-pixel row
    // takes 2560 bytes, but the next might start 2816 bytes on.
    for (int y = 0; y < BackBufferHeight; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                    argb + size_t(y) * BackBufferWidth, size_t{BackBufferWidth} * 4);
    direct3D.texture->UnlockRect(0);
    direct3D.textureCurrent = true;
}

// The frame as one quad over the view; the half-pixel shift puts each texel
// on its pixel's centre, so at 1x every pixel is the frame's own.
void drawWithDirect3D(const uint32_t* argb, const ViewRect& view)
{
    if (!deviceReady())
        return;
    if (!direct3D.textureCurrent)
        uploadFrame(argb);
    IDirect3DDevice9* device = direct3D.device;
    // The clear covers the whole back buffer, which is what makes the bars around the view black.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 0.0f, 0);
    if (device->BeginScene() == D3D_OK) {
        // Direct3D 9 has pixel centres at whole coordinates. With a view 640 wide at x 0 the quad
        // runs from -0.5 to 639.5, so pixel 0 lies half a pixel in and samples the middle of texel
        // 0.
        const float left = float(view.x) - 0.5f, top = float(view.y) - 0.5f;
        const float right = left + float(view.width), bottom = top + float(view.height);
        // Top left, top right, bottom left, bottom right: the order in which a strip's two
        // triangles cover the rectangle.
        const QuadVertex quad[4] = {{left, top, 0, 1, 0, 0}, {right, top, 0, 1, 1, 0},
                                    {left, bottom, 0, 1, 0, 1}, {right, bottom, 0, 1, 1, 1}};
        const DWORD filter = windowRecord.linearFilter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        // The states are set on each draw because a device reset returns them to their defaults.
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        // Clamping keeps the linear filter from blending in the opposite edge of the picture at
        // the borders.
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetTexture(0, direct3D.texture);
        device->SetFVF(QuadFormat);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
        device->EndScene();
    }
    // The loss is just noted here; deviceReady deals with it at the next draw.
    if (device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
        direct3D.lost = true;
}

void fillBars(HDC context, SIZE client, const ViewRect& view)
{
    const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The top and bottom bars take the full width, the side bars just the view's height, so none
    // overlap. A 640 by 480 view at x 180 in a 1000 by 480 client leaves two side bars, 0 to 180
    // and 820 to 1000; the empty ones are skipped.
    const RECT bars[] = {{0, 0, client.cx, view.y},
                         {0, view.y + view.height, client.cx, client.cy},
                         {0, view.y, view.x, view.y + view.height},
                         {view.x + view.width, view.y, client.cx, view.y + view.height}};
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top)
            FillRect(context, &bar, black);
}

void drawWithGdi(HDC context, const uint32_t* argb, SIZE client, const ViewRect& view)
{
    BITMAPINFO bitmap{};
    bitmap.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.bmiHeader.biWidth = BackBufferWidth;
    bitmap.bmiHeader.biHeight = -BackBufferHeight;  // rows from the top
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    bitmap.bmiHeader.biCompression = BI_RGB;
    fillBars(context, client, view);
    SetStretchBltMode(context, windowRecord.linearFilter ? HALFTONE : COLORONCOLOR);
    // HALFTONE requires the brush origin to be set after the mode is chosen, or the brush may be
    // misaligned.
    SetBrushOrgEx(context, 0, 0, nullptr);
    StretchDIBits(context, view.x, view.y, view.width, view.height, 0, 0, BackBufferWidth, BackBufferHeight, argb,
                  &bitmap, DIB_RGB_COLORS, SRCCOPY);
}

void drawOverlay(HDC context)
{
    const char* text = overlayFigures();
    SetBkColor(context, RGB(0, 0, 0));
    SetTextColor(context, RGB(255, 240, 160));
    // The opaque background keeps the figures readable whatever the picture beneath.
    SetBkMode(context, OPAQUE);
    TextOutA(context, 4, 4, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

// A refusal is not an error for the caller: the reason is logged and showFrame draws with GDI.
void openPresenter()
{
    const std::string refusal = openDirect3D();
    if (refusal.empty())
        warn("window: the picture is shown with Direct3D 9");
    else
        warn("window: the picture is shown with GDI: " + refusal);
}

void closePresenter() { releaseDirect3D(); }

void resizePresenter()
{
    if (direct3D.device == nullptr)
        return;
    const SIZE size = clientSize();
    // An empty size, as when minimised, or an unchanged one is passed over, since a reset throws
    // the texture away and costs a new upload.
    if (size.cx > 0 && size.cy > 0 &&
        (UINT(size.cx) != direct3D.parameters.BackBufferWidth || UINT(size.cy) != direct3D.parameters.BackBufferHeight))
        resetDevice();
}

void showFrame()
{
    const std::vector<uint32_t>& frame = windowRecord.shownFrame;
    // Before the game's first frame shownFrame is empty, and there is nothing to show.
    if (frame.size() != size_t{BackBufferWidth} * BackBufferHeight)
        return;
    windowRecord.repaint = false;
    const SIZE client = clientSize();
    const ViewRect view = viewRect(client.cx, client.cy, BackBufferWidth, BackBufferHeight, windowRecord.scaleMode);
    if (direct3D.device != nullptr) {
        drawWithDirect3D(frame.data(), view);
        // The figures are drawn with GDI over the presented picture, so with a device the window's
        // context is needed just for them.
        if (!overlayShown())
            return;
    }
    HDC context = GetDC(windowRecord.window);
    if (direct3D.device == nullptr)
        drawWithGdi(context, frame.data(), client, view);
    if (overlayShown())
        drawOverlay(context);
    ReleaseDC(windowRecord.window, context);
}

}  // namespace win32

namespace windowed {

using win32::windowRecord;

// Keeps a copy of the frame, so the window can be redrawn without the game and the caller's buffer
// is not needed afterwards. An unchanged frame is neither copied nor drawn unless a repaint is
// due.
void presentFrame(const uint32_t* argb, int width, int height)
{
    if (windowRecord.window == nullptr || width != BackBufferWidth || height != BackBufferHeight)
        return;
    const size_t pixelCount = size_t{BackBufferWidth} * BackBufferHeight;
    std::vector<uint32_t>& kept = windowRecord.shownFrame;
    // The size is compared first, so memcmp does not read from a kept frame that is still empty.
    if (kept.size() != pixelCount || std::memcmp(kept.data(), argb, pixelCount * 4) != 0) {
        kept.assign(argb, argb + pixelCount);
        win32::direct3D.textureCurrent = false;
        // When the draw is skipped below, this stays set and showAgainIfDisturbed or a later call
        // can show the kept frame.
        windowRecord.repaint = true;
    }
    // Nobody sees a minimised window, nor the frames of a replay flying by.
    if (windowReplaying || IsIconic(windowRecord.window) || !windowRecord.repaint)
        return;
    win32::showFrame();
}

// Reading the flag clears it, so one recovery of the device is reported once.
bool presentationWasReset()
{
    const bool reset = win32::direct3D.wasReset;
    win32::direct3D.wasReset = false;
    return reset;
}

}  // namespace windowed

}  // namespace platform
