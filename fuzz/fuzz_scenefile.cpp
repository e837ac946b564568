// SPDX-License-Identifier: MIT
// Arbitrary bytes read as a scene file by one of ktdemo's readers (chosen by
// FUZZ_READER when the target is built), then measured, sorted and walked as
// the renderer walks it: no crash, no read outside a buffer, and every point
// refers to one of its scene's materials.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "drawwalk.h"
#include "loaders.h"

namespace {

grScenePtr Read(const char* path)
{
#if FUZZ_READER == 1
    static int flags = 0;
    flags = (flags + 1) & 7;  // every combination of the switches in turn
    return ReadDxf(path, flags & 1, flags & 2, flags & 4);
#elif FUZZ_READER == 2
    return ReadJnDv1(path);
#else
    return ReadJnDv2(path);
#endif
}

struct CheckingSink {
    const grScene& scene;
    void begin(int type)
    {
        if (type < 1 || type >= GR_NUM_TYPES)
            abort();
    }
    void end() {}
    void material(const grMaterial& m)
    {
        if (&m < scene.materials.data() || &m >= scene.materials.data() + scene.materials.size())
            abort();
    }
    void emission(const grVec4&) {}
    void shininess(float) {}
    void normal(const float*) {}
    void vertex(const grVec4&) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int fd = memfd_create("scene", 0);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    grScenePtr scene = Read(path.c_str());
    if (!scene)
        return 0;
    grComputeExtents(scene.get());
    float zNear = 10, zFar = 1000;
    grComputeInitialView(scene.get(), 256, 256, 60, &zNear, &zFar, 1);
    CheckingSink sink{*scene};
    for (grEntity& e : scene->entities)
        grWalkEntity(e, sink);
    return 0;
}
