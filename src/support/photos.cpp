#include "support/photos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/log.h"
#include "platform/scene/run_context.h"
#include "platform/storage/user_data.h"

namespace fs::game {
namespace {

constexpr std::string_view kPrefix = "photo-";
constexpr std::string_view kSuffix = ".png";
// Eight digits, a dash and six digits: 8 + 1 + 6. IsPhotoName and photoKey cut names at this
// length.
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
        // The two spellings cannot be confused, since the character after the dollar sign differs.
        // With home /home/user, $HOME/Pictures gives /home/user/Pictures, and a bare $HOME gives
        // the home folder itself.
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
        // The backslash is skipped and the character after it is kept as it stands, so a\"b
        // becomes a"b. A lone backslash at the end has nothing to escape and stays.
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
    }
    return out;
}

// Carriage returns count as blanks too, so lines ending in CR LF leave nothing behind.
std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

bool sameFolder(const std::filesystem::path& a, const std::string& b) {
    // Appending an empty part gives both paths a trailing separator, so /home/user and /home/user/
    // compare equal. The comparison is purely textual: links are not followed.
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
    // getenv needs a terminated string, which a string_view does not promise. A variable that is
    // set but empty comes back as an empty string, not as nothing.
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
        // The equals sign must follow the key directly, which rules out longer names that merely
        // begin with it. The length test comes first so that the index is valid. A later matching
        // line that names no usable path also resets the result to nothing.
        if (!l.starts_with(key) || l.size() <= key.size() || l[key.size()] != '=') continue;
        // The file is sourced by a shell: a later line wins.
        found = expandHome(unquote(trimmed(std::string_view(l).substr(key.size() + 1))), home);
    }
    return found;
}

std::optional<std::filesystem::path> UserPicturesFolder(const EnvLookup& env) {
    return UserFolder(env, "XDG_PICTURES_DIR");
}

std::optional<std::filesystem::path> UserFolder(const EnvLookup& env, const std::string& key) {
    const std::optional<std::string> home = env("HOME");
    std::optional<std::filesystem::path> folder;
    if (auto v = env(key); v && !v->empty()) folder = expandHome(*v, home);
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
            if (in) folder = UserDirsValue(text.str(), key, home);
        }
    }
    if (folder && home && sameFolder(*folder, *home)) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> PhotoFolder(const EnvLookup& env, const std::string& prefsFile) {
    if (auto pictures = UserPicturesFolder(env)) return *pictures / "Fashion Street";
    if (prefsFile.empty() || prefsFile == ":memory:") return std::nullopt;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(prefsFile, ec);
    return (ec ? std::filesystem::path(prefsFile) : file).parent_path() / "photos";
}

std::optional<std::filesystem::path> PhotoFolder() {
    const std::string& prefs = RunContext::Current().PreferencesPath();
    return PhotoFolder(ProcessEnvironment, prefs.empty() ? DefaultPreferencesPath() : prefs);
}

bool IsPhotoName(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    std::string_view mid = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (mid.size() < kStampLength || mid[8] != '-' || !allDigits(mid.substr(0, 8)) || !allDigits(mid.substr(9, 6)))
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
    // The first photo of a second carries no number; the next ones end in -2, -3 and so on.
    if (n > 1) name += "-" + std::to_string(n);
    return name + std::string(kSuffix);
}

namespace {

std::string errnoText(int e) { return std::strerror(e); }

/// Whether the bytes of the open file `fd` are a whole PNG: the signature, then chunks whose
/// lengths fit the file, the first IHDR and the last IEND, and nothing after it. What a full
/// disk leaves (nothing, or a picture cut short) is not.
bool wholePng(int fd, std::string& why) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = "cannot read the picture back: " + errnoText(errno);
        return false;
    }
    const auto size = static_cast<unsigned long long>(st.st_size);
    const auto readAt = [&](unsigned long long at, unsigned char* into, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(fd, into + got, n - got, static_cast<off_t>(at + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    };
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[8];
    bool whole = size >= 8 && readAt(0, head, 8) && std::equal(sig, sig + 8, head);
    unsigned long long at = 8;
    bool first = true;
    while (whole) {
        unsigned char c[8];
        if (at + 12 > size || !readAt(at, c, 8)) {
            whole = false;
            break;
        }
        const unsigned long long length =
            (static_cast<unsigned long long>(c[0]) << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
        const std::string_view type(reinterpret_cast<const char*>(c + 4), 4);
        if (length > 0x7fffffffu || at + 12 + length > size || (first && type != "IHDR")) {
            whole = false;
            break;
        }
        first = false;
        at += 12 + length;
        if (type == "IEND") {
            whole = at == size;
            break;
        }
    }
    if (!whole) why = "the picture written is not a whole PNG (" + std::to_string(size) + " bytes)";
    return whole;
}

/// Checks that `file` is a whole picture and puts it on the disk for good.
bool sealPicture(const std::filesystem::path& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot read the picture back: " + errnoText(errno);
        return false;
    }
    bool ok = wholePng(fd, why);
    if (ok && ::fsync(fd) != 0) {
        why = "cannot put the picture on the disk: " + errnoText(errno);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        why = "cannot put the picture on the disk: " + errnoText(errno);
        ok = false;
    }
    return ok;
}

/// Puts the names in `folder` on the disk for good.
bool syncFolder(const std::filesystem::path& folder, std::string& why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open the folder '" + folder.string() + "': " + errnoText(errno);
        return false;
    }
    // Some file systems cannot sync a folder at all; that is no failure of this photo.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
    if (!ok) why = "cannot put the folder '" + folder.string() + "' on the disk: " + errnoText(errno);
    ::close(fd);
    return ok;
}

/// Errors that say a file system has no such way to name a file (rather than a failure).
bool unsupported(int e) {
    return e == EINVAL || e == ENOSYS || e == ENOTSUP || e == EOPNOTSUPP || e == EPERM || e == EMLINK;
}

/// Gives the file `from` the name `to` where no file of that name is, in one step of the file
/// system: 0, EEXIST when the name is taken, or another errno. The first way the file system
/// has, starting at `way`.
int takeName(const std::filesystem::path& from, const std::filesystem::path& to, NamingWay way) {
    if (way == NamingWay::Rename) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (!unsupported(errno) || errno == EPERM) return errno;
#endif
        way = NamingWay::Link;
    }
    if (way == NamingWay::Link) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        if (!unsupported(errno)) return errno;
    }
    // No links (FAT, exFAT): the name is taken by an empty file made only where none is, then
    // the picture replaces that file of ours in one rename.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    ::close(fd);
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    const int e = errno;
    ::unlink(to.c_str());
    return e;
}

}  // namespace

KeptPhoto KeepPhoto(const std::filesystem::path& folder, std::chrono::system_clock::time_point when,
                    const PictureWriter& write, NamingWay way) {
    namespace sfs = std::filesystem;
    std::error_code ec;
    sfs::create_directories(folder, ec);
    if (ec) return {{}, "cannot make the folder '" + folder.string() + "': " + ec.message()};

    std::random_device random;
    char tag[32];
    std::snprintf(tag, sizeof tag, ".photo-%08x%08x.tmp", random(), random());
    const sfs::path temp = folder / tag;
    std::string error;
    const auto fail = [&](const sfs::path& made) {
        sfs::remove(made, ec);
        return KeptPhoto{{}, error};
    };
    if (!write(temp.string(), error)) {
        if (error.empty()) error = "the picture could not be written";
        return fail(temp);
    }
    // The writer's word is not enough: what is on the disk must be whole, and stay there.
    if (!sealPicture(temp, error) || !syncFolder(folder, error)) return fail(temp);
    for (int n = 1; n <= kMostInASecond; ++n) {
        const sfs::path file = folder / PhotoName(when, n);
        const int e = takeName(temp, file, way);
        if (e == EEXIST) continue;
        if (e != 0) {
            error = "cannot name the photo '" + file.filename().string() + "': " + errnoText(e);
            return fail(temp);
        }
        if (!syncFolder(folder, error)) return fail(file);
        return {file, {}};
    }
    error = "too many photos in one second";
    return fail(temp);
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
        if (const auto size = PngSize(it->path());
            size && static_cast<long long>(size->first) * size->second > kMostPhotoPixels) {
            DebugLog::Log("Gallery: skipped '" + name + "': " + std::to_string(size->first) + "x" +
                          std::to_string(size->second) + " pixels, more than a picture may have");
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
