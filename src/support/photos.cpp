#include "support/photos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/log.h"
#include "platform/storage/user_data.h"

namespace fs::game {
namespace {

constexpr std::string_view kPrefix = "photo-";
constexpr std::string_view kSuffix = ".png";
constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
// More photos than this in one second are not taken.
constexpr int kMostInASecond = 99;

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The path `value` names: "$HOME/…" (or "${HOME}/…") with the home folder put in, or an
/// absolute path; nothing for anything else.
std::optional<std::filesystem::path> expandHome(std::string_view value, const std::optional<std::string>& home) {
    for (std::string_view var : {"$HOME", "${HOME}"}) {
        if (!value.starts_with(var)) continue;
        const std::string_view rest = value.substr(var.size());
        if (!rest.empty() && rest.front() != '/') return std::nullopt;  // $HOMEX is another variable
        if (!home || home->empty() || home->front() != '/') return std::nullopt;
        return std::filesystem::path(*home + std::string(rest));
    }
    if (value.empty() || value.front() != '/') return std::nullopt;
    return std::filesystem::path(std::string(value));
}

/// A line's value without its double quotes and with shell escapes undone.
std::string unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
    }
    return out;
}

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

bool sameFolder(const std::filesystem::path& a, const std::string& b) {
    return a.lexically_normal() / "" == std::filesystem::path(b).lexically_normal() / "";
}

/// Sort key of a photo name: its stamp and its number within that second.
std::pair<std::string, int> photoKey(const std::string& name) {
    const std::string stamp = name.substr(kPrefix.size(), kStampLength);
    const std::size_t rest = kPrefix.size() + kStampLength;
    const std::size_t end = name.size() - kSuffix.size();
    const int n = end > rest ? std::atoi(name.c_str() + rest + 1) : 1;
    return {stamp, n};
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name) {
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<std::filesystem::path> UserDirsValue(std::string_view text, std::string_view key,
                                                   const std::optional<std::string>& home) {
    std::optional<std::filesystem::path> found;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::string l = trimmed(line);
        if (l.empty() || l.front() == '#') continue;
        if (!l.starts_with(key) || l.size() <= key.size() || l[key.size()] != '=') continue;
        // The file is sourced by a shell: a later line wins.
        found = expandHome(unquote(trimmed(std::string_view(l).substr(key.size() + 1))), home);
    }
    return found;
}

std::optional<std::filesystem::path> UserPicturesFolder(const EnvLookup& env) {
    const std::optional<std::string> home = env("HOME");
    std::optional<std::filesystem::path> folder;
    if (auto v = env("XDG_PICTURES_DIR"); v && !v->empty()) folder = expandHome(*v, home);
    if (!folder) {
        std::optional<std::filesystem::path> config;
        if (auto c = env("XDG_CONFIG_HOME"); c && !c->empty() && c->front() == '/')
            config = std::filesystem::path(*c);
        else if (home && !home->empty() && home->front() == '/')
            config = std::filesystem::path(*home) / ".config";
        if (config) {
            std::ifstream in(*config / "user-dirs.dirs");
            std::stringstream text;
            text << in.rdbuf();
            if (in) folder = UserDirsValue(text.str(), "XDG_PICTURES_DIR", home);
        }
    }
    if (folder && home && sameFolder(*folder, *home)) return std::nullopt;
    return folder;
}

std::filesystem::path PhotoFolder(const EnvLookup& env, const std::filesystem::path& dataFolder) {
    if (auto pictures = UserPicturesFolder(env)) return *pictures / "Fashion Street";
    return dataFolder / "photos";
}

std::filesystem::path PhotoFolder() {
    return PhotoFolder(ProcessEnvironment, std::filesystem::path(DefaultPreferencesPath()).parent_path());
}

bool IsPhotoName(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    std::string_view mid = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (mid.size() < kStampLength || mid[8] != '-' || !allDigits(mid.substr(0, 8)) ||
        !allDigits(mid.substr(9, 6)))
        return false;
    mid.remove_prefix(kStampLength);
    if (mid.empty()) return true;
    return mid.size() >= 2 && mid.size() <= 3 && mid.front() == '-' && allDigits(mid.substr(1)) && mid[1] != '0';
}

std::string PhotoName(std::chrono::system_clock::time_point when, int n) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string(kPrefix) + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    return name + std::string(kSuffix);
}

KeptPhoto KeepPhoto(const std::filesystem::path& folder, std::chrono::system_clock::time_point when,
                    const PictureWriter& write) {
    namespace sfs = std::filesystem;
    std::error_code ec;
    sfs::create_directories(folder, ec);
    if (ec) return {{}, "cannot make the folder '" + folder.string() + "': " + ec.message()};

    std::random_device random;
    char tag[32];
    std::snprintf(tag, sizeof tag, ".photo-%08x%08x.tmp", random(), random());
    const sfs::path temp = folder / tag;
    std::string error;
    if (!write(temp.string(), error)) {
        sfs::remove(temp, ec);
        return {{}, error};
    }
    for (int n = 1; n <= kMostInASecond; ++n) {
        const sfs::path file = folder / PhotoName(when, n);
        // A hard link is made only where no file is: nothing is ever replaced.
        sfs::create_hard_link(temp, file, ec);
        if (!ec) {
            sfs::remove(temp, ec);
            return {file, {}};
        }
        if (ec == std::errc::file_exists) continue;
        // A file system without links: a rename where nothing stands comes closest.
        if (sfs::exists(file, ec)) continue;
        sfs::rename(temp, file, ec);
        if (!ec) return {file, {}};
        error = "cannot name the photo '" + file.filename().string() + "': " + ec.message();
        sfs::remove(temp, ec);
        return {{}, error};
    }
    sfs::remove(temp, ec);
    return {{}, "too many photos in one second"};
}

std::vector<Photo> ListPhotos(const std::filesystem::path& folder) {
    namespace sfs = std::filesystem;
    std::vector<Photo> out;
    std::error_code ec;
    sfs::directory_iterator it(folder, ec), end;
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            DebugLog::Log("Gallery: cannot read the folder '" + folder.string() + "': " + ec.message());
        return out;
    }
    for (; it != end; it.increment(ec)) {
        if (ec) {
            DebugLog::Log("Gallery: stopped reading '" + folder.string() + "': " + ec.message());
            break;
        }
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;
        std::error_code kindError;
        if (!IsPhotoName(name) || !it->is_regular_file(kindError) || it->is_symlink(kindError)) {
            DebugLog::Log("Gallery: skipped '" + name + "': not a photo of the game");
            continue;
        }
        SpriteRef picture = PictureFile(it->path());
        if (!picture) {
            DebugLog::Log("Gallery: skipped '" + name + "': not a readable PNG");
            continue;
        }
        out.push_back({it->path(), std::move(picture)});
    }
    std::sort(out.begin(), out.end(), [](const Photo& a, const Photo& b) {
        return photoKey(a.file.filename().string()) > photoKey(b.file.filename().string());
    });
    return out;
}

}  // namespace fs::game
