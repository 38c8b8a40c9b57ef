/*
 * KRGfxTexture.cpp - textures from image files or from the game's texels,
 * binding for the next draws, saving as PNG, release.
 *
 * Depends on the device (KRGraphicsState.h) and the D3DX image loader and
 * writer (ours, on every target). Each KRGfxTexture record
 * holds the library's one reference to its texture; the game owns the
 * record, the library keeps no list of them.
 * Nothing here prints to standard output. A refusal is reported through
 * report/report.h (silent unless the developer asks); why a file did not
 * load or save, D3DX reports itself, with the path. A call that needs the
 * device, made without one, ends the process with the library's report.
 */
#include <stdlib.h>
#include <string.h>

#include "KRGraphics.h"
#include "common/KRDiag.h"
#include "graphics/KRGraphicsState.h"
#include "report/report.h"

extern "C" {

KR_API KRGfxTexture* KRGfxTextureLoad(const char* path) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxTextureLoad");
    if (!path) {
        kr::report::Failure("KRGfxTextureLoad: null path");
        return nullptr;
    }
    const size_t length = strnlen(path, sizeof(KRGfxTexture::name));
    if (length >= sizeof(KRGfxTexture::name)) {
        kr::report::Failure("KRGfxTextureLoad: path longer than %u bytes",
                            (unsigned)sizeof(KRGfxTexture::name) - 1);
        return nullptr;
    }

    KRGfxTexture* texture =
        static_cast<KRGfxTexture*>(calloc(1, sizeof(KRGfxTexture)));
    if (!texture) return nullptr;
    memcpy(texture->name, path, length + 1);
    const HRESULT loaded =
        D3DXCreateTextureFromFileA(gKRD3DDevice, texture->name, &texture->pTex);
    // A record without a texture would only bind nothing later: a file that
    // cannot be loaded gives null, so the game can tell at once. Either sign
    // of failure counts, the status or a reference left null.
    if (FAILED(loaded) || !texture->pTex) {
        free(texture);
        return nullptr;
    }
    return texture;
}

KR_API KRGfxTexture* KRGfxTextureLoadFromMemory(const uint32_t* pixels,
                                                uint32_t width,
                                                uint32_t height) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxTextureLoadFromMemory");
    // Refused like a texture the device will not make: there is nothing
    // to copy from.
    if (!pixels) {
        kr::report::Failure("KRGfxTextureLoadFromMemory: null pixels");
        return nullptr;
    }
    KRGfxTexture* texture =
        static_cast<KRGfxTexture*>(calloc(1, sizeof(KRGfxTexture)));
    if (!texture) return nullptr;
    // Managed, so that it survives a lost device; a managed texture can be
    // locked as it is, and cannot be dynamic.
    const HRESULT created = gKRD3DDevice->CreateTexture(
        width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture->pTex,
        nullptr);
    if (FAILED(created) || !texture->pTex) {
        kr::report::Failure("KRGfxTextureLoadFromMemory: CreateTexture "
                            "(%u x %u): %s",
                            (unsigned)width, (unsigned)height,
                            kr::report::ResultName(created));
        free(texture);
        return nullptr;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(texture->pTex->LockRect(0, &locked, nullptr, 0))) {
        kr::report::Failure("KRGfxTextureLoadFromMemory: LockRect failed");
        texture->pTex->Release();
        free(texture);
        return nullptr;
    }
    // The game's rows are packed; the texture's may be wider apart.
    const size_t rowBytes = (size_t)width * sizeof(uint32_t);
    for (uint32_t r = 0; r < height; ++r) {
        memcpy(static_cast<uint8_t*>(locked.pBits) + (size_t)r * locked.Pitch,
               pixels + (size_t)r * width, rowBytes);
    }
    texture->pTex->UnlockRect(0);
    return texture;
}

KR_API void KRGfxTextureSet(KRGfxTexture* texture) {
    KR_ASSERT_DEVICE(gKRD3DDevice, "KRGfxTextureSet");
    gKRD3DDevice->SetTexture(0, texture ? texture->pTex : nullptr);
}

KR_API void KRGfxSaveTextureToFile(KRGfxTexture* texture, const char* path) {
    if (!texture || !path) {
        kr::report::Failure("KRGfxSaveTextureToFile: null %s",
                            texture ? "path" : "texture");
        return;
    }
    D3DXSaveTextureToFileA(path, D3DXIFF_PNG, texture->pTex, nullptr);
}

KR_API void KRGfxTextureUnload(KRGfxTexture* texture) {
    if (!texture) return;
    if (texture->pTex) texture->pTex->Release();
    free(texture);
}

}  // extern "C"
