/*
 * d3d9/stream_ring.h - an OpenGL buffer that batches are written into one
 * after another.
 *
 * Its storage is made once, at a fixed size; each upload goes after the
 * last one and wraps to the start when it would not fit. Giving OpenGL new
 * storage for every batch (glBufferData) made the driver allocate and free
 * a buffer each time, which on a software rasteriser is a page-fault storm
 * every frame; writing behind the last batch also leaves alone the bytes a
 * GPU may still be reading.
 *
 * Depends on: gl_api.h.
 */
#ifndef KR_PLATFORM_D3D9_STREAM_RING_H
#define KR_PLATFORM_D3D9_STREAM_RING_H

#include <stddef.h>

#include "d3d9/gl_api.h"

namespace kr::d3d9 {

class StreamRing {
public:
    // Makes the storage, bound to target (for GL_ELEMENT_ARRAY_BUFFER the
    // vertex array it belongs to must be bound). Returns false on failure.
    bool Create(GLenum target, size_t capacity);
    void Destroy();

    // Copies bytes (at most the capacity) in and returns their offset in
    // the buffer, which is left bound to the target.
    GLintptr Upload(const void* data, size_t bytes);

    GLuint name() const { return name_; }

private:
    GLenum target_ = 0;
    GLuint name_ = 0;
    size_t capacity_ = 0, next_ = 0;
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_STREAM_RING_H
