// Textures: built from memory row by row (also with a wide row pitch),
// sampled by point and linear filtering, saved as PNG and loaded back, path
// lengths, files that cannot be loaded, refusals, and null arguments.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "KRGraphics.h"
#include "fault/fault.h"
#include "graphics/gfx_support.h"
#include "testing/device.h"

using kr::fault::Op;
using kr::test::InFreshProcess;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kWhite = 0xFFFFFFFF;
// Row by row from the top: red and green, then blue and white.
const uint32_t kTwoByTwo[4] = {kRed, kGreen, kBlue, kWhite};
// Three wide: its rows are not a multiple of any usual pitch alignment.
const uint32_t kThreeByTwo[6] = {0x11223344, 0x55667788, 0x99AABBCC,
                                 0xDDEEFF00, 0x01020304, 0x80706050};

// The texels of a texture, read through its lock, rows packed.
std::vector<uint32_t> Texels(IDirect3DTexture9* texture, UINT* width = nullptr,
                             UINT* height = nullptr, INT* pitch = nullptr) {
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);
    if (width) *width = desc.Width;
    if (height) *height = desc.Height;
    // Starts out zeroed, so after a refused lock the caller gets a list of the right size holding
    // no texels.
    std::vector<uint32_t> texels(desc.Width * desc.Height);
    D3DLOCKED_RECT locked = {};
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        ADD_FAILURE() << "lock refused";
        return texels;
    }
    // The pitch is in bytes and may exceed the 4 bytes per texel that a row needs, but can never
    // be less.
    EXPECT_GE(locked.Pitch, static_cast<INT>(desc.Width * 4));
    if (pitch) *pitch = locked.Pitch;
    // The source advances by the pitch and the target by the width. With 3 texels a row and a
    // pitch of 16, the second row is read from byte 16 and lands at texel 3; one copy of the whole
    // block would bring the padding along.
    for (UINT r = 0; r < desc.Height; ++r)
        memcpy(&texels[r * desc.Width],
               static_cast<const uint8_t*>(locked.pBits) + r * locked.Pitch,
               desc.Width * 4);
    texture->UnlockRect(0);
    return texels;
}

bool AllZero(const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (bytes[i]) return false;
    return true;
}

// Gives fewer than n bytes when the file is shorter, and an empty string when it cannot be opened,
// so either case fails a comparison with a full signature.
std::string FileStart(const std::string& path, size_t n) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string bytes(n, '\0');
    // With an item size of 1, fread returns the number of bytes read, and the string is cut to
    // that.
    bytes.resize(fread(&bytes[0], 1, n, f));
    fclose(f);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Opening for writing truncates, so empty bytes leave an empty file and nothing remains from
    // an earlier run.
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A square of side 40 around the origin showing the whole texture, v = 0
// at the top; its vertex colour would tint it if the stage used it.
KRGfxTriList* TexturedSquare() {
    // Has no red: a red texel multiplied by it would come out black, so the tint cannot go
    // unnoticed.
    const uint32_t tint = 0xFF00FFFF;
    KRGfxTriStart();
    // Each vertex is x, y, colour, u, v. Both triangles run counter-clockwise and share the
    // diagonal from (-20, -20) to (20, 20).
    KRGfxTriAdd(-20, -20, tint, 0, 1, 20, -20, tint, 1, 1, 20, 20, tint, 1, 0);
    KRGfxTriAdd(-20, -20, tint, 0, 1, 20, 20, tint, 1, 0, -20, 20, tint, 0, 0);
    // The caller owns the list and frees it with KRGfxTriFree; it is null if the device refused
    // the buffer.
    return KRGfxTriEnd();
}

}  // namespace

TEST(GfxTexture, FromMemoryLandsRowByRowWhateverThePitch) {
    struct Case {
        const uint32_t* texels;
        uint32_t width, height;
    } const cases[] = {{kTwoByTwo, 2, 2}, {kThreeByTwo, 3, 2}};
    InFreshProcess([&] {
        kr::test::StartGraphics();
        // Counted after the start, since textures may be live already. The test ends by comparing
        // with this number, not with zero.
        const int fontTextures = kr::testing::LiveTextures();
        // Guards the test itself: if each pitch equalled its row, a loader that ignored the pitch
        // would pass too.
        bool widerPitch = false;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.width);
            KRGfxTexture* t = KRGfxTextureLoadFromMemory(c.texels, c.width, c.height);
            ASSERT_NE(t, nullptr);
            ASSERT_NE(t->pTex, nullptr);
            // A texture built from memory has no path, so its whole name is expected to be zero,
            // not just the first character.
            EXPECT_TRUE(AllZero(t->name, sizeof t->name));
            UINT w = 0, h = 0;
            INT pitch = 0;
            const auto texels = Texels(t->pTex, &w, &h, &pitch);
            // The rows are 4 * 2 = 8 and 4 * 3 = 12 bytes long; one case with a longer pitch is
            // enough.
            widerPitch = widerPitch || pitch > static_cast<INT>(4 * c.width);
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
            EXPECT_EQ(texels,
                      std::vector<uint32_t>(c.texels, c.texels + c.width * c.height));
            KRGfxTextureUnload(t);
        }
        EXPECT_TRUE(widerPitch) << "no case met a pitch wider than the row";
        EXPECT_EQ(kr::testing::LiveTextures(), fontTextures);
    });
}

TEST(GfxTexture, PointSamplingShowsTheTexelsLinearBlendsThem) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        KRGfxTexture* t = KRGfxTextureLoadFromMemory(kTwoByTwo, 2, 2);
        ASSERT_NE(t, nullptr);
        KRGfxTriList* square = TexturedSquare();
        ASSERT_NE(square, nullptr);
        // Set once for both modes, so the binding has to last through the KRGfxStart of each pass.
        KRGfxTextureSet(t);

        // World positions map to u = (x + 20) / 40 and v = (20 - y) / 40, so (-10, 10) is u = v =
        // 0.25, the centre of the first texel. For the blend at (-2, 2), red is 0.36 + 0.16 = 0.52
        // of 255, or 0x85, and green and blue are 0.24 + 0.16 = 0.40, or 0x66.
        struct Probe {
            float x, y;
            uint32_t point, linear;
            int tolerance;
        } const probes[] = {
            // The texel centres: the same either way; the first row on top.
            {-10, 10, kRed, kRed, 2},
            {10, 10, kGreen, kGreen, 2},
            {-10, -10, kBlue, kBlue, 2},
            {10, -10, kWhite, kWhite, 2},
            // Just off the middle: still red by point, a mix of all four
            // linearly (at u = v = 0.45: red 0.36, green and blue 0.24,
            // white 0.16).
            {-2, 2, kRed, 0xFF856666, 6},
        };
        for (int32_t mode : {KR_GFX_TM_POINT, KR_GFX_TM_LINEAR}) {
            SCOPED_TRACE(mode);
            KRGfxStart();
            KRGfxSetTextureMode(mode);
            KRGfxTriDraw(square);
            for (const Probe& p : probes) {
                const uint32_t got = kr::test::PixelAtWorld(p.x, p.y);
                const uint32_t want = mode == KR_GFX_TM_POINT ? p.point : p.linear;
                EXPECT_TRUE(kr::test::ColourNear(got, want, p.tolerance))
                    << p.x << "," << p.y;
            }
        }
        // Unbound before the unload, because the device holds a reference to a bound texture.
        KRGfxTextureSet(nullptr);
        KRGfxTriFree(square);
        KRGfxTextureUnload(t);
    });
}

TEST(GfxTexture, SavedAsPngAndLoadedBackWithTheSameTexels) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const int fontTextures = kr::testing::LiveTextures();
        KRGfxTexture* built = KRGfxTextureLoadFromMemory(kThreeByTwo, 3, 2);
        ASSERT_NE(built, nullptr);
        // The extension names another format: the file is PNG all the same.
        for (const std::string path : {"saved.png", "saved.jpg"}) {
            SCOPED_TRACE(path);
            // A file left by an earlier run would otherwise hide a save that wrote nothing.
            remove(path.c_str());
            KRGfxSaveTextureToFile(built, path.c_str());
            EXPECT_EQ(FileStart(path, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            KRGfxTexture* loaded = KRGfxTextureLoad(path.c_str());
            ASSERT_NE(loaded, nullptr);
            EXPECT_STREQ(loaded->name, path.c_str());
            // Starts at the terminator, so everything behind the path must be zero as well.
            EXPECT_TRUE(AllZero(loaded->name + path.size(),
                                sizeof loaded->name - path.size()));
            // Exact equality, as PNG is lossless. The six texels have different alpha values, so
            // alpha that was dropped or multiplied into the colours would show.
            EXPECT_EQ(Texels(loaded->pTex),
                      std::vector<uint32_t>(kThreeByTwo, kThreeByTwo + 6));
            KRGfxTextureUnload(loaded);
        }
        KRGfxTextureUnload(built);
        EXPECT_EQ(kr::testing::LiveTextures(), fontTextures);
    });
}

TEST(GfxTexture, PathOf255CharactersIsKeptWhole256GivesNull) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const int fontTextures = kr::testing::LiveTextures();
        // A real file at a path of exactly 255 characters (no part of it
        // longer than a file name may be).
        const std::string dir = "long_" + std::string(100, 'd');
        // The result is not looked at, since a directory left by an earlier run serves as well.
        mkdir(dir.c_str(), 0755);
        std::string path = dir + "/" + std::string(255 - dir.size() - 5, 'f') + ".png";
        ASSERT_EQ(path.size(), 255u);
        KRGfxTexture* built = KRGfxTextureLoadFromMemory(kTwoByTwo, 2, 2);
        ASSERT_NE(built, nullptr);
        KRGfxSaveTextureToFile(built, path.c_str());
        KRGfxTextureUnload(built);

        KRGfxTexture* loaded = KRGfxTextureLoad(path.c_str());
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(std::string(loaded->name), path);
        // 255 characters and the terminator take up 256 bytes, so the last index is the
        // terminator.
        EXPECT_EQ(loaded->name[255], '\0');
        KRGfxTextureUnload(loaded);

        // The same file named with 256 characters ("//" is "/").
        const std::string longer = dir + "//" + path.substr(dir.size() + 1);
        ASSERT_EQ(longer.size(), 256u);
        // The path leads to an existing file that has just been loaded, so null can only come from
        // the length.
        EXPECT_EQ(KRGfxTextureLoad(longer.c_str()), nullptr);
        EXPECT_EQ(kr::testing::LiveTextures(), fontTextures);
    });
}

TEST(GfxTexture, FileThatCannotBeLoadedGivesNullAndKeepsNothing) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const int fontTextures = kr::testing::LiveTextures();
        // The signature is right and only what follows is not, so a check of the first 8 bytes
        // alone would let this file through.
        WriteFile("corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a png");
        WriteFile("empty.png", "");
        WriteFile("text.png", "just some text\n");
        // The last two are no ordinary files: an empty path names nothing, and "." is a directory.
        for (const char* path : {"missing.png", "corrupt.png", "empty.png",
                                 "text.png", "", "."}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(KRGfxTextureLoad(path), nullptr);
        }
        EXPECT_EQ(KRGfxTextureLoad(nullptr), nullptr);
        EXPECT_EQ(kr::testing::LiveTextures(), fontTextures);
    });
}

TEST(GfxTexture, RefusedTextureOrLockGivesNullAndKeepsNothing) {
    // The lock comes after the texture was created, so a refusal there also tests that the
    // finished texture is released.
    for (Op refused : {Op::CreateTexture, Op::TextureLockRect}) {
        SCOPED_TRACE(static_cast<int>(refused));
        InFreshProcess([&] {
            kr::test::StartGraphics();
            const int fontTextures = kr::testing::LiveTextures();
            // Armed only after the start and the count, so that the refusal meets the load and not
            // a call made while starting.
            kr::fault::FailNext(refused);
            EXPECT_EQ(KRGfxTextureLoadFromMemory(kTwoByTwo, 2, 2), nullptr);
            EXPECT_EQ(kr::testing::LiveTextures(), fontTextures);
        });
    }
}

TEST(GfxTexture, BindingAndNullArguments) {
    InFreshProcess([] {
        kr::test::StartGraphics();
        const int fontTextures = kr::testing::LiveTextures();
        KRGfxTexture* t = KRGfxTextureLoadFromMemory(kTwoByTwo, 2, 2);
        ASSERT_NE(t, nullptr);
        // Gives back the reference that GetTexture added before returning. The pointer is only
        // compared afterwards, never followed.
        auto bound = [] {
            IDirect3DBaseTexture9* b = nullptr;
            gKRD3DDevice->GetTexture(0, &b);
            if (b) b->Release();
            return static_cast<void*>(b);
        };
        KRGfxTextureSet(t);
        // Converted to the base interface before void, the same route that bound() takes, so that
        // the two addresses can be compared.
        EXPECT_EQ(bound(), static_cast<void*>(static_cast<IDirect3DBaseTexture9*>(t->pTex)));
        KRGfxTextureSet(nullptr);
        EXPECT_EQ(bound(), nullptr);

        // Removed first, so that the file's absence below says something about the save.
        remove("never.png");
        KRGfxSaveTextureToFile(nullptr, "never.png");
        KRGfxSaveTextureToFile(t, nullptr);
        struct stat st;
        // stat fails when there is no file: a null texture must not even leave an empty one
        // behind.
        EXPECT_NE(stat("never.png", &st), 0);
        KRGfxTextureUnload(nullptr);
        KRGfxTextureUnload(t);
        EXPECT_EQ(kr::testing::LiveTextures(), fontTextures);
    });
}
