/*
 * Finds, opens and caches the text and emoji fonts for the whole process. The constructor starts
 * SDL_ttf and looks up the text font's path once; Text and Emoji open fonts on first request and
 * keep the result, failures included, under one mutex. The fonts returned stay owned by the cache,
 * so callers must not close them.
 */
#include "platform/sdl/fonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/base/log.h"

namespace fs::sdl {

Fonts& Fonts::Get() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) DebugLog::Log(std::string("SDL_ttf could not start: ") + TTF_GetError());
    textPath_ = FindFont("DejaVuSans.ttf");
}

// Fonts have to be closed before TTF_Quit; null entries left by failed opens are skipped.
Fonts::~Fonts() {
    for (auto& [size, font] : text_)
        if (font) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
    if (ttf_) TTF_Quit();
}

// Returns the first match in directory order, or an empty string. With the error_code overload a
// directory that cannot be read counts as a miss instead of throwing.
std::string Fonts::FindFont(const char* file) {
    std::vector<std::filesystem::path> dirs;
    if (const char* env = std::getenv("FS_FONT_DIR")) dirs.emplace_back(env);
    for (const char* d :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/dejavu",
          "/usr/share/fonts/noto", "/usr/share/fonts/TTF", "/usr/local/share/fonts"})
        dirs.emplace_back(d);
    std::error_code ec;
    for (const auto& d : dirs)
        if (std::filesystem::is_regular_file(d / file, ec)) return (d / file).string();
    return {};
}

TTF_Font* Fonts::Text(int pixels) {
    std::lock_guard lock(mutex_);
    pixels = std::clamp(pixels, 4, 512);
    if (auto it = text_.find(pixels); it != text_.end()) return it->second;
    TTF_Font* f = ttf_ && !textPath_.empty() ? TTF_OpenFont(textPath_.c_str(), pixels) : nullptr;
    if (!f && !textWarned_) {
        textWarned_ = true;
        DebugLog::Log("Text font DejaVuSans.ttf not found; texts are not drawn (install fonts-dejavu-core)");
    }
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    // A null is stored too, so a missing font costs one attempt per size, not one per draw.
    text_[pixels] = f;
    return f;
}

TTF_Font* Fonts::Emoji() {
    std::lock_guard lock(mutex_);
    if (emojiTried_) return emoji_;
    emojiTried_ = true;
    const std::string path = FindFont("NotoColorEmoji.ttf");
    if (ttf_ && !path.empty()) emoji_ = TTF_OpenFont(path.c_str(), kEmojiSize);
    if (!emoji_)
        DebugLog::Log(
            "Emoji font NotoColorEmoji.ttf not found; emoji are drawn as placeholders (install "
            "fonts-noto-color-emoji)");
    return emoji_;
}

}  // namespace fs::sdl
