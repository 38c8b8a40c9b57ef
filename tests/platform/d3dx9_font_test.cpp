// The bitmap font: the glyph table, creation and its failures, and
// DrawTextA read back from the back buffer: placement in pixels whatever
// the transforms, clipping, line breaks, alignment, colour and alpha, one
// batched draw, and every device state left as it was.
//
// The drawing tests compare the whole back buffer with the text laid out
// here from the glyph table: glyph i of line l sits at (x + 8 i, y + 16 l),
// lit where its bit is set and inside the clip rectangle.
#include <string.h>

#include <string>
#include <vector>

#include "d3d9_fixture.h"
#include "d3dx9/font_data.h"
#include "platform/d3dx9.h"

namespace {

using kr::d3dx9::kGlyphRows;

// Checks the glyph table by itself, then the text that a font draws on a real device. The Font
// fixture creates a font for each of its tests; Draw clears, draws in a scene and reads the back
// buffer, and ExpectText works out each pixel and compares it exactly. That expected picture is
// taken from the glyph table, so an error in the table would not show there, and the FontData
// tests cover it instead. Where the number or shape of draw calls matters, a test switches draw
// capture on around the call, and the state test compares two DeviceStates records read before and
// after the text.
constexpr uint32_t kBackground = 0xFF102030;

// Column 0 tests 0x80, the leftmost pixel, and column 7 tests 0x01, so column must stay within 0
// to 7. The unsigned glyph type keeps characters such as 0xDB from becoming negative indices.
bool GlyphBit(uint8_t glyph, int column, int row) {
    return kGlyphRows[glyph][row] & (0x80 >> column);
}

// One non-zero row makes a glyph count as lit, so this finds glyphs that are absent or blanks that
// are not blank, but not wrong shapes.
TEST(FontData, EveryCodePoint437GlyphIsThereAndBlanksAreBlank) {
    for (int g = 0; g < kr::d3dx9::kGlyphCount; ++g) {
        bool lit = false;
        for (int row = 0; row < kr::d3dx9::kGlyphHeight; ++row)
            lit = lit || kGlyphRows[g][row] != 0;
        // NUL, space and the no-break space (0xFF) are the only blanks.
        bool blank = g == 0x00 || g == 0x20 || g == 0xFF;
        EXPECT_EQ(lit, !blank) << "glyph 0x" << std::hex << g;
    }
}

// The half blocks come in opposite pairs: with the rows reversed 0xDC and 0xDF would swap, and
// with the bits reversed 0xDD and 0xDE would.
TEST(FontData, BlockElementsShowRowAndBitOrder) {
    // Rows run top first; the high bit is the leftmost pixel.
    struct Case {
        uint8_t glyph;
        uint8_t top, bottom;  // rows 0-7, rows 8-15
    } cases[] = {
        {0xDB, 0xFF, 0xFF},  // full block
        {0xDC, 0x00, 0xFF},  // lower half
        {0xDF, 0xFF, 0x00},  // upper half
        {0xDD, 0xF0, 0xF0},  // left half
        {0xDE, 0x0F, 0x0F},  // right half
    };
    for (const Case& c : cases)
        for (int row = 0; row < 16; ++row)
            EXPECT_EQ(kGlyphRows[c.glyph][row], row < 8 ? c.top : c.bottom)
                << "glyph 0x" << std::hex << (int)c.glyph << std::dec << " row "
                << row;
}

// Fields not set here stay zero. The fixture and the creation test both build their fonts from
// this one description.
D3DXFONT_DESCA TerminalDesc() {
    D3DXFONT_DESCA desc = {};
    desc.Height = 16;
    desc.Weight = FW_NORMAL;
    desc.CharSet = DEFAULT_CHARSET;
    desc.OutputPrecision = OUT_TT_PRECIS;
    strcpy(desc.FaceName, "Terminal");
    return desc;
}

class Font : public kr::test::D3D9Test {
protected:
    void SetUp() override {
        D3D9Test::SetUp();
        // Counted before the font exists, so that TearDown can tell whether the font gave back
        // each texture it made.
        texturesBefore_ = kr::testing::LiveTextures();
        D3DXFONT_DESCA desc = TerminalDesc();
        ASSERT_EQ(D3DXCreateFontIndirectA(device_, &desc, &font_), D3D_OK);
        ASSERT_NE(font_, nullptr);
    }
    void TearDown() override {
        // The order matters: the font goes first so that its textures are released, then they are
        // counted, and the base class ends the device last. The pointer can be null here, because
        // TearDown also runs after a failed SetUp.
        if (font_) font_->Release();
        EXPECT_EQ(kr::testing::LiveTextures(), texturesBefore_);
        D3D9Test::TearDown();
    }

    // Clears, draws the text in a scene and returns the back buffer.
    kr::testing::Image Draw(const char* text, RECT rect, DWORD format = 0,
                            D3DCOLOR colour = 0xFFFFFFFF, INT count = -1,
                            INT* height = nullptr) {
        ClearTo(kBackground);
        device_->BeginScene();
        // The rectangle was passed by value, so whatever DrawTextA writes to it stays in this
        // function. A count of -1 means the text ends at its terminating zero.
        INT h = font_->DrawTextA(nullptr, text, count, &rect, format, colour);
        device_->EndScene();
        if (height) *height = h;
        return kr::testing::ReadBackBuffer(device_);
    }

    // Every pixel of the back buffer: colour where a glyph of the lines
    // (placed from (x, y)) has a bit inside clip, the background elsewhere.
    void ExpectText(const kr::testing::Image& image,
                    const std::vector<std::string>& lines, int x, int y,
                    RECT clip, uint32_t colour = 0xFFFFFFFF) {
        // Fatal, because the loops below index by kW and kH and would compare the wrong pixels in
        // an image of another size.
        ASSERT_EQ(image.width, kW);
        ASSERT_EQ(image.height, kH);
        std::vector<bool> lit((size_t)kW * kH, false);
        for (size_t l = 0; l < lines.size(); ++l)
            for (size_t i = 0; i < lines[l].size(); ++i)
                for (int row = 0; row < 16; ++row)
                    for (int column = 0; column < 8; ++column) {
                        // With the text at (10, 20), column 3 of the second glyph lands on x = 10
                        // + 8 + 3 = 21. The indices are cast to int because x and y may be
                        // negative, which unsigned arithmetic would turn into huge values.
                        int px = x + 8 * (int)i + column,
                            py = y + 16 * (int)l + row;
                        // The clip's right and bottom edges are exclusive. The back buffer's
                        // bounds are tested as well, since a clip may start at -5 or end at 4000,
                        // and lit must not be indexed outside its size.
                        if (px < clip.left || px >= clip.right ||
                            py < clip.top || py >= clip.bottom || px < 0 ||
                            py < 0 || px >= kW || py >= kH)
                            continue;
                        if (GlyphBit((uint8_t)lines[l][i], column, row))
                            lit[(size_t)py * kW + px] = true;
                    }
        int wrong = 0;
        for (int py = 0; py < kH; ++py)
            for (int px = 0; px < kW; ++px) {
                uint32_t expected =
                    lit[(size_t)py * kW + px] ? colour : kBackground;
                // The short circuit means that only mismatches are counted. The first five are
                // reported one by one and the rest only add to the total, so a shifted text does
                // not flood the log.
                if (image.At(px, py) != expected && wrong++ < 5)
                    ADD_FAILURE()
                        << "pixel (" << px << ", " << py << ") is " << std::hex
                        << image.At(px, py) << ", expected " << expected;
            }
        EXPECT_EQ(wrong, 0) << "pixels differ";
    }

    static RECT Rect(LONG l, LONG t, LONG r, LONG b) { return {l, t, r, b}; }
    static RECT Whole() { return {0, 0, kW, kH}; }

    // Owned by the fixture, which releases it in TearDown; tests borrow it.
    ID3DXFont* font_ = nullptr;
    int texturesBefore_ = 0;
};

TEST_F(Font, CreationKeepsTheDescriptionAndFailsCleanly) {
    D3DXFONT_DESCA desc = {};
    ASSERT_EQ(font_->GetDescA(&desc), D3D_OK);
    EXPECT_EQ(desc.Height, 16);
    EXPECT_STREQ(desc.FaceName, "Terminal");
    EXPECT_EQ(font_->GetDescA(nullptr), D3DERR_INVALIDCALL);

    const D3DXFONT_DESCA terminal = TerminalDesc();
    // A non-null start value proves that a refused creation writes null to the output.
    ID3DXFont* font = reinterpret_cast<ID3DXFont*>(1);
    EXPECT_EQ(D3DXCreateFontIndirectA(nullptr, &terminal, &font),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(D3DXCreateFontIndirectA(device_, nullptr, &font),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateFontIndirectA(device_, &terminal, nullptr),
              D3DERR_INVALIDCALL);

    // An armed failure of the font itself, or of its atlas texture or the
    // lock that fills it: a negative status, no font, no texture left.
    int textures = kr::testing::LiveTextures();
    for (kr::fault::Op op :
         {kr::fault::Op::CreateFont, kr::fault::Op::CreateTexture,
          kr::fault::Op::TextureLockRect}) {
        kr::fault::FailNext(op);
        font = reinterpret_cast<ID3DXFont*>(1);
        // Failed HRESULT values are negative, so this accepts whichever failure code the creation
        // passes on.
        EXPECT_LT(D3DXCreateFontIndirectA(device_, &terminal, &font), 0);
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(kr::testing::LiveTextures(), textures);
        // Disarms a failure that creation may not have reached, so that it cannot strike in the
        // next round.
        kr::fault::Reset();
    }
}

TEST_F(Font, TextLandsOnBackBufferPixelsWhateverTheTransforms) {
    // The camera of a 2D game, and something stranger: neither may move the
    // text, which sits at its rectangle's corner in back-buffer pixels.
    D3DXMATRIX perspective, view, world;
    const D3DXVECTOR3 eye = {5, -3, 60}, at = {5, -3, 0}, up = {0, 1, 0};
    D3DXMatrixPerspectiveFovRH(&perspective, 1.5707964f, 1.3333334f, 1, 1000);
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    D3DXMatrixTranslation(&world, 7, 9, 0);
    // Keeps the translation of world but shrinks x to a quarter and flips and triples y. The flip
    // also reverses the winding of triangles, so text drawn under this matrix could be culled as
    // well as moved.
    D3DXMATRIX squash = world;
    squash._11 = 0.25f;
    squash._22 = -3.0f;
    struct Case {
        const char* name;
        const D3DXMATRIX* world;
        const D3DXMATRIX* view;
        // A null matrix means the transform is not set, rather than reset. The defaults case
        // therefore has to come first, before another case has changed the device.
        const D3DXMATRIX* projection;
    } cases[] = {
        {"device defaults", nullptr, nullptr, nullptr},
        {"game camera", &world, &view, &perspective},
        {"mirrored and squashed world", &squash, &view, &perspective},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.world) device_->SetTransform(D3DTS_WORLD, c.world);
        if (c.view) device_->SetTransform(D3DTS_VIEW, c.view);
        if (c.projection) device_->SetTransform(D3DTS_PROJECTION, c.projection);
        // "A" stays inside its cell; the full block fills its cell edge to
        // edge, so a half-pixel slip would show.
        INT height = 0;
        auto image = Draw("A\xDB", Rect(10, 20, kW - 1, kH - 1), 0, 0xFFFFFFFF,
                          -1, &height);
        EXPECT_EQ(height, 16);
        ExpectText(image, {"A\xDB"}, 10, 20, Rect(10, 20, kW - 1, kH - 1));
    }
}

TEST_F(Font, TextIsCutAtTheRectangleAndTheViewport) {
    // Glyphs partly outside lose exactly their outside columns and rows;
    // what stays shows the right part of the glyph.
    struct Case {
        const char* name;
        // The text starts at the left and top edges, even negative ones. With left 2 and right 21
        // the third glyph, which begins at 18, keeps columns 0 to 2; with bottom 13 the line keeps
        // rows 0 to 10. With left -5 the first glyph shows columns 5 to 7 at x = 0 to 2.
        RECT rect;
    } cases[] = {
        {"right edge inside a glyph", Rect(2, 2, 2 + 8 * 2 + 3, kH)},
        {"bottom edge inside a line", Rect(2, 2, kW, 2 + 11)},
        {"left of the viewport", Rect(-5, 3, kW, kH)},
        {"above the viewport", Rect(1, -7, kW, kH)},
        {"longer than the back buffer", Rect(30, 30, 4000, 4000)},
        {"empty rectangle", Rect(20, 20, 20, 40)},
    };
    // Eight glyphs, 64 pixels in one line, mixing solid, dithered and thin shapes.
    const std::string text =
        "W@\xDB"
        "gj\xB0|Q";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Draw(text.c_str(), c.rect);
        // The rectangle serves as both origin and clip. The empty one, with left equal to right,
        // admits no pixel, so the expected picture is plain background.
        ExpectText(image, {text}, c.rect.left, c.rect.top, c.rect);
    }
}

TEST_F(Font, LineBreaksStartANewLineAtTheLeftEdge) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"AB\nCD", {"AB", "CD"}},
        {"AB\r\nCD", {"AB", "CD"}},
        {"A\n\nB", {"A", "", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        INT height = 0;
        auto image =
            Draw(c.text, Rect(3, 1, kW, kH), 0, 0xFFFFFFFF, -1, &height);
        // An empty line still takes its 16 rows, so "A\n\nB" is 48 high, while "\r\n" counts as a
        // single break and gives 32.
        EXPECT_EQ(height, 16 * (INT)c.lines.size());
        ExpectText(image, c.lines, 3, 1, Rect(3, 1, kW, kH));
    }
}

TEST_F(Font, FormatsPlaceTheTextInItsRectangle) {
    const RECT box = Rect(4, 2, 60, 42);  // 56 x 40
    struct Case {
        DWORD format;
        const char* text;
        std::vector<std::string> lines;
        // Top left corner of the first line. "AB" is 16 wide, so right alignment starts it at 60 -
        // 16 = 44 and centring at 4 + 20 = 24.
        int x, y;
        // The return value runs from the rectangle's top to the text's bottom, not over the text
        // alone. Centred vertically, the 16 rows start 12 below the top, which gives 28; at the
        // bottom it is the full 40.
        INT height;
    } cases[] = {
        {DT_RIGHT, "AB", {"AB"}, 60 - 16, 2, 16},
        {DT_CENTER, "AB", {"AB"}, 4 + (56 - 16) / 2, 2, 16},
        {DT_BOTTOM, "AB", {"AB"}, 4, 42 - 16, 40},
        {DT_VCENTER, "AB", {"AB"}, 4, 2 + (40 - 16) / 2, 28},
        {DT_SINGLELINE, "A\nB\r\nC", {"ABC"}, 4, 2, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        INT height = 0;
        auto image = Draw(c.text, box, c.format, 0xFFFFFFFF, -1, &height);
        EXPECT_EQ(height, c.height);
        ExpectText(image, c.lines, c.x, c.y, box);
    }
}

TEST_F(Font, CountLimitsTheTextAndCalcRectMeasuresWithoutDrawing) {
    auto image = Draw("ABCD", Whole(), 0, 0xFFFFFFFF, 2);
    ExpectText(image, {"AB"}, 0, 0, Whole());

    // Switched on after the drawing above, so the list covers just the measuring calls and the
    // calls with nothing to draw.
    kr::testing::CaptureDraws(true, device_);
    // Only the left and top edges matter as input; right and bottom are too tight for the text and
    // must be replaced.
    RECT rect = Rect(5, 6, 7, 8);
    EXPECT_EQ(
        font_->DrawTextA(nullptr, "ABC\nD", -1, &rect, DT_CALCRECT, 0xFFFFFFFF),
        32);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    // The width is that of the longest line, "ABC", at three glyphs of 8 pixels; two lines make
    // the height 32.
    EXPECT_EQ(rect.right, 5 + 24);
    EXPECT_EQ(rect.bottom, 6 + 32);
    // On one line the breaks take no room.
    EXPECT_EQ(font_->DrawTextA(nullptr, "AB\r\nC", -1, &rect,
                               DT_CALCRECT | DT_SINGLELINE, 0xFFFFFFFF),
              16);
    EXPECT_EQ(rect.right, 5 + 24);
    // The rectangle is reused from the first measurement, so its bottom has to come back from 38
    // to 22: measuring sets the edges and does not merely extend them.
    EXPECT_EQ(rect.bottom, 6 + 16);
    // Empty text, null text and a null rectangle each return 0 and, as the capture below confirms,
    // draw nothing.
    EXPECT_EQ(font_->DrawTextA(nullptr, "", -1, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(font_->DrawTextA(nullptr, nullptr, -1, &rect, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(font_->DrawTextA(nullptr, "A", -1, nullptr, 0, 0xFFFFFFFF), 0);
    EXPECT_TRUE(kr::testing::CapturedDraws(device_).empty());
    kr::testing::CaptureDraws(false, device_);
}

TEST_F(Font, ColourTintsTheGlyphsAndAlphaBlendsThem) {
    auto green = Draw("\xDB", Whole(), 0, 0xFF00FF00);
    ExpectText(green, {"\xDB"}, 0, 0, Whole(), 0xFF00FF00);

    // Half-transparent white over the background: halfway between (the
    // back buffer's own alpha is blended too, so only colour is compared).
    auto half = Draw("\xDB", Whole(), 0, 0x80FFFFFF);
    // Forcing both alphas to 0xFF takes alpha out of the comparison. For red, halfway between 0x10
    // and 0xFF is 0x87; the real weight, 128 / 255, gives 136 rather than 135, which the tolerance
    // of 2 absorbs.
    EXPECT_TRUE(
        kr::test::SameColour(half.At(3, 3) | 0xFF000000, 0xFF878F97, 2));
    // One glyph covers x = 0 to 7, so this pixel must be untouched and is compared exactly.
    EXPECT_EQ(half.At(9, 3), kBackground);

    // Alpha 0 draws nothing at all.
    kr::testing::CaptureDraws(true, device_);
    // Solid blocks would show at once if drawn. The picture alone could not tell a fully
    // transparent draw from no draw, which is why the calls are captured too.
    auto none = Draw("\xDB\xDB", Whole(), 0, 0x00FFFFFF);
    EXPECT_TRUE(kr::testing::CapturedDraws(device_).empty());
    kr::testing::CaptureDraws(false, device_);
    ExpectText(none, {}, 0, 0, Whole());
}

TEST_F(Font, OneCallIsOneTriangleListOfTheVisibleGlyphs) {
    kr::testing::CaptureDraws(true, device_);
    RECT rect = Whole();
    device_->BeginScene();
    // Blanks take room but no triangles.
    font_->DrawTextA(nullptr, "AB C\nD", -1, &rect, 0, 0xFF336699);
    device_->EndScene();
    auto draws = kr::testing::CapturedDraws(device_);
    kr::testing::CaptureDraws(false, device_);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].type, D3DPT_TRIANGLELIST);
    // Of the six characters, A, B, C and D are visible and take two triangles each, 8 in all; the
    // space and the line break add none.
    EXPECT_EQ(draws[0].primitiveCount, 4u * 2);
    // The tint travels in the vertices, so a glyph given another colour would show here.
    for (const auto& v : draws[0].vertices) EXPECT_EQ(v.colour, 0xFF336699u);
}

// Every state the device reports, as one comparable record.
struct DeviceStates {
    // In the order of kinds in Read: world, view, projection.
    D3DMATRIX transforms[3];
    DWORD render[KR_D3DRS_COUNT];
    DWORD stage[KR_D3D_STAGE_COUNT][KR_D3DTSS_COUNT];
    DWORD sampler[KR_D3D_SAMPLER_COUNT][KR_D3DSAMP_COUNT];
    DWORD fvf;
    IDirect3DBaseTexture9* texture;

    // Walks the plain numbers below each count, including those that name no state, so that no
    // list of states has to be maintained here. Two records can be compared because both start
    // from the same fill.
    static DeviceStates Read(IDirect3DDevice9* d) {
        DeviceStates s;
        memset(&s, 0xA5, sizeof s);  // slots a getter refuses stay equal
        const D3DTRANSFORMSTATETYPE kinds[3] = {D3DTS_WORLD, D3DTS_VIEW,
                                                D3DTS_PROJECTION};
        for (int i = 0; i < 3; ++i) d->GetTransform(kinds[i], &s.transforms[i]);
        for (DWORD i = 0; i < KR_D3DRS_COUNT; ++i)
            d->GetRenderState((D3DRENDERSTATETYPE)i, &s.render[i]);
        for (DWORD st = 0; st < KR_D3D_STAGE_COUNT; ++st)
            for (DWORD i = 0; i < KR_D3DTSS_COUNT; ++i)
                d->GetTextureStageState(st, (D3DTEXTURESTAGESTATETYPE)i,
                                        &s.stage[st][i]);
        for (DWORD sm = 0; sm < KR_D3D_SAMPLER_COUNT; ++sm)
            for (DWORD i = 0; i < KR_D3DSAMP_COUNT; ++i)
                d->GetSamplerState(sm, (D3DSAMPLERSTATETYPE)i,
                                   &s.sampler[sm][i]);
        d->GetFVF(&s.fvf);
        // Replaces the fill pattern, which would otherwise pass for a pointer and be released
        // below if the getter wrote nothing.
        s.texture = nullptr;
        d->GetTexture(0, &s.texture);
        // GetTexture adds a reference for its caller; keeping it would upset the reference count
        // that the state test compares.
        if (s.texture) s.texture->Release();  // compared by address only
        return s;
    }
};

TEST_F(Font, EveryDeviceStateIsLeftAsItWas) {
    // Once with the device's defaults, once with every state the text needs
    // set to something else, and a texture of the game's bound.
    IDirect3DTexture9* gameTexture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, &gameTexture, nullptr),
              D3D_OK);
    D3DXMATRIX world, view, projection;
    D3DXMatrixTranslation(&world, 1, 2, 3);
    const D3DXVECTOR3 eye = {1, 2, 40}, at = {1, 2, 0}, up = {0, 1, 0};
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovRH(&projection, 1.0f, 1.5f, 1, 100);

    // The defaults have to come first, since the changes made in the second round are not undone.
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "game states" : "device defaults");
        if (changed) {
            device_->SetTransform(D3DTS_WORLD, &world);
            device_->SetTransform(D3DTS_VIEW, &view);
            device_->SetTransform(D3DTS_PROJECTION, &projection);
            const std::pair<D3DRENDERSTATETYPE, DWORD> render[] = {
                {D3DRS_ZENABLE, D3DZB_TRUE},
                {D3DRS_ZWRITEENABLE, TRUE},
                {D3DRS_CULLMODE, D3DCULL_CW},
                {D3DRS_FILLMODE, D3DFILL_WIREFRAME},
                {D3DRS_LIGHTING, TRUE},
                {D3DRS_ALPHATESTENABLE, TRUE},
                {D3DRS_ALPHABLENDENABLE, FALSE},
                {D3DRS_BLENDOP, D3DBLENDOP_MAX},
                {D3DRS_SRCBLEND, D3DBLEND_ONE},
                {D3DRS_DESTBLEND, D3DBLEND_ONE},
                {D3DRS_COLORWRITEENABLE, 0x7},
                {D3DRS_SCISSORTESTENABLE, TRUE},
            };
            for (auto [state, value] : render)
                device_->SetRenderState(state, value);
            // Stage 1 is changed as well, so that text drawing which touches the second stage and
            // does not put it back is noticed.
            for (DWORD stage : {0u, 1u}) {
                device_->SetTextureStageState(stage, D3DTSS_COLOROP,
                                              D3DTOP_ADD);
                device_->SetTextureStageState(stage, D3DTSS_COLORARG1,
                                              D3DTA_DIFFUSE);
                device_->SetTextureStageState(stage, D3DTSS_COLORARG2,
                                              D3DTA_TEXTURE);
                device_->SetTextureStageState(stage, D3DTSS_ALPHAOP,
                                              D3DTOP_SELECTARG2);
                device_->SetTextureStageState(stage, D3DTSS_ALPHAARG1,
                                              D3DTA_TFACTOR);
                device_->SetTextureStageState(stage, D3DTSS_ALPHAARG2,
                                              D3DTA_CURRENT);
            }
            device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
            device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
            device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
            device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
            device_->SetTexture(0, gameTexture);
        }
        // Taken after the changes and before the scene, so that any difference in the second
        // record comes from drawing the text.
        DeviceStates before = DeviceStates::Read(device_);
        // AddRef returns the count including the new reference, so one less is the count as it
        // stood; the Release that follows restores it.
        ULONG references = gameTexture->AddRef() - 1;
        gameTexture->Release();

        RECT rect = Rect(2, 3, kW, kH);
        device_->BeginScene();
        EXPECT_EQ(font_->DrawTextA(nullptr, "Text", -1, &rect, 0, 0xFFFFFFFF),
                  16);
        device_->EndScene();

        DeviceStates after = DeviceStates::Read(device_);
        // Compared bit for bit: a transform has to come back exactly, not as a recomputed near
        // value.
        EXPECT_EQ(memcmp(before.transforms, after.transforms,
                         sizeof before.transforms),
                  0);
        // Compared one at a time, so that a failure names the state that was not restored.
        for (DWORD i = 0; i < KR_D3DRS_COUNT; ++i)
            EXPECT_EQ(after.render[i], before.render[i])
                << "render state " << i;
        for (DWORD st = 0; st < KR_D3D_STAGE_COUNT; ++st)
            for (DWORD i = 0; i < KR_D3DTSS_COUNT; ++i)
                EXPECT_EQ(after.stage[st][i], before.stage[st][i])
                    << "stage " << st << " state " << i;
        for (DWORD sm = 0; sm < KR_D3D_SAMPLER_COUNT; ++sm)
            for (DWORD i = 0; i < KR_D3DSAMP_COUNT; ++i)
                EXPECT_EQ(after.sampler[sm][i], before.sampler[sm][i])
                    << "sampler " << sm << " state " << i;
        EXPECT_EQ(after.fvf, before.fvf);
        EXPECT_EQ(after.texture, before.texture);
        // The stage's reference was handed back, not kept or dropped.
        EXPECT_EQ(gameTexture->AddRef() - 1, references);
        gameTexture->Release();
    }
    // Still bound from the second round, so the device lets go first and the test's own reference
    // is the last one it gives up.
    device_->SetTexture(0, nullptr);
    gameTexture->Release();
}

}  // namespace
