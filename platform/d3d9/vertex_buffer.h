/*
 * d3d9/vertex_buffer.h - IDirect3DVertexBuffer9.
 *
 * A buffer is system memory of the asked length (what Lock hands out, and
 * what draws read when their vertices join a batch) mirrored in an OpenGL
 * buffer that large draws read directly; an unlock marks the changed bytes
 * and the next draw that needs the OpenGL copy uploads them. Locks nest,
 * as in Direct3D 9. Every pool keeps its contents across a Reset, which
 * only D3DPOOL_DEFAULT buffers stop.
 *
 * Depends on: gl_api.h, lifetime.h, the device (device.h).
 */
#ifndef KR_PLATFORM_D3D9_VERTEX_BUFFER_H
#define KR_PLATFORM_D3D9_VERTEX_BUFFER_H

#include <stdint.h>

#include "d3d9/gl_api.h"
#include "d3d9/lifetime.h"
#include "platform/d3d9.h"

namespace kr::d3d9 {

class Device;

// Larger buffers are refused as out of memory: no game of this library
// comes near, and a size beyond is a caller's arithmetic gone wrong.
constexpr UINT kMaxVertexBufferBytes = 256u << 20;

class VertexBuffer final : public DeviceChild<IDirect3DVertexBuffer9, VertexBuffer> {
public:
    static HRESULT Create(Device* device, UINT length, DWORD usage, DWORD fvf,
                          D3DPOOL pool, VertexBuffer** out);

    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData,
                 DWORD Flags) override;
    HRESULT Unlock() override;

    UINT length() const { return length_; }
    const uint8_t* data() const { return data_; }

    // The OpenGL buffer with the latest bytes; the context must be current.
    GLuint Prepare();

    static int LiveCount();

private:
    VertexBuffer(Device* device, UINT length, D3DPOOL pool, uint8_t* data);
    ~VertexBuffer();
    friend class DeviceChild<IDirect3DVertexBuffer9, VertexBuffer>;

    UINT length_;
    D3DPOOL pool_;  // D3DPOOL_DEFAULT ones stop a Reset
    uint8_t* data_;
    GLuint name_ = 0;
    int locks_ = 0;
    UINT dirtyBegin_ = 0, dirtyEnd_ = 0;  // bytes not yet uploaded
};

}  // namespace kr::d3d9

#endif  // KR_PLATFORM_D3D9_VERTEX_BUFFER_H
