// libFuzzer entry for the image module's decoder: arbitrary bytes in, a
// decoded image or a clean refusal out. Whatever comes back is walked so
// that a texel buffer shorter than its declared size is caught.
#include <stddef.h>
#include <stdint.h>

#include "d3dx9/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kr::image::Image image;
    if (kr::image::Decode(data, size, &image) == kr::image::Status::kOk) {
        uint32_t sum = 0;
        size_t count = (size_t)image.width() * image.height();
        const uint32_t* texels = image.pixels();
        // Touch the first and last texel of every row.
        for (size_t i = 0; i < count; i += image.width())
            sum += texels[i] + texels[i + image.width() - 1];
        // Keep the reads from being optimised away.
        volatile uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}
