// Failure reports: with KRONDEL_DEBUG=1 each failure met gives one line on
// standard error naming the step, the call and the reason; without it
// standard error stays empty and standard output is the same, byte for byte.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <string>
#include <vector>

#include "KRGraphics.h"
#include "KRSystem.h"
#include "fault/fault.h"
#include "support/report_child.h"

using kr::fault::Op;
using kr::test::ReportLines;
using kr::test::ReportOutput;
using kr::test::RunWithReports;

namespace {

// Only WM_CREATE is refused. The messages sent before it, such as WM_NCCREATE, still get their
// default answer, so creation reaches WM_CREATE, and the -1 there makes CreateWindowExA destroy
// the window and return null.
LRESULT CALLBACK RefuseCreate(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CREATE) return -1;
    return DefWindowProcA(window, message, w, l);
}

// The fault is armed inside the child process, so it cannot leak into the next case. The printed
// result puts the outcome of start-up on standard output, where CheckCases compares it between the
// runs.
void InitRefusing(Op op) {
    kr::fault::FailNext(op);
    printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
}

// Stages one triangle with corners (0, 0), (1, 0) and (0, 1). A list must have been started with
// KRGfxTriStart first.
void AddTriangle() {
    KRGfxTriAdd(0, 0, 0xFFFFFFFF, 0, 0, 1, 0, 0xFFFFFFFF, 1, 0, 0, 1,
                0xFFFFFFFF, 0, 1);
}

// One scenario. CheckCases runs the body four times, each in a child of its own, so it must behave
// the same each time and print only text that repeats exactly. The body is a plain function
// pointer, so its lambda can capture nothing and works from constants at file scope.
struct Case {
    const char* name;
    void (*body)();
    // Given without the "Krondel: " prefix and the newline, which ReportLines adds. The comparison
    // is exact, so order counts, a surplus line fails the case, and an empty list demands an empty
    // standard error.
    std::vector<std::string> lines;  // expected with KRONDEL_DEBUG=1
};

const Case kCases[] = {
    {"window class registered already",
     [] {
         // Takes the class name before KRSysInit can. The instance stays null, the same one handed
         // to KRSysInit below; a class belongs to its instance, so a different one would not
         // collide.
         WNDCLASSA wc = {};
         wc.lpfnWndProc = DefWindowProcA;
         wc.lpszClassName = "Window Class";
         RegisterClassA(&wc);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
     },
     {"RegisterClassA: class \"Window Class\" is already registered for this "
      "instance",
      "KRSysInit: RegisterClassA(\"Window Class\") failed"}},
    {"window procedure refuses WM_CREATE",
     [] {
         // Start-up does not stop at the missing window: it goes on to the graphics step, which
         // fails in turn for want of a focus window. One refusal therefore gives five lines, from
         // the cause outwards.
         printf("init %d\n",
                KRSysInit(nullptr, SW_SHOW, 320, 240, RefuseCreate));
     },
     {"CreateWindowExA: the window procedure refused WM_CREATE (returned -1)",
      "KRSysInit: CreateWindowExA (320 x 240) failed",
      "CreateDevice: the focus window is not a window",
      "KRGfxInit: CreateDevice (320 x 240): D3DERR_INVALIDCALL",
      "KRSysInit: graphics start-up (KRGfxInit) failed"}},
    {"no Direct3D",
     [] {
         kr::fault::FailNext(Op::Direct3DCreate9);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
     },
     {"KRGfxInit: Direct3DCreate9 returned null",
      "KRSysInit: graphics start-up (KRGfxInit) failed"}},
    {"device refused",
     [] {
         kr::fault::FailNext(Op::CreateDevice);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
         // Frames run on without a device; that is said once.
         for (int i = 0; i < 3; ++i) {
             KRSysFrameStart();
             KRSysFrameEnd();
         }
     },
     {"KRGfxInit: CreateDevice (320 x 240): D3DERR_NOTAVAILABLE",
      "KRSysInit: graphics start-up (KRGfxInit) failed",
      "KRSysFrameStart: no device (KRSysInit failed or KRSysExit ran): "
      "frames are not drawn"}},
    {"font refused",
     [] {
         kr::fault::FailNext(Op::CreateFont);
         printf("init %d\n", KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr));
     },
     {"KRGfxInit: D3DXCreateFontIndirectA: E_FAIL",
      "KRSysInit: graphics start-up (KRGfxInit) failed"}},
    // Each step of the keyboard's start-up names itself and the result.
    {"DirectInput refused",
     [] { InitRefusing(Op::DirectInput8Create); },
     {"KRInputInit: DirectInput8Create: E_OUTOFMEMORY",
      "KRSysInit: keyboard start-up (KRInputInit) failed"}},
    {"keyboard device refused",
     [] { InitRefusing(Op::CreateKeyboardDevice); },
     {"KRInputInit: CreateDevice (keyboard): E_OUTOFMEMORY",
      "KRSysInit: keyboard start-up (KRInputInit) failed"}},
    {"data format refused",
     [] { InitRefusing(Op::SetDataFormat); },
     {"KRInputInit: SetDataFormat: E_FAIL",
      "KRSysInit: keyboard start-up (KRInputInit) failed"}},
    {"cooperative level refused",
     [] { InitRefusing(Op::SetCooperativeLevel); },
     {"KRInputInit: SetCooperativeLevel: E_FAIL",
      "KRSysInit: keyboard start-up (KRInputInit) failed"}},
    {"triangle lists refused",
     [] {
         // An early return still exits with code 0, but the expected lines are then missing, so
         // the case fails all the same.
         if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
         KRGfxTriStart();
         printf("empty %p\n", (void*)KRGfxTriEnd());
         // A refused list stays started, with what it had staged.
         AddTriangle();
         AddTriangle();
         // Two staged triangles are 2 x 3 = 6 vertices, and at 24 bytes each that makes the 144
         // bytes named in the report.
         kr::fault::FailNext(Op::CreateVertexBuffer);
         printf("refused %p\n", (void*)KRGfxTriEnd());
         // This time the buffer is created and only its Lock fails, so the same staged triangles
         // meet the second way a list can be refused.
         kr::fault::FailNext(Op::VertexBufferLock);
         printf("not locked %p\n", (void*)KRGfxTriEnd());
         // No fault is armed any more, so the third try succeeds with the triangles kept from the
         // two refusals, and it adds no line.
         KRGfxTriList* list = KRGfxTriEnd();
         printf("made %d\n", list != nullptr);
         KRSysExit();
     },
     {"KRGfxTriEnd: no triangle staged since KRGfxTriStart "
      "(CreateVertexBuffer refuses 0 bytes)",
      "KRGfxTriEnd: CreateVertexBuffer refused 144 bytes (staged triangles: 2)",
      "KRGfxTriEnd: the vertex buffer's Lock failed"}},
    {"nothing fails", [] {
         if (!KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr)) return;
         KRSysFrameStart();
         KRSysFrameEnd();
         KRSysExit();
     },
     {}},
};

// ---- textures: the path and the reason ----

void WriteBytes(const char* path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything loads it. Binary mode keeps Windows from turning "\n" into "\r\n", which would
    // damage the headers.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Least significant byte first, as BMP stores its numbers: Le32(40) gives 28 00 00 00. The braces
// build a string of exactly four characters, zero bytes included.
std::string Le32(uint32_t v) {
    return {(char)(v & 0xFF), (char)(v >> 8 & 0xFF), (char)(v >> 16 & 0xFF),
            (char)(v >> 24)};
}

// Most significant byte first, as PNG stores its numbers: Be32(13) gives 00 00 00 0D.
std::string Be32(uint32_t v) {
    return {(char)(v >> 24), (char)(v >> 16 & 0xFF), (char)(v >> 8 & 0xFF),
            (char)(v & 0xFF)};
}

const std::string kPngSignature("\x89PNG\r\n\x1a\n", 8);

// A 1 x 1, 24-bit BMP whose header names the given compression.
std::string BmpCompressed(uint32_t compression) {
    // The 40-byte info header. The four literal bytes are two 16-bit fields, 1 plane and 24 bits
    // per pixel; their length is passed because the string would otherwise end at the first zero.
    std::string info = Le32(40) + Le32(1) + Le32(1) + std::string("\1\0\x18\0", 4) +
                       Le32(compression) + Le32(4) + Le32(0) + Le32(0) +
                       Le32(0) + Le32(0);
    // One 24-bit pixel takes 3 bytes, and BMP pads each row to a multiple of 4.
    std::string pixels(4, '\0');
    // The file header is 2 + 4 + 4 + 4 = 14 bytes. It gives the file size as 58 and the start of
    // the pixels as 54, both in step with what follows.
    return "BM" + Le32(14 + 40 + 4) + Le32(0) + Le32(14 + 40) + info + pixels;
}

// A PNG that declares width x height (the IHDR's CRC is not looked at
// before the size is), and nothing after its IHDR.
std::string PngDeclaring(uint32_t width, uint32_t height) {
    // The IHDR holds 4 + 4 + 5 = 13 bytes. The last five are bit depth 8, colour type 6 (RGBA),
    // then compression, filter and interlace, all 0.
    return kPngSignature + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
           std::string("\x08\x06\0\0\0", 5) + Be32(0);
}

// A failed load hands null to KRGfxTextureUnload, so these cases also rely on that call accepting
// null.
void Load(const char* path) {
    KRGfxTexture* texture = KRGfxTextureLoad(path);
    printf("%s: %s\n", path, texture ? "loaded" : "null");
    KRGfxTextureUnload(texture);
}

// Each body starts the library, does its part and shuts down.
bool Start() { return KRSysInit(nullptr, SW_SHOW, 320, 240, nullptr) == 1; }

const uint32_t kTexel = 0xFF336699;

// Gives null when the load is refused; otherwise the caller has to unload the texture.
KRGfxTexture* OneTexel() { return KRGfxTextureLoadFromMemory(&kTexel, 1, 1); }

const Case kTextureCases[] = {
    {"missing file",
     [] {
         if (!Start()) return;
         Load("no-such-file.png");
         Load("no-such-folder/a.png");
         KRSysExit();
     },
     {"D3DXCreateTextureFromFileA: \"no-such-file.png\": not found",
      "D3DXCreateTextureFromFileA: \"no-such-folder/a.png\": not found"}},
    {"a folder as the path",
     [] {
         if (!Start()) return;
         Load(".");
         KRSysExit();
     },
     {"D3DXCreateTextureFromFileA: \".\": not a regular file"}},
    {"corrupt and unknown files",
     [] {
         // The first three files begin with the marks of their format and break after them, so
         // they are reported as corrupt. The last two have no such mark, and their .png names do
         // not help: the format is told from the content.
         WriteBytes("corrupt.png", kPngSignature + "not a png at all");
         WriteBytes("corrupt.jpg", std::string("\xFF\xD8\xFF", 3) + "garbage");
         WriteBytes("cut.bmp", "BM\x10");
         WriteBytes("text.png", "just some text\n");
         WriteBytes("empty.png", "");
         if (!Start()) return;
         for (const char* path :
              {"corrupt.png", "corrupt.jpg", "cut.bmp", "text.png", "empty.png"})
             Load(path);
         KRSysExit();
     },
     {"D3DXCreateTextureFromFileA: \"corrupt.png\": corrupt PNG",
      "D3DXCreateTextureFromFileA: \"corrupt.jpg\": corrupt JPEG",
      "D3DXCreateTextureFromFileA: \"cut.bmp\": corrupt BMP",
      "D3DXCreateTextureFromFileA: \"text.png\": not a PNG, JPEG or BMP file",
      "D3DXCreateTextureFromFileA: \"empty.png\": not a PNG, JPEG or BMP "
      "file"}},
    {"unsupported BMP compression",
     [] {
         // In a BMP header, compression 4 means embedded JPEG and 5 embedded PNG. Only the header
         // claims it here; the pixel bytes are the same in both files.
         WriteBytes("jpeg-inside.bmp", BmpCompressed(4));
         WriteBytes("png-inside.bmp", BmpCompressed(5));
         if (!Start()) return;
         Load("jpeg-inside.bmp");
         Load("png-inside.bmp");
         KRSysExit();
     },
     {"D3DXCreateTextureFromFileA: \"jpeg-inside.bmp\": unsupported BMP "
      "compression",
      "D3DXCreateTextureFromFileA: \"png-inside.bmp\": unsupported BMP "
      "compression"}},
    {"images over the cap or without texels",
     [] {
         // Each file has one bad dimension: the width alone breaks the cap in the first, and the
         // height is 0 in the second.
         WriteBytes("wide.png", PngDeclaring(8193, 1));
         WriteBytes("flat.png", PngDeclaring(4, 0));
         if (!Start()) return;
         Load("wide.png");
         Load("flat.png");
         KRSysExit();
     },
     {"D3DXCreateTextureFromFileA: \"wide.png\": larger than the cap",
      "D3DXCreateTextureFromFileA: \"flat.png\": PNG of width or height 0"}},
    {"path refused before the file is looked at",
     [] {
         if (!Start()) return;
         // Called directly because Load would print the path with %s, which must not be given
         // null.
         printf("null %d\n", KRGfxTextureLoad(nullptr) == nullptr);
         // 256 bytes is one more than the longest path accepted.
         const std::string longPath(256, 'a');
         Load(longPath.c_str());
         KRSysExit();
     },
     {"KRGfxTextureLoad: null path",
      "KRGfxTextureLoad: path longer than 255 bytes"}},
    {"saves that cannot be written",
     [] {
         if (!Start()) return;
         KRGfxTexture* texture = OneTexel();
         if (!texture) return;
         // The first two paths get as far as D3DXSaveTextureToFileA, which reports them. The null
         // path and the null texture are caught earlier, by KRGfxSaveTextureToFile itself.
         KRGfxSaveTextureToFile(texture, "no-such-folder/shot.png");
         KRGfxSaveTextureToFile(texture, ".");
         KRGfxSaveTextureToFile(texture, nullptr);
         KRGfxSaveTextureToFile(nullptr, "shot.png");
         // A save that works says nothing.
         KRGfxSaveTextureToFile(texture, "shot.png");
         KRGfxTextureUnload(texture);
         KRSysExit();
     },
     {"D3DXSaveTextureToFileA: \"no-such-folder/shot.png\": not found",
      "D3DXSaveTextureToFileA: \".\": not a regular file",
      "KRGfxSaveTextureToFile: null path",
      "KRGfxSaveTextureToFile: null texture"}},
    {"textures from memory refused",
     [] {
         if (!Start()) return;
         printf("null pixels %d\n",
                KRGfxTextureLoadFromMemory(nullptr, 2, 2) == nullptr);
         // Unlike null pixels, a width of 0 is passed on to CreateTexture, so the report carries
         // the device's result.
         printf("empty %d\n",
                KRGfxTextureLoadFromMemory(&kTexel, 0, 1) == nullptr);
         kr::fault::FailNext(Op::CreateTexture);
         printf("refused %d\n", OneTexel() == nullptr);
         // Creation succeeds here and the lock after it fails. Each fault is armed just before the
         // one call meant to meet it.
         kr::fault::FailNext(Op::TextureLockRect);
         printf("not locked %d\n", OneTexel() == nullptr);
         KRSysExit();
     },
     {"KRGfxTextureLoadFromMemory: null pixels",
      "KRGfxTextureLoadFromMemory: CreateTexture (0 x 1): D3DERR_INVALIDCALL",
      "KRGfxTextureLoadFromMemory: CreateTexture (1 x 1): "
      "D3DERR_OUTOFVIDEOMEMORY",
      "KRGfxTextureLoadFromMemory: LockRect failed"}},
    {"textures that load and save", [] {
         if (!Start()) return;
         KRGfxTexture* texture = OneTexel();
         KRGfxSaveTextureToFile(texture, "good.png");
         KRGfxTextureUnload(texture);
         // Reads back the file saved just above, so the save has to produce an image that the
         // loader accepts.
         Load("good.png");
         KRSysExit();
     },
     {}},
};

// Runs each case once with reports on, then three times with them off, using the first run as the
// model for standard output. The order of the runs must stay fixed: on Windows RunInChild finds
// its place by counting calls within the test.
void CheckCases(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const ReportOutput on = RunWithReports("1", c.body);
        // The child exits with 0 only if the body returned; a failed library check would end it
        // with 1.
        EXPECT_EQ(on.exitCode, 0) << on.out;
        EXPECT_EQ(on.err, ReportLines(c.lines));
        // Unset, or set to anything but 1: nothing on standard error and
        // the very same standard output.
        for (const char* setting : {(const char*)nullptr, "0", ""}) {
            SCOPED_TRACE(setting ? setting : "unset");
            const ReportOutput off = RunWithReports(setting, c.body);
            EXPECT_EQ(off.exitCode, 0) << off.out;
            EXPECT_EQ(off.err, "");
            // Compared with the first run and not with a fixed text, so a body may print what
            // differs between platforms, such as a null pointer under %p.
            EXPECT_EQ(off.out, on.out);
        }
    }
}

}  // namespace

TEST(FailureReport, EachFailureGivesItsLineOnlyWhenAskedFor) {
    // The count is taken here, where the array type is still known; inside CheckCases it is only a
    // pointer.
    CheckCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(FailureReport, TexturesThatFailNameThePathAndTheReason) {
    CheckCases(kTextureCases, sizeof kTextureCases / sizeof kTextureCases[0]);
}
