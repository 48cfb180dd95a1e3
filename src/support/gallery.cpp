#include "support/gallery.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/checked.h"
#include "platform/services/platform_services.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

void clickSound() {
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->BtnClickSnd();
}

}  // namespace

void Gallery::Start() { Refresh(); }

void Gallery::Refresh() {
    const auto folder = PhotoFolder();
    photos_ = folder ? ListPhotos(*folder) : std::vector<Photo>{};
    Show();
}

int Gallery::PageCount() const {
    const int perPage = std::max<int>(1, static_cast<int>(Tiles.size()));
    return std::max(1, (static_cast<int>(photos_.size()) + perPage - 1) / perPage);
}

void Gallery::NextPage() {
    if (page_ + 1 >= PageCount()) return;
    ++page_;
    Show();
}

void Gallery::PrevPage() {
    if (page_ == 0) return;
    --page_;
    Show();
}

void Gallery::RemovePhoto(int tile) {
    const long long index = static_cast<long long>(page_) * static_cast<long long>(Tiles.size()) + tile;
    if (tile < 0 || tile >= static_cast<int>(Tiles.size()))
        throw SceneDataError("tile " + std::to_string(tile) + " is outside Tiles");
    if (index >= static_cast<long long>(photos_.size())) return;  // an empty tile: nothing to remove
    const auto at = photos_.begin() + static_cast<std::ptrdiff_t>(index);
    const std::string name = at->file.filename().string();
    std::error_code ec;
    std::filesystem::remove(at->file, ec);
    if (ec) {
        DebugLog::Log("Gallery: could not remove '" + name + "': " + ec.message());
        return;
    }
    EngineOf(*this).Services().KeptFilesChanged();
    clickSound();
    DebugLog::Log("Gallery: removed '" + name + "'");
    photos_.erase(at);
    Show();
}

void Gallery::Show() {
    page_ = std::clamp(page_, 0, PageCount() - 1);
    const std::size_t first = static_cast<std::size_t>(page_) * Tiles.size();
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        SceneObject& tile = Need(Tiles[i], "Tiles");
        const std::size_t index = first + i;
        const bool shown = index < photos_.size();
        tile.SetActive(shown);
        if (!shown) continue;
        Image& picture = Need(FS_AT(Pictures, static_cast<long long>(i)), "Pictures");
        const SpriteRef& sprite = photos_[index].picture;
        picture.sprite = sprite;
        // Fitted into the box, its proportions kept.
        const float scale = std::min(PictureBox.x / sprite->width, PictureBox.y / sprite->height);
        RectTransform* rect = picture.Owner().GetComponent<RectTransform>();
        if (!rect) rect = &picture.Owner().AddComponent<RectTransform>();
        rect->sizeDelta = {sprite->width * scale, sprite->height * scale};
    }
    const int pages = PageCount();
    if (SceneObject* prev = PrevBtn.Get()) prev->SetActive(page_ > 0);
    if (SceneObject* next = NextBtn.Get()) next->SetActive(page_ + 1 < pages);
    if (SceneObject* empty = Empty.Get()) empty->SetActive(photos_.empty());
    if (Text* text = PageText.Get())
        text->text = pages > 1 ? std::to_string(page_ + 1) + " / " + std::to_string(pages) : std::string();
}

void Gallery::CheckSceneData(std::vector<std::string>& problems) const {
    if (Tiles.empty()) problems.emplace_back("Tiles is empty");
    if (Pictures.size() < Tiles.size()) problems.emplace_back("Pictures has fewer entries than Tiles");
    if (!(PictureBox.x > 0) || !(PictureBox.y > 0)) problems.emplace_back("PictureBox must be positive");
}

}  // namespace fs::game
