/*
 * Turns the whole preferences store into JSON text with a digest, and takes such text back. An
 * import runs through CheckProgress, which gathers the entries in memory, and the store gets them
 * in one ReplaceAll only after every check has passed. Both directions share the kind, version and
 * digest function, so a change to the written form must be made on both sides.
 */
#include "support/progress_file.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/scene/run_context.h"
#include "platform/storage/user_data.h"

namespace fs::game {
namespace {

using Json = nlohmann::json;

constexpr const char* kKind = "Fashion Street progress";
constexpr int kVersion = 1;
constexpr std::size_t kMostKeyLength = 256;

/// FNV-1a over the entries as written: a file changed by hand or cut short does not match.
std::string Digest(const Json& keys) {
    // Hashes the compact dump, so the indentation of the exported file plays no part. The JSON
    // library sorts the names within an object, so parsed entries dump to the same bytes as the
    // written ones.
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : keys.dump()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* hex = "0123456789abcdef";
    std::string out(16, '0');
    // Fills the digits from last to first, four bits each, so leading zeros stay: 0x1f gives
    // fourteen zeros and then "1f".
    for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = hex[h & 15];
    return out;
}

// The value's field name carries its kind, as in {"key":"Vibrate","int":1}; without it a float and
// a whole number could not be told apart on the way back.
Json EntryJson(const std::string& key, const PrefValue& value) {
    Json e = {{"key", key}};
    if (const auto* i = std::get_if<std::int32_t>(&value))
        e["int"] = *i;
    else if (const auto* f = std::get_if<float>(&value))
        e["float"] = *f;
    else
        e["string"] = std::get<std::string>(value);
    return e;
}

CheckedProgress Refused(std::string reason) { return {false, std::move(reason), {}}; }

}  // namespace

std::string ExportProgress(const PreferencesStore& store) {
    Json keys = Json::array();
    for (const auto& [key, value] : store.Entries()) keys.push_back(EntryJson(key, value));
    // The digest covers the entries only; kind and version are compared on their own when the file
    // is read.
    const Json file = {{"kind", kKind}, {"version", kVersion}, {"keys", keys}, {"digest", Digest(keys)}};
    return file.dump(1) + "\n";
}

CheckedProgress CheckProgress(std::string_view text) {
    // Tested before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMostProgressBytes) return Refused("the file is larger than a progress file can be");
    // With exceptions turned off, broken text comes back as a discarded value, which the next
    // check refuses.
    const Json file = Json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) return Refused("the file is not a progress file (or is cut short)");
    // A missing field reads as null here and below, so it fails its check instead of throwing.
    if (file.value("kind", Json()) != kKind) return Refused("the file is not a Fashion Street progress file");
    if (file.value("version", Json()) != kVersion) return Refused("the file is of another version of the game");
    const Json keys = file.value("keys", Json());
    if (!keys.is_array()) return Refused("the file holds no keys");
    const Json digest = file.value("digest", Json());
    if (!digest.is_string() || digest.get<std::string>() != Digest(keys))
        return Refused("the file was changed or damaged since it was saved");
    CheckedProgress out{true, {}, {}};
    std::set<std::string> seen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& e = keys[i];
        const std::string where = "entry " + std::to_string(i + 1);
        // Exactly two members: an entry with both an "int" and a "string" is refused rather than
        // one of them being chosen.
        if (!e.is_object() || e.size() != 2 || !e.contains("key") || !e["key"].is_string())
            return Refused(where + " is not a key and one value");
        const std::string key = e["key"].get<std::string>();
        if (key.empty() || key.size() > kMostKeyLength) return Refused(where + " has no usable key name");
        if (!seen.insert(key).second) return Refused(where + " names a key twice");
        PrefValue value;
        if (const auto it = e.find("int"); it != e.end()) {
            // The range is tested in 64 bits before narrowing: 2147483647 passes, 2147483648 is
            // refused.
            if (!it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
                return Refused(where + " holds no whole number");
            value = static_cast<std::int32_t>(it->get<std::int64_t>());
        } else if (const auto jt = e.find("float"); jt != e.end()) {
            // A whole number such as 1 is accepted too, but 1e39 is refused because it does not
            // fit a float.
            if (!jt->is_number() || !std::isfinite(jt->get<double>()) ||
                std::abs(jt->get<double>()) > std::numeric_limits<float>::max())
                return Refused(where + " holds no number");
            value = jt->get<float>();
        } else if (const auto kt = e.find("string"); kt != e.end()) {
            if (!kt->is_string()) return Refused(where + " holds no text");
            value = kt->get<std::string>();
        } else {
            return Refused(where + " has a value of no kind the game keeps");
        }
        out.entries.emplace_back(key, std::move(value));
    }
    return out;
}

bool ImportProgress(std::string_view text, PreferencesStore& store, std::string& reason) {
    CheckedProgress checked = CheckProgress(text);
    if (!checked.ok) {
        reason = checked.reason;
        return false;
    }
    if (!store.ReplaceAll(checked.entries)) {
        reason = "the progress could not be written to the disk";
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> ProgressFile(const EnvLookup& env, const std::string& prefsFile) {
    if (auto documents = UserFolder(env, "XDG_DOCUMENTS_DIR")) return *documents / "Fashion Street" / "progress.json";
    if (prefsFile.empty() || prefsFile == ":memory:") return std::nullopt;
    std::error_code ec;
    // Made absolute so that a bare file name also has a parent folder: "prefs.db" used from /tmp/a
    // gives /tmp/a/progress.json. If that fails, the path is used as given.
    const std::filesystem::path file = std::filesystem::absolute(prefsFile, ec);
    return (ec ? std::filesystem::path(prefsFile) : file).parent_path() / "progress.json";
}

std::optional<std::filesystem::path> ProgressFile() {
    const std::string& prefs = RunContext::Current().PreferencesPath();
    // An empty path means the run was given no preferences file, so the default one decides the
    // folder.
    return ProgressFile(ProcessEnvironment, prefs.empty() ? DefaultPreferencesPath() : prefs);
}

}  // namespace fs::game
