#include "support/more_games.h"

#include <array>

#include "platform/scene/checked.h"
#include "platform/engine/engine.h"

namespace fs::game {
namespace {

constexpr std::string_view kPublisher = "Zintaro games";
constexpr std::string_view kDeveloperPage = "https://play.google.com/store/apps/developer?id=";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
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

void MoreGamesManager::MoreBtnClickFun() { Engine::Current().Services().OpenURL(MoreGamesAddress()); }

// ---- The parents' gate ------------------------------------------------------------------------

std::string ParentsGate::Words(int n) {
    static constexpr std::array<const char*, 20> kWords = {
        "zero", "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",
        "ten",  "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    return n >= 0 && n < static_cast<int>(kWords.size()) ? kWords[static_cast<std::size_t>(n)] : std::to_string(n);
}

bool ParentsGate::IsOpen() const { return Panel && Panel->ActiveSelf(); }

void ParentsGate::Open(GatedButton& guard) {
    guard_ = &guard;
    NewQuestion();
    Need(Panel, "Panel").SetActive(true);
}

void ParentsGate::NewQuestion() {
    // Two numbers from 3 to 9, so every answer has two digits or needs a carry in the head.
    Engine& engine = Engine::Current();
    const int a = engine.RandomRange(3, 10), b = engine.RandomRange(3, 10);
    expected_ = a + b;
    typed_.clear();
    Need(Question, "Question").text = "For grown-ups: what is " + Words(a) + " plus " + Words(b) + "?";
    ShowAnswer();
}

void ParentsGate::ShowAnswer() {
    std::string shown = typed_;
    const std::size_t digits = std::to_string(expected_).size();
    while (shown.size() < digits) shown += '_';
    Need(Answer, "Answer").text = shown;
}

void ParentsGate::Digit(int n) {
    if (!IsOpen() || n < 0 || n > 9) return;
    typed_ += static_cast<char>('0' + n);
    const std::string want = std::to_string(expected_);
    if (typed_.size() < want.size()) {
        ShowAnswer();
        return;
    }
    if (typed_ != want) {
        NewQuestion();  // a wrong answer: another question, nothing passes
        return;
    }
    Ref<GatedButton> guard = guard_;
    Close();
    if (GatedButton* g = guard.Get()) g->Passed();
}

void ParentsGate::Close() {
    guard_ = {};
    typed_.clear();
    Need(Panel, "Panel").SetActive(false);
}

void ParentsGate::CheckSceneData(std::vector<std::string>& problems) const {
    if (!Panel) problems.emplace_back("Panel is not set");
    if (!Question) problems.emplace_back("Question is not set");
    if (!Answer) problems.emplace_back("Answer is not set");
}

void GatedButton::Ask() { Need(gate, "gate").Open(*this); }

void GatedButton::Passed() {
    if (Toggle* t = toggle.Get()) t->SetIsOn(!t->IsOn());
    onPassed.Invoke();
}

void GatedButton::CheckSceneData(std::vector<std::string>& problems) const {
    if (!gate) problems.emplace_back("gate is not set");
}

}  // namespace fs::game
