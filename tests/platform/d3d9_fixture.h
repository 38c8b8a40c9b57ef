/*
 * platform/d3d9_fixture.h - what the device tests share: a window with a
 * device on it (small back buffer, 16-bit depth, no vsync), vertices given
 * in back-buffer pixels, and colour comparisons that print in hex.
 *
 * With the identity transforms a vertex at clip (x, y) lands on pixel
 * ((x + 1) W / 2, (1 - y) H / 2); Px builds the clip coordinates of a pixel
 * position, so that tests name the pixels they expect to see.
 */
#ifndef KR_TESTS_PLATFORM_D3D9_FIXTURE_H
#define KR_TESTS_PLATFORM_D3D9_FIXTURE_H

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "fault/fault.h"
#include "platform/d3d9.h"
#include "support/test_window.h"
#include "testing/device.h"
#include "testing/window.h"

namespace kr::test {

struct Vtx {  // FVF 0x142
    float x, y, z;
    uint32_t colour;
    float u, v;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

inline D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// What the device does with a world transform, written out: p x World,
// each element in double and rounded once.
inline Vtx Moved(const Vtx& v, const D3DMATRIX& m) {
    Vtx out = v;
    out.x = (float)((double)v.x * m._11 + (double)v.y * m._21 + (double)v.z * m._31 + m._41);
    out.y = (float)((double)v.x * m._12 + (double)v.y * m._22 + (double)v.z * m._32 + m._42);
    out.z = (float)((double)v.x * m._13 + (double)v.y * m._23 + (double)v.z * m._33 + m._43);
    return out;
}

inline ::testing::AssertionResult SameColour(uint32_t actual, uint32_t expected,
                                             int tolerance = 0) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (int)((actual >> shift) & 0xFF), e = (int)((expected >> shift) & 0xFF);
        if (abs(a - e) > tolerance) {
            char text[96];
            snprintf(text, sizeof text, "0x%08X, expected 0x%08X (within %d)",
                     (unsigned)actual, (unsigned)expected, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class D3D9Test : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;

    void SetUp() override {
        kr::testing::ResetWindows();
        kr::fault::Reset();
        ASSERT_NE(RegisterTestClass("D3D9Test"), 0);
        window_ = MakeWindow(kW, kH);
        ASSERT_NE(window_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        ASSERT_EQ(MakeDevice(kW, kH, true, &device_), D3D_OK);
    }
    void TearDown() override {
        if (device_) device_->Release();
        if (d3d_) d3d_->Release();
        kr::testing::ResetWindows();
        kr::fault::Reset();
    }

    HWND MakeWindow(int w, int h) {
        return CreateTestWindow("D3D9Test", 100, 100, w, h, "Device");
    }
    D3DPRESENT_PARAMETERS Params(UINT w, UINT h, bool depth) {
        D3DPRESENT_PARAMETERS pp = {};
        pp.BackBufferWidth = w;
        pp.BackBufferHeight = h;
        pp.BackBufferFormat = D3DFMT_A8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = depth;
        pp.AutoDepthStencilFormat = D3DFMT_D16;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return pp;
    }
    HRESULT MakeDevice(UINT w, UINT h, bool depth, IDirect3DDevice9** out,
                       HWND window = nullptr) {
        D3DPRESENT_PARAMETERS pp = Params(w, h, depth);
        return d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                  window ? window : window_,
                                  D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, out);
    }

    // Vertex colours as they are, no culling: the usual state of a test.
    void PlainStates(IDirect3DDevice9* d = nullptr) {
        d = d ? d : device_;
        d->SetFVF(kFvf);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }

    // A vertex at back-buffer pixel position (px, py) under identity
    // transforms.
    static Vtx Px(float px, float py, uint32_t colour, float z = 0.5f,
                  float u = 0.0f, float v = 0.0f) {
        return {2.0f * px / kW - 1.0f, 1.0f - 2.0f * py / kH, z, colour, u, v};
    }
    // The rectangle [x0, x1] x [y0, y1] in pixels as a two-triangle strip,
    // u, v running 0..1 from its top-left corner.
    void Quad(float x0, float y0, float x1, float y1, uint32_t colour,
              float z = 0.5f, IDirect3DDevice9* d = nullptr) {
        const Vtx quad[4] = {Px(x0, y0, colour, z, 0, 0), Px(x1, y0, colour, z, 1, 0),
                             Px(x0, y1, colour, z, 0, 1), Px(x1, y1, colour, z, 1, 1)};
        (d ? d : device_)->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vtx));
    }
    void ClearTo(uint32_t colour) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour,
                       1.0f, 0);
    }
    uint32_t Pixel(int x, int y) {
        return kr::testing::ReadBackBufferPixel(x, y, device_);
    }

    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

}  // namespace kr::test

#endif  // KR_TESTS_PLATFORM_D3D9_FIXTURE_H
