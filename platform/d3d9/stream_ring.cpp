/*
 * d3d9/stream_ring.cpp - see stream_ring.h.
 */
#include "d3d9/stream_ring.h"

namespace kr::d3d9 {

bool StreamRing::Create(GLenum target, size_t capacity) {
    target_ = target;
    capacity_ = capacity;
    next_ = 0;
    glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    glBufferData(target_, (GLsizeiptr)capacity_, nullptr, GL_STREAM_DRAW);
    return name_ != 0;
}

void StreamRing::Destroy() {
    if (name_) glDeleteBuffers(1, &name_);
    name_ = 0;
}

GLintptr StreamRing::Upload(const void* data, size_t bytes) {
    // Rounding can push next_ past the capacity: with capacity 100 and next_ 96, a 4-byte upload
    // fits and leaves next_ at 112. The first test catches that before the unsigned subtraction
    // could wrap round to a huge amount of free room.
    if (next_ > capacity_ || bytes > capacity_ - next_) next_ = 0;
    const size_t at = next_;
    // Offsets stay 16-byte aligned, as every attribute and index type needs.
    next_ += (bytes + 15) & ~(size_t)15;
    glBindBuffer(target_, name_);
    glBufferSubData(target_, (GLintptr)at, (GLsizeiptr)bytes, data);
    return (GLintptr)at;
}

}  // namespace kr::d3d9
