/*
 * Turns scene JSON into typed field values and typed values back into JSON, reporting problems by
 * place in the document. ParseJsonFile drives a SAX builder that keeps a stack of open containers;
 * that stack yields both the pointer for an error and the moment an element is complete and can go
 * to a sink. The Read functions then walk the finished JSON: they record an error in the
 * LoadContext and mostly carry on, so one load can report several problems. References to scene
 * objects are not resolved while reading but queued with DeferRef, which ties them to the address
 * of the field being filled. Sprites and named clips are looked up in the current RunContext
 * before new ones are kept there.
 */
#include "platform/data/field_io.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "platform/scene/run_context.h"

namespace fs {

// Integers and fractions get different words, so that reading 2.5 into an int reports "expected an
// integer, found a number".
std::string JsonKindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "a value";
    }
}

namespace {

// Builds the document as nlohmann's own DOM parser does, and also keeps the JSON pointer of
// where it is, so that what the parser refuses and what it would take silently (a key given
// twice, where the last would win) is reported at its place.
class SceneJsonBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The builder keeps a view of the text and references to the file name and the error list, so
    // all three must outlive it. A null sink means that the whole document is kept.
    SceneJsonBuilder(std::string_view text, const std::string& file, int maxDepth, std::vector<std::string>& errors,
                     JsonObjectSink* sink)
        : text_(text), file_(file), maxDepth_(maxDepth), errors_(errors), sink_(sink) {}

    Json& Document() { return root_; }

    // sax_parse calls these as it meets each token, and a false result stops the parse. A scalar
    // is complete at once, so it goes straight to Value; containers go through Open and Close.
    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(number_integer_t v) { return Value(v); }
    bool number_unsigned(number_unsigned_t v) { return Value(v); }
    bool number_float(number_float_t v, const string_t&) { return Value(v); }
    bool string(string_t& v) { return Value(std::move(v)); }
    bool binary(binary_t& v) { return Value(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // The member is created as null before its value is read, and slot remembers where that value
    // goes. The object is a std::map underneath, so the slot's address holds while other keys are
    // added. A repeated key finds the existing member: the error is recorded, the parse goes on to
    // find further problems, and the new value overwrites the old one.
    bool key(string_t& k) {
        Frame& f = stack_.back();
        f.key = std::move(k);
        auto [it, added] = f.value->get_ref<Json::object_t&>().try_emplace(f.key);
        if (!added) Error(Pointer() + "/" + Escape(f.key), "key '" + f.key + "' is given twice");
        f.slot = &it->second;
        return true;
    }

    // Called by the parser when it gives up by itself. Refusals made in Open do not pass through
    // here; they add their own error before returning false.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        if (e.id == 406) {
            // A number too large for any type: no place in the text but a place in the document.
            if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
            // The number has not been placed yet, so the path to the innermost container needs the
            // pending step as well. A bare number as the whole document has no container and no
            // step.
            Error(Pointer() + (stack_.empty() ? "" : PendingStep()), what);
            return false;
        }
        std::size_t line = 1, col = 1;
        const std::size_t upto = std::min<std::size_t>(position > 0 ? position - 1 : 0, text_.size());
        for (std::size_t i = 0; i < upto; ++i) {
            if (text_[i] == '\n')
                ++line, col = 1;
            else
                ++col;
        }
        // Drops what the library puts before these words, including its own position, which would
        // repeat the one worked out above.
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        errors_.push_back(file_ + ": line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + what);
        return false;
    }

private:
    // One open container. The value pointers stay good because an array grows only while it is the
    // innermost container, when no frame points at one of its elements.
    struct Frame {
        Json* value;
        std::string key;                // the last key read, in an object
        Json* slot = nullptr;           // where the value of that key goes
        // Goes up for each element placed and never down, so it still gives the right index when
        // the array itself has been emptied by HandOn.
        std::size_t count = 0;          // elements begun, in an array (a handed-on element is not kept)
        bool handOn = false;            // a list whose elements go to sink_
        bool node = false;              // an object that is an element of such a list
        bool childrenHandedOn = false;  // a node whose "children" list was handed on
    };

    // JSON pointers use "/" between steps and "~" as the escape sign, so a key "a/b~c" becomes
    // "a~1b~0c".
    static std::string Escape(std::string_view part) {
        std::string out;
        for (char c : part) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
        return out;
    }

    // The step from the innermost container to the value being read.
    std::string PendingStep() const {
        // Needs a non-empty stack. In an array the value is not counted yet, so count is already
        // its index; Pointer, which looks at elements already placed, has to use count - 1.
        const Frame& f = stack_.back();
        if (f.value->is_object()) return "/" + Escape(f.key);
        return "/" + std::to_string(f.count);
    }

    // The path to the innermost open container; the last frame adds no step because nothing inside
    // it is open. Inside the first element of "objects" the frames are root, list and element,
    // which gives "/objects/0".
    std::string Pointer() const {
        std::string p;
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
            const Frame& f = stack_[i];
            p += f.value->is_object() ? "/" + Escape(f.key) : "/" + std::to_string(f.count - 1);
        }
        return p;
    }

    // An empty pointer means the whole document and is shown as "/" to keep the place visible in
    // the message.
    void Error(const std::string& pointer, const std::string& reason) {
        errors_.push_back(file_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + reason);
    }

    // Where the next value goes: the document, the array's end or the slot of the last key.
    Json* Place(Json value) {
        // Only the root value arrives with an empty stack. The returned address is what Open
        // stores in the new frame, so the value has to be in its final position first.
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            auto& a = f.value->get_ref<Json::array_t&>();
            a.push_back(std::move(value));
            ++f.count;
            return &a.back();
        }
        *f.slot = std::move(value);
        return f.slot;
    }

    // A scalar in a list that is handed on goes to the sink too, so the sink can be given elements
    // that are not objects.
    bool Value(Json value) {
        Place(std::move(value));
        if (!stack_.empty()) HandOn(stack_.back(), false);
        return true;
    }

    // An element of a list handed on, once read whole, goes on and leaves the document.
    void HandOn(Frame& list, bool childrenHandedOn) {
        if (!list.handOn) return;
        auto& a = list.value->get_ref<Json::array_t&>();
        // The array holds just this one element, because earlier ones were removed: the third
        // element sits at position 0 but is reported with index 2. The reference given to the sink
        // is dead after pop_back, so a sink must copy what it wants to keep.
        sink_->Element(list.count - 1, a.back(), childrenHandedOn);
        a.pop_back();
    }

    // Places an empty container in its parent, then decides whether its elements are to be handed
    // on. The checks read the parent's frame, so they come before the new frame is pushed.
    bool Open(Json::value_t kind) {
        // Checked before placing, so maxDepth_ containers may be open but no more. With a limit of
        // 2, "[[" is accepted and a third "[" is refused at "/0/0".
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            Error(Pointer() + (stack_.empty() ? "" : PendingStep()),
                  "nesting deeper than " + std::to_string(maxDepth_) + " levels");
            return false;
        }
        Json* placed = Place(Json(kind));
        bool handOn = false, node = false;
        if (sink_ && !stack_.empty()) {
            Frame& holder = stack_.back();
            if (kind == Json::value_t::array && holder.value->is_object()) {
                // Stack size 1 means the holder is the root, so an "objects" key deeper down is
                // ordinary data. The "children" rule applies at any depth, since elements of a
                // children list are marked as nodes in their turn.
                handOn = (stack_.size() == 1 && holder.key == "objects") ||
                         (sink_->children && holder.node && holder.key == "children");
                if (handOn && holder.node) {
                    holder.childrenHandedOn = true;
                    // The holder is the top frame and the list it belongs to is the one below;
                    // that list's count - 1 is the holder's own index. The sink hears this before
                    // the first child arrives.
                    sink_->ChildrenBegin(stack_[stack_.size() - 2].count - 1);
                }
            }
            node = kind == Json::value_t::object && holder.handOn;
        }
        // The push may move the frames, so holder must not be used after it.
        stack_.push_back({placed});
        stack_.back().handOn = handOn;
        stack_.back().node = node;
        return true;
    }

    bool Close() {
        // Read before the pop destroys the frame. The closed container is now complete, so this is
        // the moment its parent list can hand it on.
        const bool childrenHandedOn = stack_.back().childrenHandedOn;
        stack_.pop_back();
        if (!stack_.empty()) HandOn(stack_.back(), childrenHandedOn);
        return true;
    }

    std::string_view text_;
    const std::string& file_;
    int maxDepth_;
    std::vector<std::string>& errors_;
    JsonObjectSink* sink_;
    // Frames point into this value, so the builder must stay where it is while parsing.
    Json root_;
    std::vector<Frame> stack_;
};

}  // namespace

// Elements reach the sink during the parse, so it may already have received some when a later
// error turns up. A caller must look at errors before using what the sink built.
Json ParseJsonFile(std::string_view text, const std::string& file, int maxDepth, std::vector<std::string>& errors,
                   JsonObjectSink* sink) {
    SceneJsonBuilder builder(text, file, maxDepth, errors, sink);
    // The caller's list may already hold lines, so only growth shows that this parse explained its
    // failure. If it did not, the general line below makes sure a failed parse leaves at least one
    // error.
    const std::size_t before = errors.size();
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed && errors.size() == before) errors.push_back(file + ": /: not a JSON document");
    return std::move(builder.Document());
}

// Accepts -2147483648 to 2147483647 and leaves out unchanged on any error. The parser stores
// non-negative integers as unsigned, so each storage kind is compared in its own 64-bit type
// before narrowing. A value written 3.0 is a float in JSON and is refused.
void FieldIO<int>::Read(const Json& j, int& out, LoadContext& ctx) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::numeric_limits<int>::max()
                                   : (j.get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                      j.get<std::int64_t>() < std::numeric_limits<int>::min()))
            return ctx.Error("integer out of range");
        out = static_cast<int>(j.get<std::int64_t>());
        return;
    }
    ctx.Error("expected an integer, found " + JsonKindName(j));
}

void FieldIO<float>::Read(const Json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) return ctx.Error("expected a number, found " + JsonKindName(j));
    const double d = j.get<double>();
    // The range is tested as a double, because converting a value too large for float is
    // undefined.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return ctx.Error("number out of range");
    out = static_cast<float>(d);
}

namespace {
// Returns false only when the array's shape is wrong. A bad element records its error and leaves
// its place in out untouched, so callers fill out beforehand with the values to fall back on.
bool readFloats(const Json& j, float* out, std::size_t min, std::size_t max, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        ctx.Error(std::string("expected ") + what + ", found " + JsonKindName(j) +
                  (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        PointerScope at(ctx, i);
        FieldIO<float>::Read(j[i], out[i], ctx);
    }
    return true;
}
}  // namespace

void FieldIO<Vec2>::Read(const Json& j, Vec2& out, LoadContext& ctx) {
    float v[2] = {out.x, out.y};
    if (readFloats(j, v, 2, 2, ctx, "[x, y]")) out = {v[0], v[1]};
}

void FieldIO<Vec3>::Read(const Json& j, Vec3& out, LoadContext& ctx) {
    // Seeded with the current value, so a two-element array sets x and y and keeps z.
    float v[3] = {out.x, out.y, out.z};
    if (readFloats(j, v, 2, 3, ctx, "[x, y, z]")) out = {v[0], v[1], v[2]};
}

void FieldIO<Color>::Read(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const auto s = j.get<std::string>();
        // Checking every digit first means std::stoi below cannot throw. "#ff8000" gives 255, 128
        // and 0, hence red 1.0, green about 0.502, blue 0 and alpha 1.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) return ctx.Error("expected a colour \"#rrggbb\" or [r, g, b, a], found \"" + s + "\"");
        auto byte = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    // Alpha starts at 1 rather than at the current alpha, so a three-element colour is opaque, as
    // the short hex form is.
    float v[4] = {out.r, out.g, out.b, 1};
    if (readFloats(j, v, 3, 4, ctx, "a colour [r, g, b, a]")) out = {v[0], v[1], v[2], v[3]};
}

// Brings the string and object forms to one "kind:source" key, fills a Sprite from it, and shares
// an already kept sprite if the key is known. Every early return on an error leaves out as it was.
void FieldIO<SpriteRef>::Read(const Json& j, SpriteRef& out, LoadContext& ctx) {
    if (j.is_null()) return out.reset();
    Sprite s;
    std::string key;
    const Json* size = nullptr;
    if (j.is_string()) {
        key = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "size") {
                size = &it.value();
            } else if (it.key() == "emoji" || it.key() == "shape" || it.key() == "png") {
                if (!it.value().is_string()) {
                    PointerScope at(ctx, it.key());
                    return ctx.Error("expected a string, found " + JsonKindName(it.value()));
                }
                // {"shape": "star"} becomes "shape:star", so both forms go through the same
                // parsing below.
                key = it.key() + ":" + it.value().get<std::string>();
            } else {
                PointerScope at(ctx, it.key());
                return ctx.Error("unknown sprite key '" + it.key() + "' (expected emoji, shape, png or size)");
            }
        }
    } else {
        return ctx.Error("expected a sprite (\"emoji:…\", \"shape:…\", \"png:…\" or an object), found " +
                         JsonKindName(j));
    }
    // Splits at the first colon, so later colons belong to the source. Without a colon the kind is
    // empty and the key is refused further down.
    const auto colon = key.find(':');
    const std::string kind = colon == std::string::npos ? "" : key.substr(0, colon);
    s.source = colon == std::string::npos ? key : key.substr(colon + 1);
    // Write returns this name. It is taken before the size suffix is added to key, so the suffix
    // serves the lookup only.
    s.name = key;
    if (kind == "emoji") {
        s.kind = Sprite::Kind::Emoji;
        s.width = s.height = 100;
    } else if (kind == "shape") {
        s.kind = Sprite::Kind::Shape;
        static const char* shapes[] = {"rect", "circle", "star", "roundrect", "heart", "triangle", "ring"};
        if (std::find(std::begin(shapes), std::end(shapes), s.source) == std::end(shapes))
            return ctx.Error("unknown shape '" + s.source + "'");
    } else if (kind == "png") {
        s.kind = Sprite::Kind::Png;
        auto path = Assets::Resolve(s.source);
        if (!path) return ctx.Error("asset path '" + s.source + "' is outside assets/");
        auto wh = PictureSize(*path);
        if (!wh) return ctx.Error("'" + s.source + "' is not a readable PNG file under assets/");
        s.width = static_cast<float>(wh->first);
        s.height = static_cast<float>(wh->second);
    } else {
        return ctx.Error("sprite '" + key + "' must start with emoji:, shape: or png:");
    }
    if (size) {
        PointerScope at(ctx, "size");
        // Starts from the size set by the kind, so an element that cannot be read keeps that
        // value.
        Vec2 v{s.width, s.height};
        FieldIO<Vec2>::Read(*size, v, ctx);
        if (v.x <= 0 || v.y <= 0) return ctx.Error("sprite size must be positive");
        s.width = v.x;
        s.height = v.y;
        key += "@" + std::to_string(v.x) + "x" + std::to_string(v.y);
    }
    auto& run = RunContext::Current();
    out = run.FindSprite(key);
    if (!out) out = run.KeepSprite(key, std::make_shared<const Sprite>(std::move(s)));
}

namespace {

// Fills a clip from an inline object or from a clip file. Errors do not stop it, and keys that are
// absent leave the clip's defaults in place.
void readClipObject(const Json& j, AudioClip& c, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        PointerScope at(ctx, it.key());
        const auto& k = it.key();
        if (k == "name")
            FieldIO<std::string>::Read(it.value(), c.name, ctx);
        else if (k == "length")
            FieldIO<float>::Read(it.value(), c.length, ctx);
        else if (k == "wave") {
            FieldIO<std::string>::Read(it.value(), c.wave, ctx);
            if (c.wave != "sine" && c.wave != "square" && c.wave != "triangle" && c.wave != "noise")
                ctx.Error("unknown wave '" + c.wave + "' (sine, square, triangle or noise)");
        } else if (k == "notes")
            FieldIO<std::vector<float>>::Read(it.value(), c.notes, ctx);
        else if (k == "frequency")
            FieldIO<float>::Read(it.value(), c.frequency, ctx);
        else if (k == "slide")
            FieldIO<float>::Read(it.value(), c.slide, ctx);
        else if (k == "volume")
            FieldIO<float>::Read(it.value(), c.volume, ctx);
        else if (k == "file") {
            FieldIO<std::string>::Read(it.value(), c.file, ctx);
            if (c.file.empty() || !Assets::Resolve(c.file)) ctx.Error("asset path '" + c.file + "' is outside assets/");
        } else if (k == "rate" || k == "loopStart" || k == "loopLength") {
            // Starts at 0, so a value that is not a valid integer is stored as 0 after its error.
            int v = 0;
            FieldIO<int>::Read(it.value(), v, ctx);
            if (k == "rate")
                c.fileRate = v;
            else
                (k == "loopStart" ? c.loopStart : c.loopLength) = v;
        } else
            ctx.Error("unknown clip field '" + k + "'");
    }
    // Limits are checked after the loop because some depend on several fields, whose order in the
    // JSON must not matter.
    if (c.length < 0 || c.length > 600) ctx.Error("clip length must be between 0 and 600 seconds");
    if (c.FromFile()) {
        if (c.fileRate < 8000 || c.fileRate > 192000) ctx.Error("clip rate must be between 8000 and 192000 Hz");
        // Loop positions count samples, so the limit grows with the rate: at 8000 Hz a loop may
        // last 4800000 samples.
        if (c.loopStart < 0 || c.loopLength < 0 || c.loopLength > static_cast<long>(c.fileRate) * 600)
            ctx.Error("a clip's loop must start at a sample of the file and last at most 600 seconds");
    }
}

}  // namespace

// An object defines a clip for this field alone and is not registered. A string names a clip that
// is looked up in the run first, and its file is read only if it is not found there.
void FieldIO<ClipRef>::Read(const Json& j, ClipRef& out, LoadContext& ctx) {
    if (j.is_null()) return out.reset();
    if (j.is_object()) {
        AudioClip c;
        readClipObject(j, c, ctx);
        out = std::make_shared<const AudioClip>(std::move(c));
        return;
    }
    if (!j.is_string()) return ctx.Error("expected the name of a clip under assets/sounds/, found " + JsonKindName(j));
    const auto name = j.get<std::string>();
    auto& run = RunContext::Current();
    if (ClipRef known = run.FindClip(name)) return void(out = std::move(known));
    auto path = Assets::Resolve("sounds/" + name + ".json");
    if (!path) return ctx.Error("asset path 'sounds/" + name + ".json' is outside assets/");
    std::ifstream in(*path);
    if (!in) return ctx.Error("no clip '" + name + "' (assets/sounds/" + name + ".json)");
    // The last argument turns exceptions off; a syntax error then gives a discarded value, which
    // the next line reports.
    Json def = Json::parse(in, nullptr, false);
    if (def.is_discarded() || !def.is_object()) return ctx.Error("clip file for '" + name + "' is not a JSON object");
    AudioClip c;
    c.name = name;
    readClipObject(def, c, ctx);
    // The file may hold a "name" of its own. Setting the name again keeps it equal to the one the
    // clip is looked up by, which is also what Write returns.
    c.name = name;
    out = run.KeepClip(name, std::make_shared<const AudioClip>(std::move(c)));
}

void FieldIO<MessageArg>::Read(const Json& j, MessageArg& out, LoadContext& ctx) {
    if (j.is_null()) return void(out = std::monostate{});
    if (j.is_boolean()) return void(out = j.get<bool>());
    // The JSON spelling picks the type: 3 becomes an int and 3.0 a float. An object such as
    // {"float": 3} names the type outright and gives a float.
    if (j.is_number_integer() || j.is_number_unsigned()) {
        int v = 0;
        FieldIO<int>::Read(j, v, ctx);
        return void(out = v);
    }
    if (j.is_number_float()) {
        float v = 0;
        FieldIO<float>::Read(j, v, ctx);
        return void(out = v);
    }
    if (j.is_string()) return void(out = j.get<std::string>());
    if (j.is_object() && j.size() == 1) {
        // Through the object's own iterator: an items() proxy would die with this statement.
        const auto it = j.begin();
        const std::string& key = it.key();
        const Json& value = it.value();
        PointerScope at(ctx, key);
        if (key == "int") {
            int v = 0;
            FieldIO<int>::Read(value, v, ctx);
            return void(out = v);
        }
        if (key == "float") {
            float v = 0;
            FieldIO<float>::Read(value, v, ctx);
            return void(out = v);
        }
        if (key == "string") {
            std::string v;
            FieldIO<std::string>::Read(value, v, ctx);
            return void(out = v);
        }
        if (key == "bool") {
            bool v = false;
            FieldIO<bool>::Read(value, v, ctx);
            return void(out = v);
        }
        if (key == "object") {
            // The variant must hold the reference before it is read, because the deferred step
            // writes to the address inside it. The argument must therefore not be moved or given
            // another type until references are resolved.
            out = Ref<SceneObject>();
            FieldIO<Ref<SceneObject>>::Read(value, std::get<Ref<SceneObject>>(out), ctx);
            return;
        }
    }
    ctx.Error(
        "expected an argument (a number, string, boolean, or {\"int\"|\"float\"|\"string\"|\"bool\"|\"object\": …}), "
        "found " +
        JsonKindName(j));
}

void FieldIO<EventList>::Read(const Json& j, EventList& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list of bindings, found " + JsonKindName(j));
    // All bindings are created up front. Targets and object arguments are filled in later through
    // their addresses, so this vector must not grow or be replaced before then.
    out.bindings.assign(j.size(), EventBinding{});
    for (std::size_t i = 0; i < j.size(); ++i) {
        PointerScope at(ctx, i);
        const Json& b = j[i];
        EventBinding& binding = out.bindings[i];
        if (!b.is_object()) {
            ctx.Error("expected a binding {\"target\", \"operation\", \"arg\"}, found " + JsonKindName(b));
            continue;
        }
        for (auto it = b.begin(); it != b.end(); ++it) {
            PointerScope key(ctx, it.key());
            if (it.key() == "target")
                FieldIO<Ref<SceneObject>>::Read(it.value(), binding.target, ctx);
            else if (it.key() == "operation")
                FieldIO<std::string>::Read(it.value(), binding.operation, ctx);
            else if (it.key() == "arg")
                FieldIO<MessageArg>::Read(it.value(), binding.arg, ctx);
            else if (it.key() == "dynamic")
                FieldIO<bool>::Read(it.value(), binding.dynamic, ctx);
            else
                ctx.Error("unknown binding key '" + it.key() + "' (target, operation, arg, dynamic)");
        }
        // Tests for the key, not its value: a null target passes and leaves the reference empty.
        if (!b.contains("target")) ctx.Error("binding has no target");
        if (binding.operation.empty()) ctx.Error("binding has no operation");
        // A second deferred step on the same path, separate from the one that fills the target.
        // Indexing a const object needs the key to exist, hence the contains test first. An empty
        // string from the step means success and other text is the error; SetActive is accepted
        // without a receiver.
        if (!binding.operation.empty() && b.contains("target") && b["target"].is_string()) {
            // The operation must exist on the target once the scene is built.
            const std::string op = binding.operation;
            ctx.DeferRef(b["target"].get<std::string>(), [op](SceneObject& o) -> std::string {
                if (HasReceiver(o, op) || op == "SetActive") return {};
                return "no behaviour on '" + o.Path() + "' has an operation '" + op + "'";
            });
        }
    }
}

}  // namespace fs

namespace fs {

// Null is also what reading a reference accepts as "no object", so an empty reference can be
// written and read back.
Json ObjectPathJson(const SceneObject* o) { return o ? Json(o->Path()) : Json(); }

// References are wrapped as {"object": path} because a bare string would read back as text. A
// component is written as its owner's path, and other values are written plainly.
Json FieldIO<MessageArg>::Write(const MessageArg& v) {
    return std::visit(
        [](const auto& a) -> Json {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>)
                return Json();
            else if constexpr (std::is_same_v<A, Ref<SceneObject>>)
                return {{"object", ObjectPathJson(a.Get())}};
            else if constexpr (std::is_same_v<A, Ref<Component>>)
                return {{"object", ObjectPathJson(a ? &a->Owner() : nullptr)}};
            else
                return a;
        },
        v);
}

Json FieldIO<EventList>::Write(const EventList& v) {
    Json out = Json::array();
    for (const EventBinding& b : v.bindings) {
        Json e = {{"target", ObjectPathJson(b.target.Get())}, {"operation", b.operation}};
        // dynamic and arg are written only when they differ from an untouched binding, so an
        // argument given as null comes out the same as one left out.
        if (b.dynamic) e["dynamic"] = true;
        if (!std::holds_alternative<std::monostate>(b.arg)) e["arg"] = FieldIO<MessageArg>::Write(b.arg);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace fs
