/*
 * Spreads the photos of a folder over a fixed set of tiles, page by page, and opens one at a time
 * in a viewer. Refresh reads the folder into photos_; Show then draws from that list and page_
 * without touching the disk. Paging and removal change one of the two and call Show again. PhotoOf
 * and Show compute a photo's index in the same way, page times tile count plus tile, and must be
 * changed together.
 */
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
    // Without a settings manager the click is simply skipped.
    if (SettingsManager* cues = SettingsManager::Instance.Get()) cues->BtnClickSnd();
}

/// Shows `sprite` in `picture`, fitted into `box` with its proportions kept.
void fit(Image& picture, const SpriteRef& sprite, Vec2 box) {
    picture.sprite = sprite;
    // The smaller ratio makes both sides fit: 400 by 200 in a 100 by 100 box gives 0.25, so 100 by
    // 50. Small sprites are enlarged the same way. The sprite must be set and have sizes above
    // zero.
    const float scale = std::min(box.x / sprite->width, box.y / sprite->height);
    RectTransform* rect = picture.Owner().GetComponent<RectTransform>();
    if (!rect) rect = &picture.Owner().AddComponent<RectTransform>();
    rect->sizeDelta = {sprite->width * scale, sprite->height * scale};
}

}  // namespace

void Gallery::Start() { Refresh(); }

void Gallery::Refresh() {
    const auto folder = PhotoFolder();
    // No folder counts as no photos. page_ is kept, and Show brings it back into range.
    photos_ = folder ? ListPhotos(*folder) : std::vector<Photo>{};
    Show();
}

int Gallery::PageCount() const {
    const int perPage = std::max<int>(1, static_cast<int>(Tiles.size()));
    // Rounds up: 13 photos on 6 tiles give (13 + 5) / 6 = 3 pages. An empty gallery still has one
    // page.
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

// The pointer leads into photos_, so it is valid only until that list changes. Page 2 with 6 tiles
// and tile 1 is index 13; null means the tile has no photo.
const Photo* Gallery::PhotoOf(int tile) const {
    if (tile < 0 || tile >= static_cast<int>(Tiles.size()))
        throw SceneDataError("tile " + std::to_string(tile) + " is outside Tiles");
    const long long index = static_cast<long long>(page_) * static_cast<long long>(Tiles.size()) + tile;
    return index < static_cast<long long>(photos_.size()) ? &photos_[static_cast<std::size_t>(index)] : nullptr;
}

void Gallery::OpenPhoto(int tile) {
    const Photo* photo = PhotoOf(tile);
    SceneObject* viewer = Viewer.Get();
    if (!photo || !viewer) return;  // an empty tile, or a gallery without a viewer
    fit(FS_NEED(ViewerPicture), photo->picture, ViewerBox);
    viewer->SetActive(true);
    clickSound();
    DebugLog::Log("Gallery: showing '" + photo->file.filename().string() + "'");
}

void Gallery::ClosePhoto() {
    SceneObject* viewer = Viewer.Get();
    if (!viewer || !viewer->ActiveSelf()) return;
    viewer->SetActive(false);
    clickSound();
}

void Gallery::RemovePhoto(int tile) {
    const Photo* photo = PhotoOf(tile);
    if (!photo) return;  // an empty tile: nothing to remove
    const auto at = photos_.begin() + (photo - photos_.data());
    // Copied, because the log line needs the name and the entry is soon erased.
    const std::string name = at->file.filename().string();
    std::error_code ec;
    // This form reports failure through ec instead of throwing. A file that is already gone is no
    // error, so its entry is still dropped; on a real failure the entry stays.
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
    // Removing the seventh photo with 6 tiles leaves one page, so page_ falls from 1 to 0.
    page_ = std::clamp(page_, 0, PageCount() - 1);
    const std::size_t first = static_cast<std::size_t>(page_) * Tiles.size();
    for (std::size_t i = 0; i < Tiles.size(); ++i) {
        SceneObject& tile = Need(Tiles[i], "Tiles");
        const std::size_t index = first + i;
        const bool shown = index < photos_.size();
        tile.SetActive(shown);
        if (!shown) continue;
        fit(Need(FS_AT(Pictures, static_cast<long long>(i)), "Pictures"), photos_[index].picture, PictureBox);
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
    // Written as a negated comparison so that NaN is reported too.
    if (!(PictureBox.x > 0) || !(PictureBox.y > 0)) problems.emplace_back("PictureBox must be positive");
    if (Viewer) {
        if (!ViewerPicture) problems.emplace_back("Viewer is set but ViewerPicture is not");
        if (!(ViewerBox.x > 0) || !(ViewerBox.y > 0)) problems.emplace_back("ViewerBox must be positive");
        if (Viewer->ActiveSelf()) problems.emplace_back("the viewer must start hidden");
    }
}

}  // namespace fs::game
