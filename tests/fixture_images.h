#pragma once
#include <cstdint>
#include <vector>

// Small images in the game's format for tests that must not depend on the real art.
constexpr uint16_t FIXTURE_TRANSPARENT = 0xF81F;

inline std::vector<uint16_t> solidImage(int w, int h, uint16_t colour) {
    std::vector<uint16_t> image = {uint16_t(w), uint16_t(h), FIXTURE_TRANSPARENT};
    image.insert(image.end(), size_t(w) * h, colour);
    return image;
}
