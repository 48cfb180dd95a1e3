/*
 * Opens the store page, and puts a sum in words between a guarded button and its action. A click
 * goes from Ask to Open, which remembers the button; the digit keys build typed_, and Update
 * counts the held confirm key until Send compares typed_ with the sum. A right answer closes the
 * panel and calls Passed on the remembered button, a wrong one leads to a new question or a timed
 * rest. Update drives both the hold and the rest.
 */
#include "support/more_games.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/checked.h"

namespace fs::game {
namespace {

constexpr std::string_view kPublisher = "Zintaro games";
constexpr std::string_view kDeveloperPage = "https://play.google.com/store/apps/developer?id=";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

/// Seconds as the log says them: "10 s", "2.5 s".
std::string FormatSeconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(s));
    return text;
}

}  // namespace

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned: a plain char above 127 may be negative, and the shift below
    // would then index outside kHex. A space, 0x20, gives the digits 2 and 0, so %20.
    for (unsigned char c : value) {
        if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string MoreGamesAddress() { return std::string(kDeveloperPage) + PercentEncode(kPublisher); }

void MoreGamesManager::MoreBtnClickFun() { EngineOf(*this).Services().OpenURL(MoreGamesAddress()); }

// ---- The parents' gate ------------------------------------------------------------------------

std::string ParentsGate::Words(int n) {
    static constexpr std::array<const char*, 20> kSmall = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static constexpr std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                                          "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n < 0 || n > 999) return std::to_string(n);
    if (n < 20) return kSmall[static_cast<std::size_t>(n)];
    if (n < 100) {
        std::string w = kTens[static_cast<std::size_t>(n / 10)];
        if (n % 10) w += std::string("-") + kSmall[static_cast<std::size_t>(n % 10)];
        return w;
    }
    std::string w = std::string(kSmall[static_cast<std::size_t>(n / 100)]) + " hundred";
    // 324 gives "three hundred", then one more call with 24 adds "twenty-four"; 300 leaves no
    // remainder and ends at "hundred".
    if (n % 100) w += " and " + Words(n % 100);
    return w;
}

bool ParentsGate::IsOpen() const { return Panel && Panel->ActiveSelf(); }

void ParentsGate::Open(GatedButton& guard) {
    // Stored even during a rest, so the question that follows the rest stands for the button
    // clicked last.
    guard_ = &guard;
    if (Resting()) {
        FS_NEED(Panel).SetActive(true);
        return;
    }
    NewQuestion();
    FS_NEED(Panel).SetActive(true);
}

void ParentsGate::NewQuestion() {
    // Some hundreds and tens plus a teen: easy in the head, and always three digits to type,
    // so that random taps hit it once in a thousand answers sent.
    Engine& engine = EngineOf(*this);
    // Draws of 3 and 2 with a b of 14 make 320 + 14, so expected_ is 334.
    const int a = 100 * engine.RandomRange(1, 9) + 10 * engine.RandomRange(1, 10);
    const int b = engine.RandomRange(11, 20);
    expected_ = a + b;
    typed_.clear();
    FS_NEED(Question).text = "For grown-ups: what is " + Words(a) + " plus " + Words(b) + "?";
    FS_NEED(Pad).SetActive(true);
    FS_NEED(Rest).SetActive(false);
    ShowAnswer();
    HoldUp();
}

void ParentsGate::ShowAnswer() {
    std::string shown = typed_;
    // The width comes from the sum itself: with 334 expected and 3 typed, the line reads 3__.
    const std::size_t digits = std::to_string(expected_).size();
    while (shown.size() < digits) shown += '_';
    FS_NEED(Answer).text = shown;
}

void ParentsGate::ShowHold() { FS_NEED(Hold).fillAmount = holdSeconds > 0 ? std::min(held_ / holdSeconds, 1.0f) : 0; }

void ParentsGate::Digit(int n) {
    if (!IsOpen() || Resting() || n < 0 || n > 9) return;
    if (typed_.size() >= std::to_string(expected_).size()) return;
    typed_ += static_cast<char>('0' + n);
    ShowAnswer();
}

void ParentsGate::Back() {
    if (!IsOpen() || Resting() || typed_.empty()) return;
    typed_.pop_back();
    ShowAnswer();
}

void ParentsGate::HoldDown() {
    if (!IsOpen() || Resting()) return;
    holding_ = true;
    held_ = 0;
    ShowHold();
}

void ParentsGate::HoldUp() {
    holding_ = false;
    held_ = 0;
    ShowHold();
}

void ParentsGate::Update() {
    // Real time: a rest is the parent's wait, whatever slows the game.
    const float dt = EngineOf(*this).UnscaledDeltaTime();
    if (Resting()) {
        // The panel's state is not looked at here: the rest runs on behind a closed panel.
        restLeft_ -= dt;
        if (Image* bar = RestBar.Get()) bar->fillAmount = restSeconds > 0 ? std::max(restLeft_, 0.0f) / restSeconds : 0;
        if (!Resting()) EndRest();
        return;
    }
    if (!holding_) return;
    // The panel can be switched off without Close; the hold is dropped so that a hidden gate sends
    // nothing.
    if (!IsOpen()) {
        HoldUp();
        return;
    }
    held_ += dt;
    ShowHold();
    if (held_ >= holdSeconds) Send();
}

void ParentsGate::Send() {
    // Ends the hold first: with holding_ still set, the next Update would send again at once.
    HoldUp();
    // Compared as text, so an empty or short entry counts as a wrong answer too.
    if (typed_ == std::to_string(expected_)) {
        wrong_ = 0;
        // Close clears guard_, hence the copy. It comes before Passed because onPassed may open
        // the gate again, which a later Close would undo.
        Ref<GatedButton> guard = guard_;
        Close();
        if (GatedButton* g = guard.Get()) g->Passed();
        return;
    }
    DebugLog::Log("Parents' gate: a wrong answer");
    // Open and Close leave wrong_ alone: one wrong answer before the gate is shut and one after it
    // is reopened still make two.
    if (++wrong_ >= 2) {
        StartRest();
        return;
    }
    NewQuestion();  // a wrong answer: another question, nothing passes
}

void ParentsGate::StartRest() {
    // Zero seconds still needs a positive value: Resting() must hold once for Update to reach
    // EndRest, which clears wrong_ and brings the pad back.
    restLeft_ = restSeconds > 0 ? restSeconds : 0.001f;
    typed_.clear();
    FS_NEED(Pad).SetActive(false);
    FS_NEED(Rest).SetActive(true);
    if (Image* bar = RestBar.Get()) bar->fillAmount = 1;
    FS_NEED(Question).text = "Two wrong answers: please wait a moment.";
    FS_NEED(Answer).text = "";
    DebugLog::Log("Parents' gate: two wrong answers, a rest of " + FormatSeconds(restSeconds));
}

void ParentsGate::EndRest() {
    restLeft_ = 0;
    wrong_ = 0;
    NewQuestion();
}

void ParentsGate::Close() {
    guard_ = {};
    typed_.clear();
    HoldUp();
    FS_NEED(Panel).SetActive(false);
}

void ParentsGate::CheckSceneData(std::vector<std::string>& problems) const {
    if (!Panel) problems.emplace_back("Panel is not set");
    if (!Question) problems.emplace_back("Question is not set");
    if (!Answer) problems.emplace_back("Answer is not set");
    if (!Pad) problems.emplace_back("Pad is not set");
    if (!Hold) problems.emplace_back("Hold is not set");
    if (!Rest) problems.emplace_back("Rest is not set");
    // Written as a negated range so that NaN, which fails every such comparison, is reported as
    // well.
    if (!(holdSeconds > 0 && holdSeconds <= 10)) problems.emplace_back("holdSeconds must lie in (0, 10]");
    if (!(restSeconds >= 0 && restSeconds <= 600)) problems.emplace_back("restSeconds must lie in [0, 600]");
}

void GatedButton::Ask() { FS_NEED(gate).Open(*this); }

void GatedButton::Passed() {
    // Flipped before onPassed runs, so its handlers see the new state.
    if (Toggle* t = toggle.Get()) t->SetIsOn(!t->IsOn());
    onPassed.Invoke();
}

void GatedButton::CheckSceneData(std::vector<std::string>& problems) const {
    if (!gate) problems.emplace_back("gate is not set");
}

}  // namespace fs::game
