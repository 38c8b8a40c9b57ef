/*
 * d3d9/vertex_buffer.cpp - IDirect3DVertexBuffer9 (see vertex_buffer.h).
 *
 * Depends on: vertex_buffer.h, device.h, vertex_format.h, gl_api.h,
 * fault/fault.h.
 */
#include "d3d9/vertex_buffer.h"

#include <stdlib.h>

#include <algorithm>
#include <new>

#include "d3d9/device.h"
#include "d3d9/vertex_format.h"
#include "fault/fault.h"

namespace kr::d3d9 {
namespace {

int sLiveBuffers = 0;

}  // namespace

HRESULT VertexBuffer::Create(Device* device, UINT length, DWORD usage,
                             DWORD fvf, D3DPOOL pool, VertexBuffer** out) {
    *out = nullptr;
    // Direct3D 9 keeps no managed copy of a buffer the driver may move.
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    // As in Direct3D 9, a buffer must hold at least one vertex of its
    // format (one byte when it has none).
    UINT least = 1;
    if (fvf != 0) {
        const VertexLayout layout = DecodeFVF(fvf);
        if (!layout.valid) return D3DERR_INVALIDCALL;
        least = layout.size;
    }
    if (length < least) return D3DERR_INVALIDCALL;
    if (length > kMaxVertexBufferBytes) return D3DERR_OUTOFVIDEOMEMORY;
    uint8_t* data = static_cast<uint8_t*>(calloc(length, 1));
    if (!data) return E_OUTOFMEMORY;
    VertexBuffer* buffer =
        new (std::nothrow) VertexBuffer(device, length, pool, data);
    if (!buffer) {
        free(data);
        return E_OUTOFMEMORY;
    }
    *out = buffer;
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device* device, UINT length, D3DPOOL pool,
                           uint8_t* data)
    : DeviceChild(device), length_(length), pool_(pool), data_(data) {
    if (pool_ == D3DPOOL_DEFAULT) device_->CountDefaultPool(+1);
    ++sLiveBuffers;
}

VertexBuffer::~VertexBuffer() {
    if (pool_ == D3DPOOL_DEFAULT) device_->CountDefaultPool(-1);
    if (name_ && device_->MakeCurrent()) glDeleteBuffers(1, &name_);
    free(data_);
    --sLiveBuffers;
}

int VertexBuffer::LiveCount() { return sLiveBuffers; }

HRESULT VertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData,
                           DWORD Flags) {
    if (fault::Hit(fault::Op::VertexBufferLock)) {
        if (ppbData) *ppbData = nullptr;
        return D3DERR_INVALIDCALL;
    }
    if (!ppbData || OffsetToLock > length_) return D3DERR_INVALIDCALL;
    // Size 0 locks everything from the offset on.
    const UINT size = SizeToLock ? SizeToLock : length_ - OffsetToLock;
    if ((uint64_t)OffsetToLock + size > length_) return D3DERR_INVALIDCALL;
    if (!(Flags & D3DLOCK_READONLY)) {
        device_->Flush();
        const UINT end = OffsetToLock + size;
        if (dirtyEnd_ > dirtyBegin_) {
            dirtyBegin_ = std::min(dirtyBegin_, OffsetToLock);
            dirtyEnd_ = std::max(dirtyEnd_, end);
        } else {
            dirtyBegin_ = OffsetToLock;
            dirtyEnd_ = end;
        }
    }
    ++locks_;
    *ppbData = data_ + OffsetToLock;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    if (locks_ == 0) return D3DERR_INVALIDCALL;
    --locks_;
    return D3D_OK;
}

GLuint VertexBuffer::Prepare() {
    if (!name_) {
        glGenBuffers(1, &name_);
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferData(GL_ARRAY_BUFFER, length_, data_, GL_STATIC_DRAW);
    } else if (dirtyEnd_ > dirtyBegin_) {
        glBindBuffer(GL_ARRAY_BUFFER, name_);
        glBufferSubData(GL_ARRAY_BUFFER, dirtyBegin_, dirtyEnd_ - dirtyBegin_,
                        data_ + dirtyBegin_);
    }
    // While a lock is open its range may still change: keep it marked.
    if (locks_ == 0) dirtyBegin_ = dirtyEnd_ = 0;
    return name_;
}

}  // namespace kr::d3d9
