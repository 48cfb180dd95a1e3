#pragma once
// The gallery: the photos the child has taken, newest first, a page of tiles at a time; a
// parent removes one through the parents' gate (each tile's remove button is a GatedButton
// whose onPassed calls RemovePhoto with the tile's number). A tap on a tile shows its photo large
// over the page (OpenPhoto), until the close button or a tap beside it (ClosePhoto).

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
    /// Shown over the page with one photo large (may be unset: tiles then open nothing); its
    /// picture is fitted into ViewerBox (canvas units).
    Ref<SceneObject> Viewer;
    Ref<Image> ViewerPicture;
    Vec2 ViewerBox{900, 680};

    void NextPage();
    void PrevPage();
    /// Removes the photo of tile `tile` of this page from the disk and from the view.
    void RemovePhoto(int tile);
    /// Shows the photo of tile `tile` of this page large, in the viewer.
    void OpenPhoto(int tile);
    /// Puts the viewer away: the page again.
    void ClosePhoto();
    /// Reads the folder again.
    void Refresh();

    const std::vector<Photo>& Photos() const { return photos_; }
    int Page() const { return page_; }
    void CheckSceneData(std::vector<std::string>& problems) const;
    BOOST_DESCRIBE_CLASS(Gallery, (Behaviour),
                         (Tiles, Pictures, PictureBox, PrevBtn, NextBtn, Empty, PageText, Viewer, ViewerPicture,
                          ViewerBox, NextPage, PrevPage, RemovePhoto, OpenPhoto, ClosePhoto, Refresh),
                         (), ())

protected:
    void Start() override;

private:
    int PageCount() const;
    /// The photo of tile `tile` of this page; none for an empty tile. Throws for a tile
    /// outside Tiles.
    const Photo* PhotoOf(int tile) const;
    void Show();

    std::vector<Photo> photos_;
    int page_ = 0;
};

}  // namespace fs::game
