#pragma once
// Assets named by scene data: sprites and audio clips. Files live under assets/; a name that
// would reach outside that folder is refused.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs {

/// A picture: an emoji of the colour-emoji font, a plain shape, a PNG file under assets/, or
/// a PNG file the game itself found elsewhere (a photo; scene data never names one).
/// Sizes are in canvas units (100 to a world unit).
struct Sprite {
    enum class Kind { Emoji, Shape, Png, File };
    Kind kind = Kind::Shape;
    std::string source;  // the emoji text, the shape name ("rect", "circle", "star"…), the path
                         // under assets/ (Png) or the full path (File)
    float width = 100, height = 100;
    std::string name;  // as written in scene data, for messages
};
using SpriteRef = std::shared_ptr<const Sprite>;

/// A sound: synthesised (a waveform with an envelope, or a short tune), or a compressed file
/// under assets/ (the music) that a back end decodes and loops over the period it names.
struct AudioClip {
    std::string name;
    float length = 0.2f;        // seconds
    std::string wave = "sine";  // sine, square, triangle, noise
    std::vector<float> notes;   // frequencies in Hz played one after another (a tune)
    float frequency = 440;      // used when notes is empty
    float slide = 0;            // Hz per second, for chirps
    float volume = 0.8f;
    std::string file;      // under assets/, e.g. "music/MusicLoop.mp3"; empty when synthesised
    int fileRate = 22050;  // the file's sample rate
    long loopStart = 0;    // first sample of the period that loops, at `fileRate`
    long loopLength = 0;   // samples in that period (the file holds a little more at both ends)
    bool FromFile() const { return !file.empty(); }
    /// Mono signed 16-bit samples at `rate` Hz.
    std::vector<short> Synthesize(int rate = 44100) const;
};
using ClipRef = std::shared_ptr<const AudioClip>;

/// Width and height in pixels from a PNG file's header; nothing when it is no PNG or cannot
/// be read.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);

/// The vector source drawn in place of a picture under assets/: "x.svg" beside "x.png" when
/// there is one (the pictures the game draws itself), else nothing.
std::optional<std::filesystem::path> VectorSource(const std::filesystem::path& png);

/// Width and height in pixels of a picture under assets/: its PNG's header, or where only its
/// SVG is there (the web is sent no PNG of a picture it draws from SVG) the SVG's own width and
/// height, which are the PNG's rendered from it.
std::optional<std::pair<int, int>> PictureSize(const std::filesystem::path& png);

/// Width and height from an SVG file's root element (whole numbers of pixels); nothing when it
/// has none or cannot be read.
std::optional<std::pair<int, int>> SvgSize(const std::filesystem::path& file);

/// The most pixels a picture from a file (a photo) may have to be decoded: it is decoded whole
/// before it is made as small as it is drawn. A larger one is refused from its header.
constexpr long long kMostPicturePixels = 4096LL * 4096LL;

/// A File sprite of the PNG at `file` (its size in canvas units is its size in pixels, its name
/// the file's name); null when the file is no readable PNG of a sane size.
SpriteRef PictureFile(const std::filesystem::path& file);

/// A key naming everything a synthesised clip is made of (two clips with equal keys sound
/// the same): what a back end keeps its made sounds by.
std::string ClipKey(const AudioClip& clip);

class Assets {
public:
    /// The assets folder (set by the program; tests may point it elsewhere).
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    /// `relative` resolved under the assets folder, or nothing when it is absolute, holds
    /// "..", or otherwise leaves the folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view relative);
};

}  // namespace fs
