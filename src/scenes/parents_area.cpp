/*
 * Gives parents a gated page for play time, ads seen, reset and progress files, and runs the timer
 * that ends play at a pause. The door raises a flag and loads the scene; the area takes that flag
 * as it starts and goes straight back out without it. Page and timer meet in the stored
 * preferences: the page writes the chosen minutes and zeroes the used seconds, while the timer
 * adds played seconds to the day's tally and, with a limit set, to the used seconds. The timer
 * keeps fresh play in memory between writes, so the page has it store before the totals are read.
 */
#include "scenes/parents_area.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "ads/mediation_handler.h"
#include "loading/loading_screen.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file_loader.h"
#include "platform/storage/held_writes.h"
#include "platform/storage/preferences.h"
#include "support/audio_manager.h"
#include "support/daily_tally.h"
#include "support/preference_keys.h"
#include "support/progress_file.h"
#include "support/settings_manager.h"

namespace fs::game {
namespace {

constexpr const char* kDownloadName = "fashion-street-progress.json";
constexpr Color kChosen{0.56f, 0.79f, 0.98f, 1};
constexpr Color kNotChosen{0.87f, 0.89f, 0.93f, 1};

// Whole minutes only, the rest is dropped: 59 s gives "0 min" and 3900 s gives "1 h 05 min". A
// caller that wants rounding up adds 59 first.
std::string Duration(std::int64_t seconds) {
    const std::int64_t minutes = seconds / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    const std::int64_t m = minutes % 60;
    return std::to_string(minutes / 60) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

std::string Plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// `count` picks the span, today or the week, and is applied to all three tallies, so one line
// never mixes two spans.
std::string AdsLine(const char* when, std::int64_t (DailyTally::*count)(std::int32_t) const, std::int32_t today) {
    return std::string(when) + ": " +
           Plural((DailyTally(PrefKeys::AdsSeenBannersByDay).*count)(today), "banner", "banners") + ", " +
           Plural((DailyTally(PrefKeys::AdsSeenInterstitialsByDay).*count)(today), "full-screen ad",
                  "full-screen ads") +
           ", " + Plural((DailyTally(PrefKeys::AdsSeenVideosByDay).*count)(today), "video", "videos");
}

void LoadDirectly(const Component& from, const std::string& scene) {
    EngineOf(from).Loader().LoadScene(scene, LoadMode::Single);
}

/// Writes `text` to `file` whole or not at all: a temporary file beside it, synced, renamed.
bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // A failure here is not looked at: without the directory the stream below does not open, and
    // that is reported.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Beside the target, so that the rename stays within one directory; the process id keeps two
    // running games from writing the same temporary file.
    const std::filesystem::path temp = file.parent_path() / (".progress-" + std::to_string(::getpid()) + ".tmp");
    {
        // The inner block closes the stream before the rename below moves the file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // Checked after the flush, since a full disk may show only once the buffered text is
        // really written.
        if (!out) {
            error = "the file could not be written";
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is taken first, because the removal below overwrites `ec`.
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

// ---- The door ---------------------------------------------------------------------------------

void ParentsDoor::Enter() {
    // Raised before the load, as the area asks for it in its Start and turns back without it.
    admitted_ = true;
    LoadDirectly(*this, kParentsScene);
}

// Reading the admission uses it up: a second call gives false until Enter runs again. The flag
// belongs to the engine, so without a current one the answer is no before the flag is touched.
bool ParentsDoor::TakeAdmission() {
    if (!Engine::HasCurrent()) return false;
    const bool admitted = admitted_.Value();
    admitted_ = false;
    return admitted;
}

// ---- The area ---------------------------------------------------------------------------------

void ParentsArea::Start() {
    if (!ParentsDoor::TakeAdmission()) {
        // Reached some other way than the gate: straight back to the child's side.
        closed_ = true;
        DebugLog::Log("Parents' area: only through the parents' gate");
        LoadDirectly(*this, exitScene);
        return;
    }
    DebugLog::Log("Parents' area opened");
    // The area opens the moment the gate lets a parent through, and the switches' click must
    // answer the first tap: the scene's own audio manager is a copy that gives way to the
    // long-lived one, and the settings manager would look for that one only 0.3 s later.
    if (SettingsManager* switches = SettingsManager::Instance.Get()) switches->GetAudioManager();
    if (ResetConfirm) ResetConfirm->SetActive(false);
    if (Info) Info->SetActive(false);
    if (StorageNotice) {
        // Only the unsaid mark shows the notice, and the said mark replaces it at once, so the
        // next visit finds nothing to say. In a scene without the notice the mark stays unsaid.
        const bool say = PrefKeys::StorageNotKept.Get() == PrefKeys::kStorageNotKeptUnsaid;
        StorageNotice->SetActive(say);
        if (say) {
            PrefKeys::StorageNotKept.Set(PrefKeys::kStorageNotKeptSaid);
            DebugLog::Log("Parents' area: told that the browser may clear the progress");
        }
    }
    Refresh();
}

void ParentsArea::Refresh() {
    if (closed_) return;
    const std::int32_t today = LocalDay();
    const std::int32_t minutes = PrefKeys::PlayTimerMinutesChecked();
    // Button i stands for entry i of the choices table. The index is checked before the table is
    // read, so a surplus button is merely shown as not chosen.
    for (std::size_t i = 0; i < TimerChoices.size(); ++i)
        if (Image* image = TimerChoices[i].Get())
            image->color = i < std::size(PrefKeys::kPlayTimerChoices) && PrefKeys::kPlayTimerChoices[i] == minutes
                               ? kChosen
                               : kNotChosen;
    if (Text* t = TimerText.Get()) {
        if (minutes == 0) {
            t->text = "Play timer: off";
        } else {
            // A negative stored value counts as nothing used, so the time left can't exceed the
            // limit.
            const std::int64_t used = std::max(0, PrefKeys::PlayTimerUsedSeconds.Get());
            const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{minutes} * 60 - used);
            // Adding 59 rounds up to the next minute: 61 s left reads "2 min", and the last second
            // still reads "1 min" instead of "0 min".
            t->text = "Play timer: " + std::to_string(minutes) + " min, " +
                      (left > 0 ? Duration(left + 59) + " left" : "time is up");
        }
    }
    // Must come before the tally is read, or the seconds played since the last write would be
    // missing from the totals below.
    if (PlayTimer* timer = PlayTimer::Instance.Get()) timer->Store();
    const DailyTally played(PrefKeys::PlayedSecondsByDay);
    if (Text* t = PlayedText.Get())
        t->text = "Played today: " + Duration(played.Today(today)) + "\nThis week: " + Duration(played.Week(today));
    if (Text* t = AdsText.Get())
        t->text = "Ads seen\n" + AdsLine("Today", &DailyTally::Today, today) + "\n" +
                  AdsLine("This week", &DailyTally::Week, today);
    if (Text* t = SpacingText.Get()) {
        const auto* screen = Tormeli::LoadingScreen::Impl::LoadingScreen::Instance();
        if (!screen) {
            t->text = "";
        } else {
            // Taken from the loading screen's own fields, so the sentence follows them when they
            // are changed.
            const auto grace = static_cast<std::int64_t>(screen->interstitialGraceSeconds);
            const auto spacing = static_cast<std::int64_t>(screen->interstitialSpacingSeconds);
            t->text = "Full-screen ads come only between activities: none in the first " + Duration(grace) +
                      " of play, then at most one every " + Duration(spacing) + ".";
        }
    }
}

void ParentsArea::Status(const std::string& text) {
    DebugLog::Log("Parents' area: " + text);
    if (Text* t = StatusText.Get()) t->text = text;
}

// A number outside the choices table is ignored without a word. The used seconds start again with
// any accepted choice, even the same one: 30 chosen after 20 played minutes gives the full 30.
void ParentsArea::SetTimer(int minutes) {
    if (std::find(std::begin(PrefKeys::kPlayTimerChoices), std::end(PrefKeys::kPlayTimerChoices), minutes) ==
        std::end(PrefKeys::kPlayTimerChoices))
        return;
    PrefKeys::PlayTimerMinutes.Set(minutes);
    PrefKeys::PlayTimerUsedSeconds.Set(0);
    Status(minutes == 0 ? "play timer off" : "play timer set to " + std::to_string(minutes) + " min");
    Refresh();
}

void ParentsArea::AskReset() {
    if (ResetConfirm) ResetConfirm->SetActive(true);
}

void ParentsArea::CancelReset() {
    if (ResetConfirm) ResetConfirm->SetActive(false);
}

// The order matters: the sound defaults are written after everything is deleted, or they would go
// too, and the sync comes last to take in both steps.
void ParentsArea::ConfirmReset() {
    if (ResetConfirm) ResetConfirm->SetActive(false);
    Preferences().DeleteAll();
    // The sound defaults of a first run, at once: the game plays on as a fresh one would.
    PrefKeys::SetVolume.Set(1);
    PrefKeys::BGMVolume.Set(1.0f);
    PrefKeys::SoundVolume.Set(1.0f);
    Preferences().Sync();
    Status("everything was reset: the game starts again as new");
    Refresh();
}

void ParentsArea::ExportProgress() {
    // The qualifier is needed: inside this class the bare name finds the member, not the free
    // function. The text goes out as a download if the platform takes it, else to the progress
    // file, and if there is none the status says so.
    const std::string text = game::ExportProgress(Preferences());
    if (EngineOf(*this).Services().OfferDownload(kDownloadName, text)) {
        Status(std::string("progress saved as the download ") + kDownloadName);
        return;
    }
    const auto file = ProgressFile();
    if (!file) {
        Status("progress not saved: this run keeps nothing on the disk");
        return;
    }
    std::string error;
    if (WriteWhole(*file, text, error))
        Status("progress saved to " + file->string());
    else
        Status("progress not saved to " + file->string() + ": " + error);
}

// Two ways in. Where the platform offers a file chooser, this only raises a flag and Update
// fetches the text later; otherwise the progress file is read here and now. Both end in Imported.
void ParentsArea::ImportProgress() {
    if (EngineOf(*this).Services().ChooseFile()) {
        waitingForFile_ = true;
        Status("choose the saved progress file");
        return;
    }
    const auto file = ProgressFile();
    if (!file) {
        Status("nothing read: this run keeps nothing on the disk");
        return;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(*file, ec);
    // `ec` from the size query is tested first, since the second query overwrites it; a missing
    // file ends here.
    if (ec || !std::filesystem::is_regular_file(*file, ec)) {
        Status("nothing read: no saved progress at " + file->string());
        return;
    }
    // Checked before reading, so an oversized file is never pulled into memory; a file of exactly
    // the limit still passes.
    if (size > kMostProgressBytes) {
        Status("nothing read: " + file->string() + " is too large to be saved progress");
        return;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Imported(text.str(), file->string());
}

void ParentsArea::Imported(const std::string& text, const std::string& from) {
    std::string reason;
    if (!game::ImportProgress(text, Preferences(), reason)) {
        Status("progress not read from " + from + ": " + reason + ". Nothing was changed.");
        return;
    }
    // The count is of all keys in the store after the import, not just those the file brought.
    Status("progress read from " + from + " (" + std::to_string(Preferences().Entries().size()) + " keys)");
    Refresh();
}

void ParentsArea::Update() {
    if (!waitingForFile_) return;
    // An empty answer leaves the flag up, so the question is put again at the next update. Chosen
    // but empty text still counts as an answer and goes to Imported.
    if (auto text = EngineOf(*this).Services().TakeChosenFile()) {
        waitingForFile_ = false;
        Imported(*text, "the chosen file");
    }
}

void ParentsArea::ShowInfo() {
    if (Info) Info->SetActive(true);
}

void ParentsArea::HideInfo() {
    if (Info) Info->SetActive(false);
}

// The admission was used up on entry, so coming back takes another pass through the door.
void ParentsArea::Leave() { LoadDirectly(*this, exitScene); }

// ---- The play timer ---------------------------------------------------------------------------

void PlayTimer::Awake() {
    // The first timer to wake claims Instance. A later one only marks itself surplus, which makes
    // its update, storing hook and teardown do nothing, so no second is counted twice.
    if (Instance && Instance.Get() != this) {
        surplus_ = true;  // the long-lived one of the first scene counts
        return;
    }
    Instance = this;
    if (Goodbye) Goodbye->SetActive(false);
    StepEveryFrame();  // only to say when the time runs out
    // A tab closed while its still picture sleeps runs no frame, let alone a teardown.
    EngineOf(*this).Local<HeldWrites>().Hold(this, [this] { CountAndStore(); });
}

bool PlayTimer::SayingGoodbye() const { return Goodbye && Goodbye->ActiveSelf(); }

// None means the timer is off, 0 means it has run out. Only stored seconds are subtracted: with 15
// minutes set and 850 s stored this gives 50, whatever is still in `unstored_`, so Update and
// StepDue take that off themselves.
std::optional<int> PlayTimer::SecondsLeft() const {
    const std::int32_t minutes = PrefKeys::PlayTimerMinutesChecked();
    if (minutes == 0) return std::nullopt;
    return std::max(0, minutes * 60 - std::max(0, PrefKeys::PlayTimerUsedSeconds.Get()));
}

void PlayTimer::Store() {
    // Only whole seconds are stored and the fraction is carried over: 10.4 stores 10 and keeps
    // 0.4, so frequent calls lose no time.
    const auto whole = static_cast<std::int64_t>(unstored_);
    if (whole <= 0) return;
    unstored_ -= static_cast<double>(whole);
    sinceStored_ = 0;
    DailyTally(PrefKeys::PlayedSecondsByDay).Add(LocalDay(), whole);
    if (PrefKeys::PlayTimerMinutesChecked() != 0) {
        const std::int64_t used = std::max(0, PrefKeys::PlayTimerUsedSeconds.Get()) + whole;
        // Added in 64 bits and capped, so that the sum fits the 32-bit preference.
        PrefKeys::PlayTimerUsedSeconds.Set(static_cast<std::int32_t>(std::min<std::int64_t>(used, 1 << 30)));
    }
}

void PlayTimer::Count(const std::string& scene) {
    // The real clock's step, not the frame's: a page that stops its frames on a still picture
    // leaves frames out, and the clock catches up with them.
    const Engine& engine = EngineOf(*this);
    const double now = engine.RealClock();
    // The first count has no earlier clock reading to subtract, so it takes the frame's own step.
    const double dt = counted_ ? now - countedTo_ : engine.UnscaledDeltaTime();
    counted_ = true;
    // Moved on even when the time is not counted. Otherwise five minutes in the parents' area
    // would be added as play in one lump on the first count after it.
    countedTo_ = now;
    if (SayingGoodbye() || scene == kParentsScene) return;  // nobody plays meanwhile
    unstored_ += dt;
    sinceStored_ += dt;
}

void PlayTimer::CountAndStore() {
    if (surplus_) return;
    Count(EngineOf(*this).ActiveScene().Name());
    Store();
}

void PlayTimer::Update() {
    if (surplus_) return;
    Engine& engine = EngineOf(*this);
    const std::string scene = engine.ActiveScene().Name();
    // The scene is remembered before the early return below, so leaving the parents' area counts
    // as a change of scene.
    const bool changed = scene != scene_;
    scene_ = scene;
    Count(scene);
    if (SayingGoodbye() || scene == kParentsScene) return;
    const std::optional<int> left = SecondsLeft();
    // Written early when the unstored play uses up the rest: with 5 s left and 5.2 unstored, 5 are
    // stored and the timer reads 0 at once, not up to `storeEvery` seconds later.
    if (sinceStored_ >= storeEvery || (left && *left - unstored_ <= 0)) Store();
    // Asked afresh, because `left` was read before the store above. The flag lets the time-up
    // message be logged once.
    if (!timeUp_ && left && *SecondsLeft() <= 0) {
        timeUp_ = true;
        DebugLog::Log("Play timer: time is up, the game winds down after this activity");
    }
    if (!left) timeUp_ = false;  // a parent turned it off
    if (!timeUp_) return;
    const bool resting = std::find(restingScenes.begin(), restingScenes.end(), scene) != restingScenes.end();
    // Not repeated while the goodbye stands, since the check further up has already returned by
    // then.
    if (changed || resting) SayGoodbye();
}

// Seconds until the timer runs out: 30 left with 4.5 unstored gives 25.5. Infinity means there is
// no such moment to wait for.
double PlayTimer::StepDue() const {
    const std::optional<int> left = SecondsLeft();
    if (surplus_ || timeUp_ || !left) return std::numeric_limits<double>::infinity();
    return std::max(0.0, *left - unstored_);
}

void PlayTimer::SayGoodbye() {
    // Without a goodbye to show, music and banners are left alone too, and play goes on.
    if (!Goodbye) return;
    Goodbye->SetActive(true);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PauseBGM();
    // Nothing stands over the goodbye, a banner neither.
    if (MediationHandler* ads = MediationHandler::Instance.Get()) ads->HoldBanners(true);
    DebugLog::Log("Play timer: goodbye until a parent lets play go on");
}

// Undoes SayGoodbye step by step. Both the used seconds and the flag must be cleared: with the
// seconds kept, the next update would find the time up again; with the flag kept, the goodbye
// would return at the next scene change.
void PlayTimer::LetPlayOn() {
    PrefKeys::PlayTimerUsedSeconds.Set(0);
    timeUp_ = false;
    if (Goodbye) Goodbye->SetActive(false);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlayBGM();
    if (MediationHandler* ads = MediationHandler::Instance.Get()) ads->HoldBanners(false);
    DebugLog::Log("Play timer: a parent lets play go on");
}

void PlayTimer::OnDestroy() {
    if (surplus_) return;
    // The held callback captures `this`, so it has to go before the object does. A surplus timer
    // never registered one and has returned above.
    EngineOf(*this).Local<HeldWrites>().Forget(this);
    if (Engine::HasCurrent()) Store();
}

}  // namespace fs::game
