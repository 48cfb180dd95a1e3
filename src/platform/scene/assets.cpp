/*
 * Turns the asset names and sound descriptions of scene data into things a back end can use:
 * checked paths, picture sizes and samples. Sizes are read from the first bytes of a file, without
 * decoding the picture; PictureSize tries the PNG header and turns to the SVG beside it only when
 * there is no PNG. Sound is computed sample by sample from the clip's fields, and ClipKey joins
 * those fields into a text to look the result up by. The assets root is kept in the current
 * RunContext, not here.
 */
#include "platform/scene/assets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>

#include "platform/scene/run_context.h"

namespace fs {

const std::filesystem::path& Assets::Root() { return RunContext::Current().AssetsRoot(); }
void Assets::SetRoot(std::filesystem::path r) { RunContext::Current().SetAssetsRoot(std::move(r)); }

std::optional<std::filesystem::path> Assets::Resolve(std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    const std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Compares whole path elements, so "a..b.png" passes while "a/../b.png" is refused, even
    // though it would stay inside the folder.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    auto full = (Root() / rel).lexically_normal();
    // Symbolic links may still lead out: compare the resolved paths when the file exists. A file
    // that is no link is where its folder really is; resolving only the folder also works where
    // a file cannot be opened just to learn its name (the browser's compressed asset package).
    std::error_code ec, linkEc;
    const auto canonRoot = std::filesystem::weakly_canonical(Root(), ec);
    if (ec) return full;
    const auto canonFull = std::filesystem::is_symlink(full, linkEc)
                               ? std::filesystem::weakly_canonical(full, ec)
                               : std::filesystem::weakly_canonical(full.parent_path(), ec) / full.filename();
    // This error code is the one left by resolving the full path; the root's own errors have
    // already returned above.
    if (!ec) {
        // Element by element: "/game/assets-old" is not inside "/game/assets".
        const auto root = canonRoot.has_filename() ? canonRoot : canonRoot.parent_path();
        // A root ending in a slash has an empty last element that would match no file's path, so
        // it is dropped first. The file is inside when mismatch runs through the whole root:
        // "/game/assets" against "/game/assets/a.png" stops at root.end().
        if (std::mismatch(root.begin(), root.end(), canonFull.begin(), canonFull.end()).first != root.end())
            return std::nullopt;
    }
    return full;
}

std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    // 24 bytes reach just past the height: signature at 0, chunk length at 8, "IHDR" at 12, width
    // at 16, height at 20. A shorter file fails the read.
    if (!in.read(reinterpret_cast<char*>(h), 24)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char ihdr[4] = {'I', 'H', 'D', 'R'};
    if (!std::equal(sig, sig + 8, h) || !std::equal(ihdr, ihdr + 4, h + 12)) return std::nullopt;
    auto be = [&](int at) {
        // Big-endian, so 00 00 02 80 is 640. The casts come before the shifts because a byte of
        // 0x80 or more shifted by 24 would not fit a signed int.
        return (static_cast<unsigned>(h[at]) << 24) | (static_cast<unsigned>(h[at + 1]) << 16) |
               (static_cast<unsigned>(h[at + 2]) << 8) | static_cast<unsigned>(h[at + 3]);
    };
    // PNG keeps sizes below 2^31; a header beyond that is damaged.
    const unsigned w = be(16), h2 = be(20);
    if (w > 0x7fffffffu || h2 > 0x7fffffffu) return std::nullopt;
    return std::make_pair(static_cast<int>(w), static_cast<int>(h2));
}

std::optional<std::filesystem::path> VectorSource(const std::filesystem::path& png) {
    if (png.extension() != ".png") return std::nullopt;
    auto svg = png;
    svg.replace_extension(".svg");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(svg, ec)) return std::nullopt;
    return svg;
}

std::optional<std::pair<int, int>> SvgSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file under 1024 bytes sets the stream's fail state, yet what was read is good; gcount says
    // how much that is. The root tag has to close within these bytes.
    head.resize(static_cast<std::size_t>(in.gcount()));
    const auto open = head.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const auto close = head.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string tag = head.substr(open, close - open);
    const auto attribute = [&](const std::string& name) -> int {
        // The leading space keeps "width" from matching inside "stroke-width".
        const auto at = tag.find(" " + name + "=\"");
        if (at == std::string::npos) return 0;
        // The 3 skips the space, the equals sign and the opening quote: with a match at 4, "width"
        // puts the first digit at 4 + 5 + 3 = 12.
        const char* from = tag.c_str() + at + name.size() + 3;
        char* end = nullptr;
        const long v = std::strtol(from, &end, 10);
        // Whole pixels only: "100%" or "12.5" is no size a PNG could have been rendered at.
        return end != from && *end == '"' && v > 0 && v <= 0x7fffffff ? static_cast<int>(v) : 0;
    };
    const int w = attribute("width"), h = attribute("height");
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::make_pair(w, h);
}

std::optional<std::pair<int, int>> PictureSize(const std::filesystem::path& png) {
    if (auto size = PngSize(png)) return size;
    std::error_code ec;
    if (std::filesystem::exists(png, ec)) return std::nullopt;  // there, and no PNG
    auto svg = VectorSource(png);
    return svg ? SvgSize(*svg) : std::nullopt;
}

SpriteRef PictureFile(const std::filesystem::path& file) {
    // Larger than any window the game draws in: such a file is none of its photos.
    constexpr int kLargest = 8192;
    const auto size = PngSize(file);
    // PngSize lets a zero width or height through, so it is refused here; a side of exactly 8192
    // is still accepted.
    if (!size || size->first < 1 || size->second < 1 || size->first > kLargest || size->second > kLargest)
        return nullptr;
    return std::make_shared<const Sprite>(Sprite{.kind = Sprite::Kind::File,
                                                 .source = file.string(),
                                                 .width = static_cast<float>(size->first),
                                                 .height = static_cast<float>(size->second),
                                                 .name = file.filename().string()});
}

std::vector<short> AudioClip::Synthesize(int rate) const {
    // The fraction of a sample is cut off: 0.2 s at 44100 Hz gives 8820 samples. A negative length
    // counts as zero and gives an empty result.
    const std::size_t n = static_cast<std::size_t>(std::max(0.0f, length) * static_cast<float>(rate));
    std::vector<short> out(n);
    // The fixed seed makes a noise clip come out the same on each call.
    std::minstd_rand noise(7);
    // At least 1, since a tune with more notes than samples would otherwise divide by zero below.
    const std::size_t perNote = notes.empty() ? n : std::max<std::size_t>(1, n / notes.size());
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Samples left over by the division stay on the last note: 10 samples for 3 notes make 3
        // each, and sample 9 gives 9 / 3 = 3, held to index 2.
        const std::size_t note = notes.empty() ? 0 : std::min(notes.size() - 1, i / perNote);
        const float f = (notes.empty() ? frequency : notes[note]) + slide * t;
        // Summing the phase, rather than multiplying time by frequency, keeps the wave from
        // jumping where the pitch slides or the note changes.
        phase += static_cast<double>(f) / rate;
        const double x = phase - std::floor(phase);
        double s = 0;
        // Each shape maps the phase x in [0, 1) to -1..1; the triangle, for one, starts at 1 and
        // reaches -1 at x = 0.5. A wave name not listed here sounds as a sine.
        if (wave == "square")
            s = x < 0.5 ? 1 : -1;
        else if (wave == "triangle")
            s = 4 * std::abs(x - 0.5) - 1;
        else if (wave == "noise")
            s = static_cast<double>(noise() % 2001) / 1000.0 - 1;
        else
            s = std::sin(2 * std::numbers::pi * x);
        // Short attack, exponential release within each note.
        const std::size_t inNote = notes.empty() ? i : i % perNote;
        const double noteT = static_cast<double>(inNote) / rate;
        const double noteLen = static_cast<double>(perNote) / rate;
        // Rises over 5 ms while decaying to about 0.05 (e to the -3) at the note's end. The floor
        // of 1 ms keeps the divisor away from zero for very short notes.
        const double env = std::min(1.0, noteT / 0.005) * std::exp(-3.0 * noteT / std::max(1e-3, noteLen));
        // Clamping before scaling makes a volume above 1 flatten the peaks instead of overflowing
        // a short.
        out[i] = static_cast<short>(std::clamp(s * env * volume, -1.0, 1.0) * 32000);
    }
    return out;
}

std::string ClipKey(const AudioClip& c) {
    std::string key = c.name + '|' + c.wave + '|' + std::to_string(c.length) + '|' + std::to_string(c.frequency) + '|' +
                      std::to_string(c.slide) + '|' + std::to_string(c.volume);
    // to_string writes six decimals, so values that differ only beyond those share a key.
    for (float n : c.notes) key += ',' + std::to_string(n);
    if (c.FromFile())
        key += "|file:" + c.file + '@' + std::to_string(c.fileRate) + '+' + std::to_string(c.loopStart) + '+' +
               std::to_string(c.loopLength);
    return key;
}

}  // namespace fs
