// Preferences store: an ordinary write (WAL, synchronous=NORMAL, one transaction per write), a
// synced write of what a child earns, the sync at a scene change, and a read served from the
// in-memory copy of the table.

#include "platform/base/log.h"
#include "platform/storage/sqlite_preferences.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }
    std::string File() const { return path_ + "/preferences.db"; }

private:
    std::string path_;
};

// The keys of the game's table, so that the table has its usual size.
void FillLikeTheGame(fs::PreferencesStore& prefs) {
    prefs.SetInt("SetVolume", 1);
    prefs.SetFloat("BGMVolume", 1.0f);
    prefs.SetFloat("SoundVolume", 1.0f);
    prefs.SetInt("Vibrate", 1);
    prefs.SetInt("MiniTutor", 1);
    prefs.SetInt("FIRST_LAUNCHED_KEY", 1);
    prefs.SetInt("Notification_Manager_Enabled", 1);
    for (int item = 0; item < 40; ++item) prefs.SetInt("REWARDXmas" + std::to_string(item), 1);
}

// A store in a fresh file holding the game's usual keys.
struct GameFile {
    BenchFolder folder;
    std::unique_ptr<fs::PreferencesStore> prefs;
    /// False (with the benchmark marked skipped) when there is no folder to write in.
    bool Ready(benchmark::State& state) {
        fs::DebugLog::SetEcho(false);
        if (!folder.ok()) {
            state.SkipWithError("no temporary folder");
            return false;
        }
        prefs = fs::OpenPreferencesFile(folder.File());
        FillLikeTheGame(*prefs);
        return true;
    }
};

void BM_PreferencesDurableWrite(benchmark::State& state) {
    GameFile file;
    if (!file.Ready(state)) return;
    auto& prefs = file.prefs;
    std::int32_t total = 0;
    for (auto _ : state) prefs->SetInt("TotalPrice", ++total);  // a new value each time: a real write
    state.SetItemsProcessed(state.iterations());
    if (!fs::DebugLog::Lines().empty()) state.SkipWithError(fs::DebugLog::Lines().front().c_str());
}
BENCHMARK(BM_PreferencesDurableWrite)->Unit(benchmark::kMicrosecond);

void BM_PreferencesDurableWriteFloat(benchmark::State& state) {
    GameFile file;
    if (!file.Ready(state)) return;
    auto& prefs = file.prefs;
    float volume = 0.0f;
    for (auto _ : state) {
        volume = volume >= 1.0f ? 0.0f : volume + 0.01f;  // a volume slider being dragged
        prefs->SetFloat("MUSICVOL", volume);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesDurableWriteFloat)->Unit(benchmark::kMicrosecond);

// Each write timed on its own: the mean above hides the writes that also fold the journal
// into the database (a checkpoint, with its fsyncs, every 16 pages).
void BM_PreferencesDurableWriteLatency(benchmark::State& state) {
    GameFile file;
    if (!file.Ready(state)) return;
    auto& prefs = file.prefs;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::int32_t total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        prefs->SetInt("TotalPrice", ++total);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_PreferencesDurableWriteLatency)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A level finished or an item unlocked: the commit is synced before the write returns.
void BM_PreferencesSetDurable(benchmark::State& state) {
    GameFile file;
    if (!file.Ready(state)) return;
    auto& prefs = file.prefs;
    std::int32_t level = 0;
    for (auto _ : state) prefs->SetDurable("BeachLevel", ++level);
    state.SetItemsProcessed(state.iterations());
    if (!fs::DebugLog::Lines().empty()) state.SkipWithError(fs::DebugLog::Lines().front().c_str());
}
BENCHMARK(BM_PreferencesSetDurable)->Unit(benchmark::kMillisecond);

// A scene change after a visit's usual writes (a total, a counter, a few item flags): the
// journal is folded into the file and synced. Only the sync is timed.
void BM_PreferencesSyncAtSceneChange(benchmark::State& state) {
    GameFile file;
    if (!file.Ready(state)) return;
    auto& prefs = file.prefs;
    std::int32_t visit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++visit;
        prefs->SetInt("TotalPrice", visit);
        prefs->SetInt("TotalBuyDress", visit % 7);
        for (int item = 0; item < 4; ++item) prefs->SetInt("REWARDXmas" + std::to_string(item), visit % 2);
        state.ResumeTiming();
        prefs->Sync();
    }
    state.SetItemsProcessed(state.iterations());
    if (!fs::DebugLog::Lines().empty()) state.SkipWithError(fs::DebugLog::Lines().front().c_str());
}
BENCHMARK(BM_PreferencesSyncAtSceneChange)->Unit(benchmark::kMillisecond);

void BM_PreferencesCachedRead(benchmark::State& state) {
    GameFile file;
    if (!file.Ready(state)) return;
    auto& prefs = file.prefs;
    for (auto _ : state) benchmark::DoNotOptimize(prefs->GetFloat("BGMVolume", 1.0f));
}
BENCHMARK(BM_PreferencesCachedRead);

}  // namespace
