/*
 * d3dx9/image_jpeg.cpp - JPEG decoding through libjpeg-turbo.
 *
 * libjpeg reports errors by calling a function that must not return; ours
 * jumps back (setjmp / longjmp) so that a corrupt file becomes a failed
 * decode instead of the end of the process. Warnings (corrupt or missing
 * data that the library would paper over with grey) are treated as errors
 * too: a truncated file is refused, not shown half grey.
 *
 * The sides come from the header and are checked before decompression
 * starts; libjpeg's own working memory and the number of progressive scans
 * are bounded, and so is the work of reading the scans: a small file can
 * declare the largest image and then make the decoder walk every block of
 * it once per scan, and arithmetic coding packs far more work into a byte
 * than Huffman coding does. The decoder's progress monitor keeps a
 * running estimate of that work (blocks walked per kind of scan, bytes of
 * coded data per kind of coding) and refuses the file once it passes a
 * budget; the one output pass that follows costs at most what the
 * largest image costs. Greyscale, YCbCr and RGB files decode to
 * 0xAARRGGBB with alpha 0xFF; CMYK and other colour spaces are refused.
 *
 * Only the code between setjmp and the end of decoding may be jumped over,
 * so it holds no C++ objects with destructors.
 */
#include <setjmp.h>
#include <stdio.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "d3dx9/image.h"

namespace kr::image {
namespace {

// Progressive files keep every coefficient of the image in memory: about
// 384 MiB for 8192 x 8192 in full colour resolution. This covers that and
// stops files that declare many more components or sampling tricks.
constexpr long kWorkMemoryLimit = 512L << 20;
// Real progressive files use about ten scans; thousands of tiny ones make
// a small file cost minutes.
constexpr int kMaxScans = 256;

// The work of reading scans, in units of roughly a nanosecond of a
// desktop core. Walking a block costs the same in a DC scan and in a
// first AC scan (a run of empty blocks is walked block by block); a
// refinement scan also visits each coefficient of its band. A byte of
// coded data costs most in arithmetic coding, where each bit of it may
// settle many decisions, less in a progressive Huffman file, and least in
// a sequential one, where the file cap alone keeps it inside the budget.
constexpr uint64_t kBlockWork = 4;
constexpr uint64_t kRefineBlockWork = 10;
constexpr uint64_t kRefineCoefficientSixths = 1;  // per coefficient of the band, / 6
// Arithmetic decoding walks the same blocks at two and a half times the
// cost: it has no runs of empty blocks, every block is a decision.
constexpr uint64_t kArithmeticBlockHalves = 5;
constexpr uint64_t kSequentialByteWork = 2;
constexpr uint64_t kProgressiveByteWork = 23;
constexpr uint64_t kArithmeticByteWork = 90;
// Enough for the largest image with libjpeg's usual ten scans and about
// 20 MiB of progressive coded data (or any sequential Huffman file under
// the cap), and, with the output pass, about a second on a desktop core
// however a file spends it. Larger progressive and arithmetic-coded files
// are refused rather than left to hold up the game.
constexpr uint64_t kWorkBudget = 650000000;

// Decoding into 32-bit texels in memory order: B, G, R, A on a
// little-endian machine is 0xAARRGGBB.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr J_COLOR_SPACE kTexelSpace = JCS_EXT_ARGB;
#else
constexpr J_COLOR_SPACE kTexelSpace = JCS_EXT_BGRA;
#endif

struct ErrorManager {
    struct jpeg_error_mgr base;  // first, so the library's pointer is ours
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Level -1 is a warning about damaged data; higher levels are trace
// messages, which stay silent.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) OnError(cinfo);
}

// The progress monitor, with what it needs to estimate the work done.
struct WorkMeter {
    struct jpeg_progress_mgr base;  // first, so the library's pointer is ours
    size_t size;                    // of the whole file
    int scan;                       // the scan being read
    JDIMENSION rows;                // its block rows counted so far
    uint64_t blockWork;             // of every scan so far
};

// What walking one iMCU row of the current scan costs.
uint64_t RowWork(j_decompress_ptr cinfo) {
    uint64_t blocks;
    if (cinfo->comps_in_scan == 1)
        blocks = (uint64_t)cinfo->cur_comp_info[0]->width_in_blocks *
                 (uint64_t)cinfo->cur_comp_info[0]->v_samp_factor;
    else
        blocks = (uint64_t)cinfo->MCUs_per_row * (uint64_t)cinfo->blocks_in_MCU;
    uint64_t work = blocks * kBlockWork;
    if (cinfo->Ss > 0 && cinfo->Ah > 0) {
        const uint64_t band = (uint64_t)(cinfo->Se - cinfo->Ss + 1);
        work = blocks * kRefineBlockWork + blocks * band * kRefineCoefficientSixths / 6;
    }
    return cinfo->arith_code ? work * kArithmeticBlockHalves / 2 : work;
}

// Called before each iMCU row the decoder reads (and between scans):
// counts the rows read since the last call and the data consumed.
void OnProgress(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* meter = reinterpret_cast<WorkMeter*>(cinfo->progress);
    if (cinfo->input_scan_number > kMaxScans) OnError(common);
    if (cinfo->input_scan_number != meter->scan) {
        meter->scan = cinfo->input_scan_number;
        meter->rows = 0;
    }
    if (cinfo->input_iMCU_row > meter->rows && cinfo->comps_in_scan > 0) {
        meter->blockWork += (uint64_t)(cinfo->input_iMCU_row - meter->rows) * RowWork(cinfo);
        meter->rows = cinfo->input_iMCU_row;
    }
    // Past the end the source hands out a made-up end marker of its own.
    const size_t left = cinfo->src->bytes_in_buffer;
    const uint64_t consumed = left < meter->size ? (uint64_t)(meter->size - left) : 0;
    const uint64_t byteWork = cinfo->arith_code         ? kArithmeticByteWork
                              : cinfo->progressive_mode ? kProgressiveByteWork
                                                        : kSequentialByteWork;
    if (meter->blockWork + consumed * byteWork > kWorkBudget) OnError(common);
}

bool SupportedColourSpace(J_COLOR_SPACE space) {
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

}  // namespace

Status DecodeJpeg(const void* data, size_t size, Image* out) {
    struct jpeg_decompress_struct cinfo;
    ErrorManager errors;
    WorkMeter progress = {};
    // Set before setjmp and only read after a jump.
    volatile Status status = Status::kCorrupt;

    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    progress.base.progress_monitor = OnProgress;
    progress.size = size;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return status;
    }
    jpeg_create_decompress(&cinfo);
    // Every refusal leaves through the error handler, so that one place
    // destroys the decompressor.
    auto refuse = [&](Status reason) {
        status = reason;
        OnError(reinterpret_cast<j_common_ptr>(&cinfo));
    };
    cinfo.mem->max_memory_to_use = kWorkMemoryLimit;
    cinfo.progress = &progress.base;
    jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(data),
                 (unsigned long)size);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        refuse(Status::kCorrupt);
    if (cinfo.image_width == 0 || cinfo.image_height == 0)
        refuse(Status::kEmpty);
    if (cinfo.image_width > kMaxSide || cinfo.image_height > kMaxSide)
        refuse(Status::kTooLarge);
    if (!SupportedColourSpace(cinfo.jpeg_color_space))
        refuse(Status::kUnknownFormat);
    cinfo.out_color_space = kTexelSpace;
    cinfo.scale_num = cinfo.scale_denom = 1;
    // Smoothing guesses the coefficients that later scans of a progressive
    // file would bring; the whole file is decoded here, so there is nothing
    // to guess, and a file that stops after its DC scan means flat blocks.
    cinfo.do_block_smoothing = FALSE;

    // Both report FALSE only for a source that can suspend, which memory
    // cannot; checked all the same.
    if (!jpeg_start_decompress(&cinfo)) refuse(Status::kCorrupt);
    if (cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != 4)
        refuse(Status::kCorrupt);
    if (!out->Allocate(cinfo.output_width, cinfo.output_height))
        refuse(Status::kNoMemory);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(
            out->pixels() + (size_t)cinfo.output_scanline * cinfo.output_width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) refuse(Status::kCorrupt);
    }
    if (!jpeg_finish_decompress(&cinfo)) refuse(Status::kCorrupt);
    jpeg_destroy_decompress(&cinfo);
    return Status::kOk;
}

}  // namespace kr::image
