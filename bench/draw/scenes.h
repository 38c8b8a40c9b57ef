/*
 * draw/scenes.h - the three scenes the draw benchmarks measure, built once
 * and drawn by the device and by SDL2's renderer alike.
 *
 * World coordinates are the library's: the camera at (0, 0, 60) looking
 * down -z with a 90-degree vertical field of view, so that at 800 x 600
 * the plane z = 0 shows x in -80..80 and y in -60..60 (5 pixels a unit).
 * SDL draws the same vertices projected once, up front, to window pixels.
 *
 *   triangles  10,000 small triangles, each drawn by its own call
 *   mesh       one mesh of 8,192 small triangles, drawn 50 times
 *   spheres    2,000 spheres of 16 slices: 8 strips of 34 vertices each
 */
#ifndef KR_BENCH_DRAW_SCENES_H
#define KR_BENCH_DRAW_SCENES_H

#include <stdint.h>

#include <vector>

#include "platform/d3dx9.h"

namespace bench {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kTriangleCalls = 10000;
constexpr int kMeshTriangles = 8192, kMeshDraws = 50;
constexpr int kSpheres = 2000, kSphereSlices = 16;
constexpr int kStripsPerSphere = kSphereSlices / 2;          // 2q bands, q = 4
constexpr int kStripVertices = 2 * (kSphereSlices + 1);      // 34
constexpr int kStripTriangles = 2 * kSphereSlices;           // 32

struct Vertex {  // FVF 0x142, the library's KRGfxVertex
    float x, y, z;
    uint32_t colour;
    float u, v;
};

struct Scene {
    std::vector<Vertex> triangles;  // kTriangleCalls x 3
    std::vector<Vertex> mesh;       // kMeshTriangles x 3
    std::vector<Vertex> spheres;    // kSpheres x kStripsPerSphere x kStripVertices
    D3DXMATRIX view, projection;
};

// The scenes (deterministic: a fixed pseudo-random sequence).
const Scene& TheScene();

// A window of kWidth x kHeight (class and title `name`) and a device on it
// with the library's back buffer and depth buffer, presenting without
// vsync; null when either is refused. Both live until the program ends.
IDirect3DDevice9* CreateBenchDevice(const char* name);

// The library's states (as KRGfxInit sets them: no lighting, stage 0
// colour and alpha from the texture, or the vertex colours without one,
// alpha blending, point sampling), the scene's view and projection, the
// library's vertex format, and the culling asked for.
void LibraryStates(IDirect3DDevice9* device, DWORD cull);

// A world position to window pixels, as the device's transforms take it.
void Project(const Scene& scene, const Vertex& v, float* x, float* y);

}  // namespace bench

#endif  // KR_BENCH_DRAW_SCENES_H
