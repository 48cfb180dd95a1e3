#pragma once
// The two fonts of the game: DejaVu Sans for text and Noto Color Emoji for emoji sprites.
// Opened once per process and shared by every renderer.

#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>

namespace fs::sdl {

class Fonts {
public:
    /// The emoji font is a bitmap font: it only opens at its native size.
    static constexpr int kEmojiSize = 109;

    static Fonts& Get();

    /// DejaVu Sans at `pixels` (clamped to 4..512), or null when the font is missing.
    TTF_Font* Text(int pixels);
    /// Noto Color Emoji, or null when the font is missing.
    TTF_Font* Emoji();

    /// Where the fonts are looked for; FS_FONT_DIR in the environment comes first.
    static std::string FindFont(const char* file);

private:
    Fonts();
    ~Fonts();
    std::mutex mutex_;
    bool ttf_ = false;
    std::string textPath_;
    std::map<int, TTF_Font*> text_;
    TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
    bool textWarned_ = false;
};

}  // namespace fs::sdl
