#pragma once
// Where the child's photos live and how one is kept: the user's pictures folder (as
// xdg-user-dir finds it) or the game's data folder, names the game makes itself, files
// written in full before they appear and never over another photo. Nothing leaves the device.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/assets.h"

namespace fs::game {

/// Looks up an environment variable; nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The process environment.
std::optional<std::string> ProcessEnvironment(std::string_view name);

/// The user's pictures folder: XDG_PICTURES_DIR from the environment, else from
/// `$XDG_CONFIG_HOME/user-dirs.dirs` (or `$HOME/.config/user-dirs.dirs`), with $HOME expanded;
/// nothing when neither names an absolute folder or it is the home folder itself (the way
/// xdg-user-dirs marks a folder as turned off).
std::optional<std::filesystem::path> UserPicturesFolder(const EnvLookup& env);
/// The same for another folder of user-dirs.dirs (`key` such as "XDG_DOCUMENTS_DIR").
std::optional<std::filesystem::path> UserFolder(const EnvLookup& env, const std::string& key);

/// The value of `key` in the text of a user-dirs.dirs file ("$HOME/…" or "/…", quoted), with
/// $HOME replaced by `home`; nothing when the key is missing or its value is neither.
std::optional<std::filesystem::path> UserDirsValue(std::string_view text, std::string_view key,
                                                   const std::optional<std::string>& home);

/// The folder of the photos: "Fashion Street" in the user's pictures folder, else "photos"
/// beside the preferences file `prefsFile`; nothing when there is no pictures folder and the
/// preferences are kept in memory only (":memory:"): then no photo is kept.
std::optional<std::filesystem::path> PhotoFolder(const EnvLookup& env, const std::string& prefsFile);
/// The same for this run: the process's environment and the run's preferences file (the
/// user's default one when the run was given none).
std::optional<std::filesystem::path> PhotoFolder();

/// Whether `name` is one the game gives its photos ("photo-YYYYMMDD-HHMMSS.png", with "-N"
/// before ".png" when that second already had one).
bool IsPhotoName(std::string_view name);
/// The name of the `n`th photo (from 1) of the local time `when`.
std::string PhotoName(std::chrono::system_clock::time_point when, int n);

/// Writes a PNG file to the path given (replacing what is there); false with the reason.
using PictureWriter = std::function<bool(const std::string& file, std::string& error)>;

struct KeptPhoto {
    std::filesystem::path file;  // empty when no photo was kept
    std::string error;
};

/// How a finished picture takes its name, each in one step of the file system: a rename that
/// never replaces, a hard link, or (without links, as on FAT cards) an empty file made only
/// where none is, which the picture then replaces. A file system without one goes on to the
/// next; a test may start further down to play a card's file system.
enum class NamingWay { Rename, Link, Reserve };

/// Keeps a new photo in `folder` (made when missing): `write` fills a hidden temporary file,
/// which must then hold a whole PNG, is put on the disk (file and folder synced) and takes the
/// first free photo name of `when`. No other file is ever replaced, and nothing is left behind
/// when a step fails (the error says which and why).
KeptPhoto KeepPhoto(const std::filesystem::path& folder, std::chrono::system_clock::time_point when,
                    const PictureWriter& write, NamingWay way = NamingWay::Rename);

struct Photo {
    std::filesystem::path file;
    SpriteRef picture;  // a File sprite of it
};

/// The most pixels a photo may have to be shown (a page of six at this size takes 64 MiB each
/// for the moment it is decoded).
constexpr long long kMostPhotoPixels = kMostPicturePixels;

/// The photos in `folder`, newest first. Files of other names, anything but a regular file,
/// photos that are no readable PNG and pictures of more than kMostPhotoPixels (read from the
/// header, never decoded) are skipped with one log line each; hidden files (the
/// game's temporary ones) silently. A missing folder holds none.
std::vector<Photo> ListPhotos(const std::filesystem::path& folder);

}  // namespace fs::game
