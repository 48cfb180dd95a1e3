#pragma once
// The gallery: the photos the child has taken, newest first, a page of tiles at a time; a
// parent removes one through the parents' gate (each tile's remove button is a GatedButton
// whose onPassed calls RemovePhoto with the tile's number).

#include <boost/describe.hpp>
#include <filesystem>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/reflect.h"
#include "support/photos.h"

namespace fs::game {

class Gallery final : public Behaviour {
public:
    FS_COMPONENT_TYPE()
    /// The tiles of a page, in reading order; a tile without a photo is hidden.
    std::vector<Ref<SceneObject>> Tiles;
    /// Per tile: the image that shows its photo, fitted into PictureBox (canvas units).
    std::vector<Ref<Image>> Pictures;
    Vec2 PictureBox{300, 300};
    Ref<SceneObject> PrevBtn;
    Ref<SceneObject> NextBtn;
    /// Shown while there is no photo.
    Ref<SceneObject> Empty;
    /// "page / pages" for the parents while there is more than one page (may be unset).
    Ref<Text> PageText;

    void NextPage();
    void PrevPage();
    /// Removes the photo of tile `tile` of this page from the disk and from the view.
    void RemovePhoto(int tile);
    /// Reads the folder again.
    void Refresh();

    const std::vector<Photo>& Photos() const { return photos_; }
    int Page() const { return page_; }
    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(Gallery, (Behaviour),
                         (Tiles, Pictures, PictureBox, PrevBtn, NextBtn, Empty, PageText, NextPage, PrevPage,
                          RemovePhoto, Refresh),
                         (), ())

protected:
    void Start() override;

private:
    int PageCount() const;
    void Show();

    std::vector<Photo> photos_;
    int page_ = 0;
};

}  // namespace fs::game
