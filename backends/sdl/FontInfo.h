#pragma once
// Font's stb_truetype state, shared by Font.cpp and FontIcons.cpp only.
#include "backends/sdl/Font.h"

#include <stb_truetype.h>

namespace furrow::sdl {

struct Font::Info {
    stbtt_fontinfo info;
};

}  // namespace furrow::sdl
