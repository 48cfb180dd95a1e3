// libFuzzer target: any bytes as the preferences file and its journal. The store opens them
// (setting a damaged pair aside if need be), reads, writes and closes without a crash; a value
// set is read back at once, whether or not it reached the file; and a write that said it
// reached the file is there when the file is opened again.
// Input: two bytes (little-endian) giving the length of the file, one byte choosing among the
// operations, the file, then the journal beside it.
// Build and run: tests/fuzz/run.sh [seconds] preferences

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/base/log.h"
#include "platform/storage/sqlite_preferences.h"

namespace {

// A folder of its own for the run, in memory where the machine has one: the store syncs often.
const std::string& Folder() {
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path shm("/dev/shm");
        const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fs-prefs-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        return pattern;
    }();
    return folder;
}

void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Fail(const char* what, const std::string& key) {
    std::fprintf(stderr, "preferences fuzz: %s: %s\n", what, key.c_str());
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fs::DebugLog::SetEcho(false), true);
    (void)quiet;
    const std::string path = Folder() + "/preferences.db";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);

    std::size_t fileBytes = size >= 2 ? (data[0] | static_cast<std::size_t>(data[1]) << 8) : 0;
    const unsigned ops = size >= 3 ? data[2] : 0;
    const std::uint8_t* rest = data + std::min<std::size_t>(size, 3);
    const std::size_t restSize = size - std::min<std::size_t>(size, 3);
    fileBytes = std::min(fileBytes, restSize);
    if (fileBytes > 0 || (ops & 1)) Put(path, rest, fileBytes);  // bit 0: an empty file is there
    if (restSize > fileBytes) Put(path + "-wal", rest + fileBytes, restSize - fileBytes);

    std::map<std::string, fs::PrefValue> saved;  // what the store said reached the file
    {
        auto prefs = fs::OpenPreferencesFile(path);
        const std::int32_t total = prefs->GetInt("TotalPrice");
        (void)prefs->GetFloat("BGMVolume", 1.0f);
        (void)prefs->GetString("rewards");
        (void)prefs->HasKey("BeachLevel");
        if (ops & 2) prefs->DeleteAll();
        auto set = [&](const std::string& key, fs::PrefValue value, bool durable) {
            const bool ok = durable ? prefs->SetDurable(key, value) : prefs->Set(key, value);
            if (prefs->Find(key) != value) Fail("a value set is not read back", key);
            if (ok)
                saved[key] = value;
            else
                saved.erase(key);
        };
        auto after = [&](std::int32_t by) {  // wraps as a stored total would, never overflows
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(total) + static_cast<std::uint32_t>(by));
        };
        set("TotalPrice", after(1), false);
        set("BGMVolume", 0.25f, false);
        set("rewards", std::string(ops & 4 ? 3000 : 4, '1'), false);  // bit 2: a value of some pages
        set("BeachLevel", 1, true);
        if (ops & 8) prefs->Sync();
        set("TotalPrice", after(2), false);
    }
    {
        auto again = fs::OpenPreferencesFile(path);
        for (const auto& [key, value] : saved)
            if (again->Find(key) != value) Fail("a write said to be saved is lost", key);
    }
    fs::DebugLog::Clear();
    return 0;
}
