// Checks that a screenshot shows a scene: a picture of a sensible size, many colours, no
// colour covering nearly all of it, and (optionally) the scene's own background colour.
//
//   screenshot-check FILE [--colour RRGGBB]...

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot-check FILE [--colour RRGGBB]...\n");
        return 2;
    }
    const std::string file = argv[1];
    std::vector<std::uint32_t> wanted;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--colour") == 0)
            wanted.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 16)));

    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return fail(file, std::string("not a readable PNG: ") + IMG_GetError());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return fail(file, "cannot convert");
    if (s->w < 320 || s->h < 180) return fail(file, "too small: " + std::to_string(s->w) + "x" + std::to_string(s->h));

    std::unordered_map<std::uint32_t, long> counts;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            ++counts[v & 0xFFFFFFu];
        }
    }
    const long total = static_cast<long>(s->w) * s->h;
    SDL_FreeSurface(s);
    long most = 0;
    std::uint32_t mostColour = 0;
    for (const auto& [c, n] : counts)
        if (n > most) most = n, mostColour = c;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", mostColour);
    if (counts.size() < 64) return fail(file, "only " + std::to_string(counts.size()) + " colours: blank or nearly");
    if (most * 100 > total * 85)
        return fail(file,
                    "one colour (#" + std::string(hex) + ") covers " + std::to_string(most * 100 / total) + "% of it");
    for (std::uint32_t c : wanted) {
        const auto it = counts.find(c);
        const long n = it == counts.end() ? 0 : it->second;
        std::snprintf(hex, sizeof hex, "%06x", c);
        if (n * 100 < total * 5) return fail(file, "the scene's colour #" + std::string(hex) + " is missing");
    }
    std::printf("%s: %zu colours, the commonest covers %ld%%\n", file.c_str(), counts.size(), most * 100 / total);
    return 0;
}
