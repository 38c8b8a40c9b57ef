/*
 * jpeg_writer.h - progressive JPEG files of flat grey built at test time,
 * byte by byte, with whatever scans a test asks for: files that are tiny
 * however large the image they declare, because every scan but the first
 * is a few runs of empty blocks (end-of-band runs).
 *
 * The scans must form a valid progression (each coefficient's bits coded
 * once, highest first), or the decoder stops at the first with a warning.
 * All components are sampled 1x1 and share one quantisation table and one
 * pair of Huffman tables. Depends on the standard library only; writes no
 * files and decodes nothing.
 */
#ifndef KR_TESTS_PLATFORM_JPEG_WRITER_H
#define KR_TESTS_PLATFORM_JPEG_WRITER_H

#include <stdint.h>

#include <vector>

namespace kr::test {

struct JpegScan {
    int component;  // 0-based; -1: every component (DC scans only)
    int ss, se;     // spectral selection
    int ah, al;     // successive approximation
};

class JpegBits {
public:
    explicit JpegBits(std::vector<uint8_t>* out) : out_(out) {}
    void Put(uint32_t value, int length) {
        for (int i = length - 1; i >= 0; --i) {
            byte_ = (uint8_t)(byte_ << 1 | (value >> i & 1));
            if (++filled_ == 8) Emit();
        }
    }
    // Pads the last byte with ones, as the standard asks.
    void Flush() {
        while (filled_ != 0) Put(1, 1);
    }

private:
    void Emit() {
        out_->push_back(byte_);
        if (byte_ == 0xFF) out_->push_back(0x00);  // stuffing
        byte_ = 0;
        filled_ = 0;
    }
    std::vector<uint8_t>* out_;
    uint8_t byte_ = 0;
    int filled_ = 0;
};

inline void JpegMarker(std::vector<uint8_t>* out, uint8_t code,
                       const std::vector<uint8_t>& body) {
    out->insert(out->end(), {0xFF, code, (uint8_t)((body.size() + 2) >> 8),
                             (uint8_t)(body.size() + 2)});
    out->insert(out->end(), body.begin(), body.end());
}

// Flat grey: every DC difference is 0 (one 1-bit code) and every AC scan
// is end-of-band runs over all of its component's blocks.
inline std::vector<uint8_t> FlatProgressiveJpeg(uint16_t width, uint16_t height,
                                                int components,
                                                const std::vector<JpegScan>& scans) {
    std::vector<uint8_t> out = {0xFF, 0xD8};
    std::vector<uint8_t> dqt(65, 1);
    dqt[0] = 0;
    JpegMarker(&out, 0xDB, dqt);
    std::vector<uint8_t> sof = {8, (uint8_t)(height >> 8), (uint8_t)height,
                                (uint8_t)(width >> 8), (uint8_t)width,
                                (uint8_t)components};
    for (int c = 0; c < components; ++c) sof.insert(sof.end(), {(uint8_t)(c + 1), 0x11, 0});
    JpegMarker(&out, 0xC2, sof);
    // DC table 0: category 0 alone, code "0". AC table 0: the fifteen
    // end-of-band runs EOB0 to EOB14, 4-bit codes in that order.
    std::vector<uint8_t> dht = {0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    dht.insert(dht.end(), {0x10, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int run = 0; run < 15; ++run) dht.push_back((uint8_t)(run << 4));
    JpegMarker(&out, 0xC4, dht);

    const uint32_t blocks = (uint32_t)((width + 7) / 8) * ((height + 7) / 8);
    for (const JpegScan& scan : scans) {
        std::vector<uint8_t> sos;
        const int first = scan.component < 0 ? 0 : scan.component;
        const int count = scan.component < 0 ? components : 1;
        sos.push_back((uint8_t)count);
        for (int c = first; c < first + count; ++c) sos.insert(sos.end(), {(uint8_t)(c + 1), 0x00});
        sos.insert(sos.end(), {(uint8_t)scan.ss, (uint8_t)scan.se,
                               (uint8_t)(scan.ah << 4 | scan.al)});
        JpegMarker(&out, 0xDA, sos);
        JpegBits bits(&out);
        if (scan.ss == 0) {
            // A DC refinement sends one bit per block; a first scan one
            // code per block and component.
            for (uint64_t i = 0; i < (uint64_t)blocks * count; ++i) bits.Put(0, 1);
        } else {
            for (uint32_t left = blocks; left > 0;) {
                const uint32_t run = left < 32767 ? left : 32767;
                int n = 0;
                while ((2u << n) <= run) ++n;
                bits.Put((uint32_t)n, 4);
                bits.Put(run - (1u << n), n);
                left -= run;
            }
        }
        bits.Flush();
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

// A DC scan, then each AC coefficient alone, first at bit `bits - 1` and
// then refined bit by bit: 1 + 63 x bits scans per component, all valid.
inline std::vector<JpegScan> BitByBitScans(int components, int bits) {
    std::vector<JpegScan> scans = {{-1, 0, 0, 0, 0}};
    for (int c = 0; c < components; ++c)
        for (int k = 1; k <= 63; ++k) {
            scans.push_back({c, k, k, 0, bits - 1});
            for (int al = bits - 2; al >= 0; --al) scans.push_back({c, k, k, al + 1, al});
        }
    return scans;
}

// The ten scans libjpeg's own encoder writes for a progressive colour
// file (its default script, spectral selection and successive
// approximation together).
inline std::vector<JpegScan> UsualColourScans() {
    return {{-1, 0, 0, 0, 1}, {0, 1, 5, 0, 2},  {2, 1, 63, 0, 1}, {1, 1, 63, 0, 1},
            {0, 6, 63, 0, 2}, {0, 1, 63, 2, 1}, {-1, 0, 0, 1, 0}, {2, 1, 63, 1, 0},
            {1, 1, 63, 1, 0}, {0, 1, 63, 1, 0}};
}

}  // namespace kr::test

#endif  // KR_TESTS_PLATFORM_JPEG_WRITER_H
