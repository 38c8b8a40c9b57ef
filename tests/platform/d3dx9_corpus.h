/*
 * d3dx9_corpus.h - the committed image corpus (tests/data/images, made by
 * its make-corpus script) as the image tests read it: through the image
 * module's own ReadFile, from the source tree that KR_SOURCE_DIR names.
 * Shared by the decoder tests of every target and the POSIX-only ones.
 */
#ifndef KR_TESTS_PLATFORM_D3DX9_CORPUS_H
#define KR_TESTS_PLATFORM_D3DX9_CORPUS_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "d3dx9/image.h"

namespace kr::test {

inline std::string CorpusPath(const std::string& name) {
    const char* root = getenv("KR_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/data/images/" + name;
}

inline std::vector<uint8_t> ReadCorpus(const std::string& name) {
    std::vector<uint8_t> bytes;
    kr::image::Status status =
        kr::image::ReadFile(CorpusPath(name).c_str(), &bytes);
    EXPECT_EQ(status, kr::image::Status::kOk)
        << name << " (is KR_SOURCE_DIR set?)";
    return bytes;
}

}  // namespace kr::test

#endif  // KR_TESTS_PLATFORM_D3DX9_CORPUS_H
