// Image files to device textures and back: D3DXCreateTextureFromFileA makes
// a texture of the file's texels (rows placed by the lock's pitch) or fails
// leaving nothing behind, at once for what is not a file; D3DXSaveTexture-
// ToFileA writes PNG whatever the path says, the file loads back to the
// same texels, and each refusal is reported and leaves the path as it was.
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "d3d9_fixture.h"
#include "d3dx9/image.h"
#include "d3dx9_corpus.h"
#include "platform/d3dx9.h"

namespace {

using kr::image::Image;

using kr::test::CorpusPath;

// The texels of level 0, packed row after row; the pitch the lock gave.
std::vector<uint32_t> ReadTexels(IDirect3DTexture9* texture, UINT* width,
                                 UINT* height, INT* pitch = nullptr) {
    D3DSURFACE_DESC desc = {};
    EXPECT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    *width = desc.Width;
    *height = desc.Height;
    D3DLOCKED_RECT locked = {};
    std::vector<uint32_t> texels((size_t)desc.Width * desc.Height);
    if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) {
        ADD_FAILURE() << "lock refused";
        return texels;
    }
    for (UINT y = 0; y < desc.Height; ++y)
        memcpy(&texels[(size_t)y * desc.Width],
               static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
               desc.Width * 4);
    texture->UnlockRect(0);
    if (pitch) *pitch = locked.Pitch;
    return texels;
}

bool StartsWithPngSignature(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (kr::image::ReadFile(path.c_str(), &bytes) != kr::image::Status::kOk)
        return false;
    return kr::image::Sniff(bytes.data(), bytes.size()) ==
           kr::image::Format::kPng;
}

using D3DXTexture = kr::test::D3D9Test;

TEST_F(D3DXTexture, FilesBecomeTexturesOfTheirTexels) {
    // Decoding itself is covered by the image tests; here the texels must
    // arrive in the texture unchanged, row by row at the lock's pitch.
    bool sawPaddedPitch = false;
    for (const char* file :
         {"rgba8_2x2.png", "png_content.jpg", "gray_16x16.jpg",
          "progressive_16x16.jpg", "rgb24_2x3.bmp", "rgb16_adam7_3x3.png"}) {
        SCOPED_TRACE(file);
        std::string path = CorpusPath(file);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(kr::image::ReadFile(path.c_str(), &bytes),
                  kr::image::Status::kOk)
            << "is KR_SOURCE_DIR set?";
        Image image;
        ASSERT_EQ(kr::image::Decode(bytes.data(), bytes.size(), &image),
                  kr::image::Status::kOk);

        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileA(device_, path.c_str(), &texture),
                  D3D_OK);
        ASSERT_NE(texture, nullptr);
        UINT width = 0, height = 0;
        INT pitch = 0;
        std::vector<uint32_t> texels =
            ReadTexels(texture, &width, &height, &pitch);
        EXPECT_EQ(width, image.width());
        EXPECT_EQ(height, image.height());
        EXPECT_EQ(texels, std::vector<uint32_t>(
                              image.pixels(), image.pixels() + texels.size()));
        sawPaddedPitch = sawPaddedPitch || pitch > (INT)width * 4;
        texture->Release();
    }
    EXPECT_TRUE(sawPaddedPitch) << "no file met a pitch above width x 4";
}

TEST_F(D3DXTexture, FailuresReturnNegativeAndLeaveNoTexture) {
    const int textures = kr::testing::LiveTextures();
    const std::string good = CorpusPath("rgba8_2x2.png");
    struct Case {
        const char* name;
        std::string path;
        kr::fault::Op fault;
        bool armed;
    } cases[] = {
        {"missing file", "no-such-file.png", kr::fault::Op::kCount, false},
        {"a folder", ".", kr::fault::Op::kCount, false},
        {"not an image", CorpusPath("text.bin"), kr::fault::Op::kCount, false},
        {"declared too large", CorpusPath("huge.png"), kr::fault::Op::kCount,
         false},
        {"truncated", CorpusPath("truncated.jpg"), kr::fault::Op::kCount,
         false},
        // Neither may block or be read for long: a FIFO with no writer,
        // and a device without end.
        {"a FIFO", "loading.fifo", kr::fault::Op::kCount, false},
        {"/dev/zero", "/dev/zero", kr::fault::Op::kCount, false},
        {"armed loader failure", good, kr::fault::Op::CreateTextureFromFile,
         true},
        {"texture refused", good, kr::fault::Op::CreateTexture, true},
        {"lock refused", good, kr::fault::Op::TextureLockRect, true},
    };
    unlink("loading.fifo");
    ASSERT_EQ(mkfifo("loading.fifo", 0600), 0);
    // Should a load block after all, the program ends instead of hanging.
    alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.armed) kr::fault::FailNext(c.fault);
        IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_LT(D3DXCreateTextureFromFileA(device_, c.path.c_str(), &texture),
                  0);
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(kr::testing::LiveTextures(), textures);
        kr::fault::Reset();
    }
    alarm(0);
    unlink("loading.fifo");

    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_EQ(D3DXCreateTextureFromFileA(nullptr, good.c_str(), &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(D3DXCreateTextureFromFileA(device_, nullptr, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(device_, good.c_str(), nullptr),
              D3DERR_INVALIDCALL);
}

TEST_F(D3DXTexture, SavedFilesArePngWhateverTheNameAndLoadBackEqual) {
    // A texture the way the library builds one from memory; alpha of every
    // kind, and a width whose rows the device pads.
    const UINT kWidth = 3, kHeight = 2;
    const uint32_t texels[kWidth * kHeight] = {
        0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0x01FFFFFF, 0xFE000000};
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_DYNAMIC,
                                     D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &source,
                                     nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(source->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    for (UINT y = 0; y < kHeight; ++y)
        memcpy(static_cast<uint8_t*>(locked.pBits) + (size_t)y * locked.Pitch,
               &texels[y * kWidth], kWidth * 4);
    source->UnlockRect(0);

    for (const char* path : {"saved.png", "saved.jpg", "saved.bmp", "saved"}) {
        SCOPED_TRACE(path);
        unlink(path);
        ASSERT_EQ(D3DXSaveTextureToFileA(path, D3DXIFF_PNG, source, nullptr),
                  D3D_OK);
        EXPECT_TRUE(StartsWithPngSignature(path));
        IDirect3DTexture9* loaded = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileA(device_, path, &loaded), D3D_OK);
        UINT width = 0, height = 0;
        EXPECT_EQ(ReadTexels(loaded, &width, &height),
                  std::vector<uint32_t>(texels, texels + kWidth * kHeight));
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        loaded->Release();
        unlink(path);
    }
    source->Release();
}

TEST_F(D3DXTexture, SaveRefusesWhatItCannotWriteAndReturns) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    unlink("refused.png");
    unlink("refused.jpg");
    EXPECT_EQ(
        D3DXSaveTextureToFileA("refused.png", D3DXIFF_PNG, nullptr, nullptr),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveTextureToFileA(nullptr, D3DXIFF_PNG, texture, nullptr),
              D3DERR_INVALIDCALL);
    // Only PNG is written; asking for another format writes nothing.
    EXPECT_EQ(
        D3DXSaveTextureToFileA("refused.jpg", D3DXIFF_JPG, texture, nullptr),
        D3DERR_INVALIDCALL);
    EXPECT_LT(D3DXSaveTextureToFileA("no-such-folder/refused.png", D3DXIFF_PNG,
                                     texture, nullptr),
              0);
    kr::fault::FailNext(kr::fault::Op::TextureLockRect);
    EXPECT_LT(
        D3DXSaveTextureToFileA("refused.png", D3DXIFF_PNG, texture, nullptr),
        0);
    kr::fault::Reset();
    EXPECT_NE(access("refused.png", F_OK), 0);
    EXPECT_NE(access("refused.jpg", F_OK), 0);

    // A path that names a folder or a FIFO is refused and left as it is;
    // the FIFO is never opened (which would block).
    rmdir("folder.png");
    unlink("saving.fifo");
    ASSERT_EQ(mkdir("folder.png", 0755), 0);
    ASSERT_EQ(mkfifo("saving.fifo", 0600), 0);
    alarm(60);
    for (const char* path : {"folder.png", "saving.fifo"}) {
        EXPECT_EQ(D3DXSaveTextureToFileA(path, D3DXIFF_PNG, texture, nullptr),
                  D3DERR_INVALIDCALL)
            << path;
    }
    alarm(0);
    struct stat info;
    EXPECT_TRUE(stat("folder.png", &info) == 0 && S_ISDIR(info.st_mode));
    EXPECT_TRUE(stat("saving.fifo", &info) == 0 && S_ISFIFO(info.st_mode));
    rmdir("folder.png");
    unlink("saving.fifo");
    texture->Release();
}

}  // namespace
