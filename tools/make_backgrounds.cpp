// Paints the shop's background pictures into assets/textures/backgrounds/ as
// 1080×1920 PNG files. Run after changing a theme and commit the pictures:
//   build/debug/tools/make_backgrounds assets/textures/backgrounds
// The shop's card pictures (assets/textures/shop/icon_*.png) are these shrunk
// to 324×576: convert bg_NAME.png -resize 324x576 icon_NAME.png
#include "art/BackgroundThemes.h"

#include "engine/sdl/SdlImage.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {
std::string FileName(const std::string& themeName) {
    std::string out;
    for (char ch : themeName) out += ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return "bg_" + out + ".png";
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const auto& theme : Kelvo::Art::BackgroundThemes::All()) {
        auto texture = Kelvo::Art::BackgroundThemes::Paint(theme);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(texture->pixels().data(), texture->width(), texture->height(), 32,
                                                                  texture->width() * 4, SDL_PIXELFORMAT_ABGR8888);
        std::string path = (std::filesystem::path(argv[1]) / FileName(theme.name)).string();
        std::string error;
        bool ok = surface && engine::SdlImage::SavePngRgb(surface, path, &error);
        if (surface) SDL_FreeSurface(surface);
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s (%s)\n", path.c_str(), theme.name.c_str());
    }
    return 0;
}
