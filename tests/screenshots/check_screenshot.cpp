// Checks that a screenshot shows a scene: a picture of a sensible size, many colours, no
// colour covering nearly all of it, and (optionally) the scene's own background colour.
//
//   screenshot-check FILE [--colour RRGGBB]... [--at X Y RRGGBB]... [--edges RRGGBB]
//                         [--figure X0 Y0 X1 Y1 RRGGBB]...
//
// --at: the pixel at canvas point (X, Y) has that colour (each channel within 8): canvas units
// are 1000 to the picture's height, origin at its centre, y up; X may be "left" or "right", the
// outermost column (the edges of a wide screen, where a backdrop must still reach).
// --edges: the outermost hundredth of the picture at each side, between the top bar and the
// banner strip, is all that colour: the backdrop reaches both sides and nothing stands past them.
// --figure: the pixels that are not the backdrop RRGGBB (each channel more than 24 away) join
// canvas point (X0, Y0) to (X1, Y1) side by side: one figure from one to the other (a dressed
// model from her hat to her shoes), nothing floating apart.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// One --figure option as it was given: both end points in canvas units and the backdrop as
// 0xRRGGBB. They become pixels only once the picture is loaded, because the scale comes from its
// height.
struct Figure {
    double x0, y0, x1, y1;
    std::uint32_t backdrop;
};

namespace {

// The returned 1 becomes the exit status, meaning that the picture failed a check. A wrong command
// line exits with 2 instead.
int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

// Reads the whole command line before opening the picture, then counts its colours and runs the
// --at, --edges and --figure checks in that order. These three share probeFailure, so the first
// failure stops the later ones and is reported ahead of anything the colour counts would say.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshot-check FILE [--colour RRGGBB]...\n");
        return 2;
    }
    const std::string file = argv[1];
    std::vector<std::uint32_t> wanted;
    struct Probe {
        // Kept as text because "right" has no column number until the picture's width is known.
        std::string x;
        double y;
        std::uint32_t colour;
    };
    std::vector<Probe> probes;
    // Negative means that --edges was not given. A colour cannot serve as that mark, since 000000
    // is a backdrop one may ask for.
    long edges = -1;
    std::vector<Figure> figures;
    // An option is taken only if all its values follow it, otherwise it falls through to the error
    // branch. Each branch moves i onto its last value, and the loop's own step then reaches the
    // next option.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--colour") == 0 && i + 1 < argc) {
            wanted.push_back(static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 16)));
        } else if (std::strcmp(argv[i], "--at") == 0 && i + 3 < argc) {
            probes.push_back({argv[i + 1], std::strtod(argv[i + 2], nullptr),
                              static_cast<std::uint32_t>(std::strtoul(argv[i + 3], nullptr, 16))});
            i += 3;
        } else if (std::strcmp(argv[i], "--figure") == 0 && i + 5 < argc) {
            figures.push_back({std::strtod(argv[i + 1], nullptr), std::strtod(argv[i + 2], nullptr),
                               std::strtod(argv[i + 3], nullptr), std::strtod(argv[i + 4], nullptr),
                               static_cast<std::uint32_t>(std::strtoul(argv[i + 5], nullptr, 16))});
            i += 5;
        } else if (std::strcmp(argv[i], "--edges") == 0 && i + 1 < argc) {
            edges = static_cast<long>(std::strtoul(argv[++i], nullptr, 16));
        } else {
            std::fprintf(stderr, "screenshot-check: unknown or incomplete option %s\n", argv[i]);
            return 2;
        }
    }

    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return fail(file, std::string("not a readable PNG: ") + IMG_GetError());
    // One fixed layout for whatever the file holds: four bytes a pixel, read as 0xAARRGGBB. Every
    // pixel read below depends on it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return fail(file, "cannot convert");
    if (s->w < 320 || s->h < 180) return fail(file, "too small: " + std::to_string(s->w) + "x" + std::to_string(s->h));

    std::unordered_map<std::uint32_t, long> counts;
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, the row length in bytes, because a surface may pad its rows
        // beyond w * 4.
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            std::uint32_t v = 0;
            std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
            // The mask drops alpha, so keys have the same 0xRRGGBB form as the colours from the
            // command line.
            ++counts[v & 0xFFFFFFu];
        }
    }
    const long total = static_cast<long>(s->w) * s->h;
    // Empty for as long as no position check has failed. The message is kept rather than returned
    // at once, so that the surface is freed in one place.
    std::string probeFailure;
    for (const Probe& p : probes) {
        // Pixels to a canvas unit. In a 1920x1080 picture it is 1.08, so the point (100, 250) is
        // pixel (960 + 108, 540 - 270) = (1068, 270). By the same sum y = 500 is row 0, and y =
        // -500 is row 1080, just outside.
        const double unit = s->h / 1000.0;
        const int x = p.x == "left"    ? 0
                      : p.x == "right" ? s->w - 1
                                       : static_cast<int>(s->w / 2.0 + std::strtod(p.x.c_str(), nullptr) * unit);
        const int y = static_cast<int>(s->h / 2.0 - p.y * unit);
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
            probeFailure = "the point " + p.x + ", " + std::to_string(p.y) + " is outside the picture";
            break;
        }
        std::uint32_t v = 0;
        std::memcpy(&v, static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4,
                    4);
        const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        bool close = true;
        // Channels are compared one by one, alpha left out: 0x18 passes for 0x10, being 8 away,
        // and 0x19 does not.
        for (int shift : {0, 8, 16}) close = close && std::abs(channel(v, shift) - channel(p.colour, shift)) <= 8;
        if (!close) {
            char got[8], want[8];
            std::snprintf(got, sizeof got, "%06x", v & 0xFFFFFFu);
            std::snprintf(want, sizeof want, "%06x", p.colour);
            probeFailure = "at " + p.x + ", " + std::to_string(p.y) + " (pixel " + std::to_string(x) + ", " +
                           std::to_string(y) + ") the colour is #" + got + ", not #" + want;
            break;
        }
    }
    if (edges >= 0 && probeFailure.empty()) {
        const int strip = std::max(2, s->w / 100);
        const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        // Rows from 12% up to 85% of the height, which leaves out the bar and the banner. At 1080
        // high these are rows 129 to 917.
        for (int y = s->h * 12 / 100; y < s->h * 85 / 100 && probeFailure.empty(); ++y) {
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            // Jumps from the end of the left strip to the start of the right one. At 1920 wide a
            // strip is 19 columns, so x runs 0 to 18 and then 1901 to 1919.
            for (int x = 0; x < s->w; x = (x + 1 == strip) ? s->w - strip : x + 1) {
                std::uint32_t v = 0;
                std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
                bool close = true;
                for (int shift : {0, 8, 16})
                    close =
                        close && std::abs(channel(v, shift) - channel(static_cast<std::uint32_t>(edges), shift)) <= 8;
                if (!close) {
                    char got[8];
                    std::snprintf(got, sizeof got, "%06x", v & 0xFFFFFFu);
                    probeFailure = "the side of the picture is #" + std::string(got) + " at pixel " +
                                   std::to_string(x) + ", " + std::to_string(y) + ", not the backdrop";
                    break;
                }
            }
        }
    }
    for (const Figure& f : figures) {
        if (!probeFailure.empty()) break;
        const double unit = s->h / 1000.0;
        auto px = [&](double x, double y) {
            return std::pair<int, int>{static_cast<int>(s->w / 2.0 + x * unit),
                                       static_cast<int>(s->h / 2.0 - y * unit)};
        };
        const auto [ax, ay] = px(f.x0, f.y0);
        const auto [bx, by] = px(f.x1, f.y1);
        const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        // True for a pixel of the figure: one channel more than 24 from the backdrop is enough.
        // Points outside the picture are not solid, which keeps the fill below within its bounds.
        auto solid = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
            std::uint32_t v = 0;
            std::memcpy(
                &v, static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4, 4);
            for (int shift : {0, 8, 16})
                if (std::abs(channel(v, shift) - channel(f.backdrop, shift)) > 24) return true;
            return false;
        };
        // One mark a pixel, made afresh for each figure since each may name another backdrop.
        std::vector<char> seen(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h), 0);
        std::vector<std::pair<int, int>> todo;
        // A start point on the backdrop leaves the list empty, so the figure is reported as not
        // joined.
        if (solid(ax, ay)) todo.push_back({ax, ay});
        bool reached = false;
        // Flood fill from the first point. The explicit stack lets it cover a large figure without
        // deep recursion, and it stops as soon as the second point is taken off.
        while (!todo.empty() && !reached) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            const std::size_t k =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x);
            // Several neighbours can push the same pixel before it is taken off. Skipping it here
            // is what makes the loop end.
            if (seen[k]) continue;
            seen[k] = 1;
            if (x == bx && y == by) reached = true;
            // Four neighbours only: parts that touch at a corner do not count as joined.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (solid(x + dx, y + dy)) todo.push_back({x + dx, y + dy});
        }
        if (!reached) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%06x", f.backdrop);
            probeFailure = "no figure off the backdrop #" + std::string(hex) + " joins " + std::to_string(f.x0) + ", " +
                           std::to_string(f.y0) + " to " + std::to_string(f.x1) + ", " + std::to_string(f.y1);
        }
    }
    SDL_FreeSurface(s);
    if (!probeFailure.empty()) return fail(file, probeFailure);
    long most = 0;
    std::uint32_t mostColour = 0;
    for (const auto& [c, n] : counts)
        if (n > most) most = n, mostColour = c;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", mostColour);
    if (counts.size() < 64) return fail(file, "only " + std::to_string(counts.size()) + " colours: blank or nearly");
    // Multiplied out to stay in whole numbers. Of 2073600 pixels one colour may cover 1762560,
    // exactly 85%, but not one more.
    if (most * 100 > total * 85)
        return fail(file,
                    "one colour (#" + std::string(hex) + ") covers " + std::to_string(most * 100 / total) + "% of it");
    for (std::uint32_t c : wanted) {
        // Looked up exactly, without the tolerance of --at, and the colour must cover at least 5%
        // of the picture.
        const auto it = counts.find(c);
        const long n = it == counts.end() ? 0 : it->second;
        std::snprintf(hex, sizeof hex, "%06x", c);
        if (n * 100 < total * 5) return fail(file, "the scene's colour #" + std::string(hex) + " is missing");
    }
    std::printf("%s: %zu colours, the commonest covers %ld%%\n", file.c_str(), counts.size(), most * 100 / total);
    return 0;
}
