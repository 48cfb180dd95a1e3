#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/message.h"
#include "platform/scene/scene_object.h"

namespace fs {

float Evaluate(Ease ease, float v) {
    if (!(v > 0)) v = 0;  // also NaN
    if (v > 1) v = 1;
    switch (ease) {
        case Ease::Linear: return v;
        case Ease::Spring: {
            const float rest = 1 - v;
            return (std::sin(v * std::numbers::pi_v<float> * (0.2f + 2.5f * v * v * v)) * std::pow(rest, 2.2f) + v) *
                   (1 + 1.2f * rest);
        }
    }
    return v;
}

namespace {

// Frame times are floats, so their sum misses a duration by rounding (fifty frames of 0.02 s
// add up to 0.99999998 s). A pass counts as done within this much of its end, far below a frame.
double Slack(double duration) { return 1e-5 * std::max(1.0, duration); }

std::uint64_t KeyOf(const SceneObject& o) { return (static_cast<std::uint64_t>(o.Slot()) << 32) | o.Generation(); }

// Exact at both ends: a + (b − a) · 1 need not round to b.
inline float Mix(float a, float b, float f) {
    if (f == 1) return b;
    if (f == 0) return a;
    return a + (b - a) * f;
}

// The same per component, with the ends tested once.
inline Vec3 Mix(Vec3 a, Vec3 b, float f) {
    if (f == 1) return b;
    if (f == 0) return a;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

constexpr long long kNever = std::numeric_limits<long long>::max();

struct Tween {
    // What every frame reads comes first.
    ListedRef<SceneObject> owner;
    Placement* place = nullptr;  // the owner's, read only while it lives
    TweenKind kind = TweenKind::Move;
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    bool live = true;
    double elapsed = 0;  // game time since the start, reduced to the current pass for loops
    double duration = 0;
    double slack = 0;  // Slack(duration)
    Vec3 from{}, to{};
    long long firstFrame = 0;  // the first frame it advances in; never once it is stopped
    TweenId id = 0;
    std::uint64_t ownerKey = 0;
    // Most tweens send nothing: their messages stay out of the list the frame walks.
    struct Messages {
        TweenMessage onComplete;
        TweenMessage onUpdate;
    };
    std::unique_ptr<Messages> messages;
};

// The tween most scenes run: a linear move that starts again at its start when it ends, with no
// messages. These are kept apart, in a list of their own, and stepped without asking what they
// are; what the step reads fills one cache line, and tells whether the object lives from the
// line of its placement, which the step writes anyway. The rest is kept beside (MoveInfo).
// A move waits in a list of its own until its first frame, so the step needs no state.
struct alignas(64) LoopMove {
    // Even, so never a living object's generation (those are odd) nor a free placement's (0).
    static constexpr std::uint32_t kStopped = 2;
    // The owner's, read only while it lives.
    Placement* place = nullptr;
    double elapsed = 0;
    double perSecond = 0;  // 1 / duration: the step multiplies
    // duration - Slack(duration): a pass ends from here on.
    double wrapAt = 0;
    Vec3 from{};
    Vec3 delta{};                  // to - from, as Mix takes it
    std::uint32_t generation = 0;  // the owner's; kStopped once stopped
    bool Live() const { return generation != kStopped; }
};

struct MoveInfo {
    TweenId id = 0;
    double duration = 0;  // > 0
    std::uint64_t ownerKey = 0;
    long long firstFrame = 0;  // the first frame it advances in
};

bool IsLoopMove(const TweenRequest& r) {
    return r.kind == TweenKind::Move && r.ease == Ease::Linear && r.loop == LoopMode::Loop && r.duration > 0 &&
           !r.onComplete && !r.onUpdate;
}

void Send(const TweenMessage& message, const MessageArg& arg) {
    if (SceneObject* target = message.target.Get()) SendMessage(*target, message.name, arg);
}

class TweenRunner final : public FrameSystem {
public:
    explicit TweenRunner(World& world) : engine_(EngineOf(world)) {}

    TweenId Start(const TweenRequest& r) {
        SceneObject* o = r.owner.Get();
        if (!o) return 0;
        if (IsLoopMove(r)) {
            LoopMove& t = incomingMoves_.emplace_back();
            MoveInfo& info = incomingInfo_.emplace_back();
            info.id = nextId_++;
            info.ownerKey = KeyOf(*o);
            t.place = &o->Placed();
            t.generation = o->Generation();
            t.from = o->Position();
            t.delta = {r.to.x - t.from.x, r.to.y - t.from.y, r.to.z - t.from.z};
            info.duration = r.duration;
            t.perSecond = 1.0 / info.duration;
            t.wrapAt = info.duration - Slack(info.duration);
            info.firstFrame = engine_.FrameCount() + 1;
            byOwner_[info.ownerKey].push_back(info.id);
            ++live_;
            return info.id;
        }
        // While the tweens advance, new ones wait aside: the loop holds a reference into the list.
        Tween& t = (advancing_ ? incoming_ : tweens_).emplace_back();
        t.id = nextId_++;
        t.ownerKey = KeyOf(*o);
        t.owner = o;
        t.place = &o->Placed();
        t.kind = r.kind;
        t.ease = r.ease;
        t.loop = r.loop;
        t.from = r.kind == TweenKind::Move ? o->Position() : r.kind == TweenKind::Scale ? o->LocalScale() : r.from;
        t.to = r.to;
        t.duration = r.duration > 0 ? r.duration : 0;  // also NaN
        t.slack = Slack(t.duration);
        t.firstFrame = engine_.FrameCount() + 1;
        if (r.onComplete || r.onUpdate)
            t.messages = std::make_unique<Tween::Messages>(Tween::Messages{r.onComplete, r.onUpdate});
        byOwner_[t.ownerKey].push_back(t.id);
        ++live_;
        return t.id;
    }

    void StopAll(const SceneObject& owner) { StopKey(KeyOf(owner)); }

    void Stop(TweenId id) {
        if (Tween* t = Find(id); t && t->live) Retire(*t);
        if (const auto [t, info] = FindMove(id); t && t->Live()) Retire(*t, *info);
    }

    int Count(const SceneObject* owner) const {
        if (!owner) return live_;
        const auto it = byOwner_.find(KeyOf(*owner));
        return it == byOwner_.end() ? 0 : static_cast<int>(it->second.size());
    }

    void Step(float gameDt, float /*realDt*/) override {
        if (gameDt > 0) {
            if (!incomingInfo_.empty()) AdmitDueMoves();
            advancing_ = true;
            Advance(gameDt);
            advancing_ = false;
            if (!incoming_.empty()) {
                tweens_.insert(tweens_.end(), std::make_move_iterator(incoming_.begin()),
                               std::make_move_iterator(incoming_.end()));
                incoming_.clear();
            }
        }
        if (dirty_) {
            std::erase_if(tweens_, [](const Tween& t) { return !t.live; });
            std::size_t kept = 0;
            for (std::size_t i = 0; i < moves_.size(); ++i)
                if (moves_[i].Live()) {
                    moves_[kept] = moves_[i];
                    moveInfo_[kept++] = moveInfo_[i];
                }
            moves_.resize(kept);
            moveInfo_.resize(kept);
            dirty_ = false;
        }
    }

    double NextDue() const override { return live_ > 0 || dirty_ ? 0 : std::numeric_limits<double>::infinity(); }

    void OnObjectDestroyed(const SceneObject& o) override { StopKey(KeyOf(o)); }

private:
    // Both lists in start order, as if they were one: when two tweens drive the same value the
    // newer wins, and a message sees the tweens started before its own already stepped.
    void Advance(float gameDt) {
        const long long frame = engine_.FrameCount();
        // Messages may start tweens (set aside, and left for the next frame) or stop them
        // (marked, removed after the loop); either way the lists do not move.
        const std::size_t n = tweens_.size(), m = moves_.size();
        std::size_t j = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const TweenId id = tweens_[i].id;
            std::size_t end = j;
            while (end < m && moveInfo_[end].id < id) ++end;
            if (end != j) AdvanceMoves(moves_.data() + j, moves_.data() + end, gameDt);
            j = end;
            Advance(tweens_[i], gameDt, frame);
        }
        AdvanceMoves(moves_.data() + j, moves_.data() + m, gameDt);
    }

    /// The object a tween moves this frame: none when it started in this frame or was stopped, and
    /// none, the tween retired, when its object has gone.
    template <class T>
    SceneObject* Due(T& t, long long frame) {
        if (t.firstFrame > frame) return nullptr;
        SceneObject* o = t.owner.Get();
        if (!o) Retire(t);
        return o;
    }

    // One loop for a row of plain looping moves: what Progress and the linear curve do for a
    // loop, without asking, and without touching the objects (their placements only).
    void AdvanceMoves(LoopMove* t, LoopMove* const end, float gameDt) {
        const double dt = gameDt;
        // The moves of a row mostly share a parent that is a plain root: its position, what a
        // world position less is the local one, is read once, and again after a move of the row
        // moves that parent itself. Nothing else runs meanwhile that could change it.
        Vec3 offset{};
        // None yet: an address no parent has, so that a root (no parent) is not taken for it.
        const void* const none = &offset;
        const void* shared = none;
        const Placement* sharedPlace = nullptr;
        for (; t != end; ++t) {
            Placement& at = *t->place;
            if (!at.HeldBy(t->generation)) {
                if (t->Live()) RetireGone(*t);
                continue;
            }
            t->elapsed += dt;
            if (!(t->elapsed < t->wrapAt)) WrapMove(*t);
            // The pass time is in [0, wrapAt), so f is in [0, 1) and needs neither clamp nor
            // the exact end Mix keeps: a + (b - a) * 0 is a.
            const auto f = static_cast<float>(t->elapsed * t->perSecond);
            const Vec3 world{t->from.x + t->delta.x * f, t->from.y + t->delta.y * f, t->from.z + t->delta.z * f};
            if (at.Parent() == shared) {
                at.SetLocalPosition({world.x - offset.x, world.y - offset.y, world.z - offset.z});
            } else if (const Placement* parent = at.PlainRootParent()) {
                shared = at.Parent();
                sharedPlace = parent;
                offset = parent->LocalPosition();
                at.SetLocalPosition({world.x - offset.x, world.y - offset.y, world.z - offset.z});
            } else {
                at.SetPosition(world);
            }
            if (&at == sharedPlace) shared = none, sharedPlace = nullptr;
        }
    }

    MoveInfo& InfoOf(const LoopMove& t) { return moveInfo_[static_cast<std::size_t>(&t - moves_.data())]; }

    [[gnu::noinline]] void RetireGone(LoopMove& t) { Retire(t, InfoOf(t)); }

    [[gnu::noinline]] void WrapMove(LoopMove& t) {
        const double period = InfoOf(t).duration;
        Wrap(t.elapsed, period, Slack(period));
        if (!std::isfinite(t.elapsed)) t.elapsed = 0;  // a frame of infinite time
    }

    // Moves whose first frame has come join the stepped list, in start order (first frames
    // grow with the ids, so they are the front of the waiting list); stopped ones are dropped.
    void AdmitDueMoves() {
        const long long frame = engine_.FrameCount();
        std::size_t due = 0;
        while (due < incomingInfo_.size() && incomingInfo_[due].firstFrame <= frame) ++due;
        if (due == 0) return;
        for (std::size_t i = 0; i < due; ++i)
            if (incomingMoves_[i].Live()) {
                moves_.push_back(incomingMoves_[i]);
                moveInfo_.push_back(incomingInfo_[i]);
            }
        incomingMoves_.erase(incomingMoves_.begin(), incomingMoves_.begin() + static_cast<std::ptrdiff_t>(due));
        incomingInfo_.erase(incomingInfo_.begin(), incomingInfo_.begin() + static_cast<std::ptrdiff_t>(due));
    }

    void Advance(Tween& t, float gameDt, long long frame) {
        SceneObject* o = Due(t, frame);
        if (!o) return;
        t.elapsed += gameDt;
        bool ended = false;
        float f = Progress(t, ended);
        if (t.ease != Ease::Linear)
            f = Evaluate(t.ease, f);
        else
            f = f > 0 ? (f > 1 ? 1 : f) : 0;  // Evaluate's linear curve, inline
        switch (t.kind) {
            case TweenKind::Move: t.place->SetPosition(Mix(t.from, t.to, f)); break;
            case TweenKind::Scale: o->SetLocalScale(Mix(t.from, t.to, f)); break;
            case TweenKind::Value: break;
        }
        // Retired before the messages, so that a handler's StopAll or new tween on this
        // object meets a finished tween.
        if (ended) Retire(t);
        if (t.messages) SendMessages(t, f, ended);
    }

    static void SendMessages(const Tween& t, float f, bool ended) {
        const Tween::Messages& m = *t.messages;
        if (m.onUpdate) {
            MessageArg updateArg;
            if (t.kind == TweenKind::Value) updateArg.emplace<float>(Mix(t.from.x, t.to.x, f));
            Send(m.onUpdate, updateArg);
        }
        if (ended && m.onComplete) {
            MessageArg arg;
            if (m.onComplete.intArg) arg.emplace<int>(*m.onComplete.intArg);
            Send(m.onComplete, arg);
        }
    }

    // The normalised time of the current pass; wraps loops and ping-pongs.
    static float Progress(Tween& t, bool& ended) {
        const double d = t.duration;
        if (d <= 0) {
            ended = t.loop == LoopMode::None;
            return 1;
        }
        const double slack = t.slack;
        switch (t.loop) {
            case LoopMode::None:
                if (t.elapsed >= d - slack) {
                    ended = true;
                    return 1;
                }
                return static_cast<float>(t.elapsed / d);
            case LoopMode::Loop: Wrap(t.elapsed, d, slack); return static_cast<float>(t.elapsed / d);
            case LoopMode::PingPong: {
                Wrap(t.elapsed, 2 * d, slack);
                const double p = t.elapsed;
                if (std::abs(p - d) <= slack) return 1;
                return static_cast<float>(p < d ? p / d : (2 * d - p) / d);
            }
        }
        return 1;
    }

    // Keeps the pass time within one period; a pass that has just ended starts again at 0.
    static void Wrap(double& elapsed, double period, double slack) {
        if (elapsed < period - slack) return;
        elapsed = std::fmod(elapsed, period);
        if (period - elapsed <= slack) elapsed = 0;
    }

    Tween* Find(TweenId id) {
        Tween* t = Find(tweens_, id);
        return t ? t : Find(incoming_, id);
    }

    struct FoundMove {
        LoopMove* move = nullptr;
        MoveInfo* info = nullptr;
    };
    FoundMove FindMove(TweenId id) {
        if (MoveInfo* info = Find(moveInfo_, id))
            return {&moves_[static_cast<std::size_t>(info - moveInfo_.data())], info};
        if (MoveInfo* info = Find(incomingInfo_, id))
            return {&incomingMoves_[static_cast<std::size_t>(info - incomingInfo_.data())], info};
        return {};
    }

    template <class T>
    static T* Find(std::vector<T>& list, TweenId id) {
        // Ids grow with every start and removal keeps the order, so each list is sorted.
        const auto it =
            std::lower_bound(list.begin(), list.end(), id, [](const T& t, TweenId wanted) { return t.id < wanted; });
        return it != list.end() && it->id == id ? &*it : nullptr;
    }

    void Retire(Tween& t) {
        t.live = false;
        t.firstFrame = kNever;
        Retired(t.ownerKey, t.id);
    }

    void Retire(LoopMove& t, const MoveInfo& info) {
        t.generation = LoopMove::kStopped;
        Retired(info.ownerKey, info.id);
    }

    void Retired(std::uint64_t ownerKey, TweenId id) {
        --live_;
        dirty_ = true;
        if (auto it = byOwner_.find(ownerKey); it != byOwner_.end()) {
            std::erase(it->second, id);
            if (it->second.empty()) byOwner_.erase(it);
        }
    }

    void StopKey(std::uint64_t key) {
        const auto it = byOwner_.find(key);
        if (it == byOwner_.end()) return;
        const std::vector<TweenId> ids = std::move(it->second);
        byOwner_.erase(it);
        for (TweenId id : ids) {
            if (Tween* t = Find(id); t && t->live) {
                t->live = false;
                t->firstFrame = kNever;
                --live_;
                dirty_ = true;
            } else if (LoopMove* move = FindMove(id).move; move && move->Live()) {
                move->generation = LoopMove::kStopped;
                --live_;
                dirty_ = true;
            }
        }
    }

    Engine& engine_;
    std::vector<Tween> tweens_;    // in start order (and so in id order)
    std::vector<Tween> incoming_;  // started while the tweens advance
    std::vector<LoopMove> moves_;  // the same for the plain looping moves
    std::vector<LoopMove> incomingMoves_;
    std::vector<MoveInfo> moveInfo_;  // beside moves_, one for one
    std::vector<MoveInfo> incomingInfo_;
    bool advancing_ = false;
    std::unordered_map<std::uint64_t, std::vector<TweenId>> byOwner_;  // live tweens by owner
    TweenId nextId_ = 1;
    int live_ = 0;
    bool dirty_ = false;
};

TweenRunner& Runner(World& world) { return world.System<TweenRunner>(); }

}  // namespace

TweenId Tweens::Start(const TweenRequest& request) {
    // An owner that is gone starts nothing, in whichever world.
    const SceneObject* owner = request.owner.Get();
    return owner ? Runner(EngineOf(*owner)).Start(request) : 0;
}
void Tweens::StopAll(const SceneObject& owner) { Runner(EngineOf(owner)).StopAll(owner); }
void Tweens::Stop(World& world, TweenId id) { Runner(world).Stop(id); }
int Tweens::Count(World& world, const SceneObject* owner) { return Runner(world).Count(owner); }

}  // namespace fs
