/*
 * KRGfxTriList.cpp - triangle lists: staged triangle by triangle in a static
 * array, finished into a device vertex buffer, drawn with one call each.
 *
 * Depends on the device (KRGraphicsState.h), the diagnostics and the
 * failure reports (a refused list says why when asked). The staging
 * array is also the immediate primitives' scratch space (KRGfxPrimitives.cpp).
 * The library keeps no record of the lists it hands out; the game frees them.
 */
#include <stdlib.h>
#include <string.h>

#include "KRGraphics.h"
#include "common/KRDiag.h"
#include "graphics/KRGraphicsState.h"
#include "report/report.h"

// Static so that building a list never allocates; zero at load and never
// cleared, so a primitive drawn later keeps whatever u, v it finds here.
// On a cache line's start, no vertex of a quad straddles two lines: a
// store across them would make the device's load of it wait.
alignas(64) KRGfxVertex sTriVtx[KR_GFX_TRI_NUM_MAX * 3];
uint32_t sTriNum = 0;
int32_t sTriFlag = 0;

static_assert(sizeof(KRGfxVertex) == 24, "the device reads 24-byte vertices");

namespace {

constexpr UINT TRI_BYTES = 3 * sizeof(KRGfxVertex);

}  // namespace

extern "C" {

KR_API void KRGfxTriStart(void) {
    KR_ASSERT_MESG_TEXT(sTriFlag == 0, "sTriFlag == false",
                        "Mesg: triangle list was started already!!");
    sTriFlag = 1;
}

KR_API void KRGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                        float x1, float y1, uint32_t c1, float u1, float v1,
                        float x2, float y2, uint32_t c2, float u2, float v2) {
    KR_ASSERT_MESG_TEXT(sTriFlag, "sTriFlag",
                        "Mesg: triangle list is NOT started yet!!");
    KR_ASSERT_MESG_TEXT(sTriNum < KR_GFX_TRI_NUM_MAX,
                        "sTriNum < KR_GFX_TRI_NUM_MAX",
                        "Mesg: triangle list overflow!!");
    KRGfxVertex* v = &sTriVtx[3 * sTriNum];
    v[0] = {x0, y0, 0.0f, c0, u0, v0};
    v[1] = {x1, y1, 0.0f, c1, u1, v1};
    v[2] = {x2, y2, 0.0f, c2, u2, v2};
    ++sTriNum;
}

KR_API KRGfxTriList* KRGfxTriEnd(void) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxTriEnd");
    KRGfxTriList* pTriList =
        static_cast<KRGfxTriList*>(malloc(sizeof(KRGfxTriList)));
    KR_ASSERT_PARM_TEXT(pTriList, "pTriList");

    // An empty list asks for 0 bytes too: the device refuses that, and the
    // list stays as it is, like any other refusal.
    const UINT bytes = sTriNum * TRI_BYTES;
    pTriList->pVtxBuf = nullptr;
    // Managed, so that the list survives a lost device.
    if (FAILED(gKRD3DDevice->CreateVertexBuffer(bytes, 0, kr::gfx::KR_GFX_FVF,
                                                D3DPOOL_MANAGED,
                                                &pTriList->pVtxBuf, nullptr))) {
        if (sTriNum)
            kr::report::Failure("KRGfxTriEnd: CreateVertexBuffer refused %u "
                                "bytes (staged triangles: %u)",
                                bytes, sTriNum);
        else
            kr::report::Failure("KRGfxTriEnd: no triangle staged since "
                                "KRGfxTriStart (CreateVertexBuffer refuses "
                                "0 bytes)");
        free(pTriList);
        return nullptr;
    }
    void* pData = nullptr;
    if (FAILED(pTriList->pVtxBuf->Lock(0, bytes, &pData, 0))) {
        kr::report::Failure("KRGfxTriEnd: the vertex buffer's Lock failed");
        pTriList->pVtxBuf->Release();
        free(pTriList);
        return nullptr;
    }
    memcpy(pData, sTriVtx, bytes);
    pTriList->vtxNum = 3 * sTriNum;
    pTriList->pVtxBuf->Unlock();

    sTriNum = 0;
    sTriFlag = 0;
    return pTriList;
}

KR_API void KRGfxTriDraw(KRGfxTriList* pTriList) {
    KR_ASSERT_PARM_TEXT(pTriList, "pTriList");
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxTriDraw");
    gKRD3DDevice->SetStreamSource(0, pTriList->pVtxBuf, 0,
                                  sizeof(KRGfxVertex));
    gKRD3DDevice->SetFVF(kr::gfx::KR_GFX_FVF);
    gKRD3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, pTriList->vtxNum / 3);
}

KR_API void KRGfxTriFree(KRGfxTriList* pTriList) {
    KR_ASSERT_PARM_TEXT(pTriList, "pTriList");
    pTriList->pVtxBuf->Release();
    free(pTriList);
}

}  // extern "C"
