/*
 * testing/device.h - test controls for the Direct3D 9 device: read back
 * the back buffer and the last presented frame, capture draw calls, count
 * the OpenGL draws the batching makes and the frames in flight, lose the
 * device, and count live device objects.
 *
 * For the project's tests only; games never include it. Every control
 * takes the device it works on; null means the device created last that
 * callers still hold (gKRD3DDevice, in a test of the library). Arm
 * failures and count calls with kr::fault (fault/fault.h).
 *
 * Pixels are 0xAARRGGBB, top row first, row after row without gaps.
 */
#ifndef KR_TESTING_DEVICE_H
#define KR_TESTING_DEVICE_H

#include <stdint.h>

#include <vector>

#include "platform/d3d9.h"

namespace kr::testing {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// The back buffer as it stands (pending draws are sent first). Empty
// (0 x 0) when there is no device or it cannot read.
Image ReadBackBuffer(IDirect3DDevice9* device = nullptr);
// One pixel of the back buffer (0 outside it); reading it waits for the
// device's OpenGL work, so benchmarks count the GPU's share of a frame.
uint32_t ReadBackBufferPixel(int x, int y, IDirect3DDevice9* device = nullptr);

// While on, each Present keeps a copy of what it put in the window (the
// back buffer scaled to the client area; alpha reads as opaque). Off by
// default: Present does not read anything back then.
void KeepPresentedFrames(bool keep, IDirect3DDevice9* device = nullptr);
// The copy the last Present made while keeping was on; 0 x 0 before.
Image LastPresentedFrame(IDirect3DDevice9* device = nullptr);

// A vertex as drawn: the device's layout (FVF 0x142) whatever format the
// caller drew with.
struct DrawnVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct DrawCall {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    std::vector<DrawnVertex> vertices;  // as many as the call used
};

// Starts (clearing what was captured before) or stops capturing the draw
// calls (DrawPrimitive, DrawPrimitiveUP) the device accepts.
void CaptureDraws(bool capture, IDirect3DDevice9* device = nullptr);
// The calls captured since capturing started, oldest first.
std::vector<DrawCall> CapturedDraws(IDirect3DDevice9* device = nullptr);

// The vertices of the draws that wait in the device's batch, oldest
// first, as the batch holds them (moved by the world transform of their
// draw when it could be folded in), and whether they all have one depth
// (their z compare equal). Nothing waits after a readback.
std::vector<DrawnVertex> PendingVertices(IDirect3DDevice9* device = nullptr);
bool PendingDepthIsOne(IDirect3DDevice9* device = nullptr);

// Whether the device draws straight into its window's framebuffer (Present
// then only swaps) rather than into an offscreen one that Present copies.
// Nothing else a game or test sees depends on it.
bool DrawsIntoWindow(IDirect3DDevice9* device = nullptr);
// Copies of the back buffer into the window that Present has made.
uint64_t PresentCopies(IDirect3DDevice9* device = nullptr);
// Shader programs the device has compiled (those the library draws with
// are compiled when the device is created).
int ProgramCount(IDirect3DDevice9* device = nullptr);

// OpenGL draw calls the device has made since it was created or since the
// last reset: how well consecutive draws were batched.
uint64_t GLDrawCalls(IDirect3DDevice9* device = nullptr);
void ResetGLDrawCalls(IDirect3DDevice9* device = nullptr);

// Loses the device, as Windows does when it shows the secure desktop or
// changes the display mode: Present gives D3DERR_DEVICELOST and shows
// nothing, TestCooperativeLevel gives D3DERR_DEVICELOST. After
// EndDeviceLoss it gives D3DERR_DEVICENOTRESET until Reset succeeds.
void LoseDevice(IDirect3DDevice9* device = nullptr);
void EndDeviceLoss(IDirect3DDevice9* device = nullptr);

// Frames presented whose end the device still holds a fence for (at most
// two), and how many earlier frames Present has waited to be finished.
int FrameFencesHeld(IDirect3DDevice9* device = nullptr);
uint64_t FrameFencesWaited(IDirect3DDevice9* device = nullptr);

// Objects of the device layer that still exist (a released device lives
// on while its textures or buffers do).
int LiveDevices();
int LiveTextures();
int LiveVertexBuffers();

}  // namespace kr::testing

#endif  // KR_TESTING_DEVICE_H
