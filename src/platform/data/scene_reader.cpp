#include "platform/data/scene_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/log.h"
#include "platform/data/field_io.h"
#include "platform/scene/assets.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/components.h"
#include "platform/scene/detached_build.h"
#include "platform/scene/reflect.h"

namespace fs {

struct ParsedFile {
    Json doc;
    std::vector<std::string> errors;
};

std::string ReadSceneText(const std::filesystem::path& p, std::size_t maxBytes, std::string& error) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return {};
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (!ec && size > maxBytes) {
        error = "is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(maxBytes);
        return {};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {

bool withinSize(std::string_view text, const std::string& file, const LoadLimits& limits,
                std::vector<std::string>& errors) {
    if (text.size() <= limits.maxFileBytes) return true;
    errors.push_back(file + ": /: file is " + std::to_string(text.size()) + " bytes, over the limit of " +
                     std::to_string(limits.maxFileBytes));
    return false;
}

// Nesting is checked while parsing, before a deep document can exhaust the stack.
int parseDepth(const LoadLimits& limits) { return limits.maxDepth * 2 + 8; }

std::shared_ptr<ParsedFile> parse(std::string_view text, const std::string& file, const LoadLimits& limits) {
    auto out = std::make_shared<ParsedFile>();
    if (withinSize(text, file, limits, out->errors))
        out->doc = ParseJsonFile(text, file, parseDepth(limits), out->errors);
    return out;
}

// Builds detached objects from scene JSON, collecting every error.
class Builder {
public:
    Builder(const LoadLimits& limits, std::string file) : ctx(std::move(file)), limits_(limits) {}

    /// An object whose children were built while the file was parsed, before the object's
    /// own keys were read whole: made when its "children" list began, as it would have been.
    struct Early {
        std::unique_ptr<SceneObject> object;
        std::vector<std::unique_ptr<SceneObject>> children;
    };

    std::unique_ptr<SceneObject> Object(const Json& j, int depth, Early* early = nullptr) {
        if (!j.is_object()) {
            ctx.Error("expected an object, found " + JsonKindName(j));
            return nullptr;
        }
        if (depth > limits_.maxDepth) {
            ctx.Error("objects nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
            return nullptr;
        }
        if (++objects_ > limits_.maxObjects) {
            if (objects_ == limits_.maxObjects + 1)
                ctx.Error("more than " + std::to_string(limits_.maxObjects) + " objects");
            return nullptr;
        }
        if (j.contains("template")) return Instance(j, depth);
        auto obj = early ? std::move(early->object) : std::make_unique<SceneObject>();
        if (!j.contains("name")) ctx.Error("object has no name");
        for (auto it = j.begin(); it != j.end(); ++it) {
            PointerScope at(ctx, it.key());
            const auto& k = it.key();
            if (Property(*obj, k, it.value())) continue;
            if (k == "components")
                Components(*obj, it.value());
            else if (k == "children" && early)
                for (auto& child : early->children) DetachedBuild::AddChild(*obj, std::move(child));
            else if (k == "children")
                Children(*obj, it.value(), depth);
            else
                ctx.Error("unknown key '" + k +
                          "' (name, active, tag, position, scale, rotation, components, children, template)");
        }
        return obj;
    }

    // The keys an object and an override share.
    bool Property(SceneObject& o, const std::string& k, const Json& v) {
        if (k == "name") {
            std::string n;
            FieldIO<std::string>::Read(v, n, ctx);
            if (n.find('/') != std::string::npos) ctx.Error("a name cannot hold '/'");
            o.SetName(n);
        } else if (k == "active") {
            bool a = true;
            FieldIO<bool>::Read(v, a, ctx);
            DetachedBuild::SetActiveSilently(o, a);
        } else if (k == "tag") {
            std::string t;
            FieldIO<std::string>::Read(v, t, ctx);
            o.SetTag(t);
        } else if (k == "position") {
            Vec3 p = o.LocalPosition();
            FieldIO<Vec3>::Read(v, p, ctx);
            o.SetLocalPosition(p);
        } else if (k == "scale") {
            Vec3 s = o.LocalScale();
            if (v.is_number()) {
                float f = 1;
                FieldIO<float>::Read(v, f, ctx);
                s = {f, f, f};
            } else {
                FieldIO<Vec3>::Read(v, s, ctx);
            }
            o.SetLocalScale(s);
        } else if (k == "rotation") {
            if (v.is_number()) {
                float z = 0;
                FieldIO<float>::Read(v, z, ctx);
                o.SetLocalRotation(Quat::Euler(0, 0, z));
            } else {
                Vec3 e;
                FieldIO<Vec3>::Read(v, e, ctx);
                o.SetLocalRotation(Quat::Euler(e.x, e.y, e.z));
            }
        } else {
            return false;
        }
        return true;
    }

    void Components(SceneObject& o, const Json& list) {
        if (!list.is_array()) return ctx.Error("expected a list of components, found " + JsonKindName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            PointerScope at(ctx, i);
            Component(o, list[i]);
        }
    }

    void Component(SceneObject& o, const Json& c) {
        if (!c.is_object()) return ctx.Error("expected a component object, found " + JsonKindName(c));
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) {
            incomplete_.insert(&o);
            return ctx.Error("component has no \"type\"");
        }
        const std::string type = t->get<std::string>();
        const TypeInfo* info = TypeRegistry::Global().Find(type);
        if (!info || !info->create) {
            // What refers to this component would only repeat the cause.
            incomplete_.insert(&o);
            PointerScope at(ctx, "type");
            return ctx.Error("unknown type '" + type + "'");
        }
        class Component& ref = DetachedBuild::Place(o, info->create());
        placed_.push_back(&ref);
        Fields(o, ref, *info, c, true);
    }

    void Fields(SceneObject& o, class Component& comp, const TypeInfo& info, const Json& c, bool skipType) {
        SceneObject* oldSelf = ctx.self;
        ctx.self = &o;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (skipType && it.key() == "type") continue;
            PointerScope at(ctx, it.key());
            if (it.key() == "enabled") {
                bool e = true;
                FieldIO<bool>::Read(it.value(), e, ctx);
                if (auto* b = dynamic_cast<Behaviour*>(&comp)) {
                    if (!e) SetBehaviourEnabled(*b, false);
                } else if (auto* a = dynamic_cast<Animator*>(&comp)) {
                    a->enabled = e;
                } else {
                    ctx.Error("'" + info.name + "' has no enabled flag");
                }
                continue;
            }
            const FieldInfo* f = info.Field(it.key());
            if (!f) {
                ctx.Error("unknown field '" + it.key() + "' of " + info.name);
                continue;
            }
            f->read(it.value(), comp, ctx);
        }
        ctx.self = oldSelf;
        if (!info.check) return;
        // An override reads a component's fields again: check it once, where it was last set.
        Check check{&comp, &o, &info, ctx.Pointer(), ctx.File(), Chain()};
        if (auto [known, added] = checkOf_.try_emplace(&comp, checks_.size()); added)
            checks_.push_back(std::move(check));
        else
            checks_[known->second] = std::move(check);
    }

    static void SetBehaviourEnabled(Behaviour& b, bool e) { b.SetEnabled(e); }  // detached: runs nothing

    void Children(SceneObject& o, const Json& list, int depth) {
        if (!list.is_array()) return ctx.Error("expected a list of objects, found " + JsonKindName(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            PointerScope at(ctx, i);
            if (auto child = Object(list[i], depth + 1)) DetachedBuild::AddChild(o, std::move(child));
        }
    }

    // A template instance: the template's objects, then the instance's own keys on its root,
    // then overrides and additions by path inside it.
    std::unique_ptr<SceneObject> Instance(const Json& j, int depth) {
        std::string path;
        {
            PointerScope at(ctx, "template");
            FieldIO<std::string>::Read(j["template"], path, ctx);
        }
        if (path.empty()) return nullptr;
        const std::string tfile = "resources/" + path + ".json";
        if (std::find(templates_.begin(), templates_.end(), tfile) != templates_.end()) {
            PointerScope at(ctx, "template");
            ctx.Error("template '" + tfile + "' includes itself");
            return nullptr;
        }
        if (++nesting_ > limits_.maxTemplateNesting) {
            --nesting_;
            PointerScope at(ctx, "template");
            ctx.Error("templates nested deeper than " + std::to_string(limits_.maxTemplateNesting) +
                      " (a template that includes itself?)");
            return nullptr;
        }
        auto file = Assets::Resolve(tfile);
        std::unique_ptr<SceneObject> root;
        if (!file) {
            PointerScope at(ctx, "template");
            ctx.Error("asset path 'resources/" + path + ".json' is outside assets/");
        } else {
            std::string err;
            const std::string text = ReadSceneText(*file, limits_.maxFileBytes, err);
            if (!err.empty()) {
                PointerScope at(ctx, "template");
                ctx.Error("template 'resources/" + path + ".json' " + err);
            } else {
                auto parsed = parse(text, tfile, limits_);
                // What goes wrong inside the template also names where it was used.
                sites_.push_back(ctx.File() + ": " + (ctx.Pointer().empty() ? "/" : ctx.Pointer()));
                templates_.push_back(tfile);
                const std::size_t errorsFrom = ctx.Errors().size(), pendingFrom = ctx.Pending().size();
                for (auto& e : parsed->errors) ctx.RawError(e);
                if (parsed->errors.empty()) {
                    // The template's own errors name its file and the pointers inside it;
                    // paths inside it start at its root.
                    auto savedPath = ctx.SwapPath({});
                    const std::string savedFile = ctx.File();
                    ctx.SetFile(tfile);
                    SceneObject* outerScope = ctx.scope;
                    ctx.scope = nullptr;
                    const std::size_t mark = ctx.Pending().size();
                    root = Object(parsed->doc, depth);
                    for (std::size_t i = mark; i < ctx.Pending().size(); ++i)
                        if (!ctx.Pending()[i].scope) ctx.Pending()[i].scope = root.get();
                    ctx.scope = outerScope;
                    ctx.SetFile(savedFile);
                    ctx.SwapPath(std::move(savedPath));
                }
                spans_.push_back({errorsFrom, ctx.Errors().size(), pendingFrom, ctx.Pending().size(), Chain()});
                templates_.pop_back();
                sites_.pop_back();
            }
        }
        --nesting_;
        if (!root) return nullptr;
        SceneObject* oldScope = ctx.scope;
        ctx.scope = root.get();
        for (auto it = j.begin(); it != j.end(); ++it) {
            PointerScope at(ctx, it.key());
            const auto& k = it.key();
            if (k == "template") continue;
            if (Property(*root, k, it.value())) continue;
            if (k == "overrides")
                Overrides(*root, it.value());
            else if (k == "add")
                Additions(*root, it.value(), depth);
            else
                ctx.Error("unknown key '" + k +
                          "' of a template instance (template, name, active, tag, position, scale, rotation, "
                          "overrides, add)");
        }
        ctx.scope = oldScope;
        return root;
    }

    SceneObject* Target(SceneObject& root, const std::string& path) {
        SceneObject* t = (path.empty() || path == ".") ? &root : root.FindPath(path);
        if (!t) ctx.Error("no object '" + path + "' in the template");
        return t;
    }

    /// Calls `apply(target, path, key, value)` for every key of every path of `map` (an
    /// object of paths inside the template, each an object of keys).
    template <class Apply>
    void EachTargetKey(SceneObject& root, const Json& map, const char* expected, Apply apply) {
        if (!map.is_object()) return ctx.Error("expected an object of paths, found " + JsonKindName(map));
        for (auto it = map.begin(); it != map.end(); ++it) {
            PointerScope at(ctx, it.key());
            SceneObject* t = Target(root, it.key());
            if (!t) continue;
            if (!it.value().is_object()) {
                ctx.Error(std::string("expected ") + expected + ", found " + JsonKindName(it.value()));
                continue;
            }
            for (auto p = it.value().begin(); p != it.value().end(); ++p) {
                PointerScope key(ctx, p.key());
                apply(*t, it.key(), p.key(), p.value());
            }
        }
    }

    void Overrides(SceneObject& root, const Json& map) {
        EachTargetKey(
            root, map, "an object",
            [&](SceneObject& t, const std::string& path, const std::string& key, const Json& value) {
                if (Property(t, key, value)) return;
                if (key != "components")
                    return ctx.Error("unknown key '" + key +
                                     "' of an override (name, active, tag, position, scale, rotation, components)");
                if (!value.is_object())
                    return ctx.Error("expected an object of component types, found " + JsonKindName(value));
                for (auto c = value.begin(); c != value.end(); ++c) {
                    PointerScope type(ctx, c.key());
                    class Component* comp = nullptr;
                    for (std::size_t i = 0; i < t.ComponentCount() && !comp; ++i)
                        if (t.ComponentAt(i).Type().name == c.key()) comp = &t.ComponentAt(i);
                    if (!comp) {
                        if (!incomplete_.count(&t)) ctx.Error("object '" + path + "' has no " + c.key());
                        continue;
                    }
                    if (!c.value().is_object()) {
                        ctx.Error("expected an object of fields, found " + JsonKindName(c.value()));
                        continue;
                    }
                    Fields(t, *comp, comp->Type(), c.value(), false);
                }
            });
    }

    void Additions(SceneObject& root, const Json& map, int depth) {
        EachTargetKey(root, map, "{\"components\": […], \"children\": […]}",
                      [&](SceneObject& t, const std::string&, const std::string& key, const Json& value) {
                          if (key == "components")
                              Components(t, value);
                          else if (key == "children")
                              Children(t, value, depth);
                          else
                              ctx.Error("unknown key '" + key + "' (components, children)");
                      });
    }

    /// Resolves the deferred references against the built roots.
    void Resolve(const std::vector<std::unique_ptr<SceneObject>>& roots) {
        auto relative = [](std::string_view path) {
            return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
        };
        auto fromRoots = [&](const LoadContext::PendingRef& p) {
            return !relative(p.path) && (p.path.starts_with("/") || !p.scope);
        };
        // Roots of one name in scene order, so that a path is tried in each as before; only
        // the names that references start from, so that a big scene with few references
        // builds no index of every root.
        std::unordered_map<std::string_view, std::vector<SceneObject*>> rootsByName;
        for (const auto& p : ctx.Pending())
            if (fromRoots(p)) {
                std::string_view path = p.path;
                if (path.starts_with("/")) path.remove_prefix(1);
                rootsByName.try_emplace(path.substr(0, path.find('/')));
            }
        if (!rootsByName.empty())
            for (const auto& r : roots)
                if (auto named = rootsByName.find(r->Name()); named != rootsByName.end())
                    named->second.push_back(r.get());
        std::unordered_set<const SceneObject*> unresolved;  // objects with a reference that failed
        for (std::size_t index = 0; index < ctx.Pending().size(); ++index) {
            auto& p = ctx.Pending()[index];
            SceneObject* found = nullptr;
            std::string_view path = p.path;
            if (relative(path)) {
                found = p.self ? p.self->FindPath(path) : nullptr;
            } else if (fromRoots(p)) {
                if (path.starts_with("/")) path.remove_prefix(1);
                const auto slash = path.find('/');
                const auto named = rootsByName.find(path.substr(0, slash));
                if (named != rootsByName.end())
                    for (SceneObject* r : named->second) {
                        found = slash == std::string_view::npos ? r : r->FindPath(path.substr(slash + 1));
                        if (found) break;
                    }
            } else {
                found = p.scope->FindPath(path);
            }
            if (!found) {
                errorsOut_.push_back({p.file + ": " + p.pointer + ": reference '" + p.path + "' does not resolve",
                                      ChainOfPending(index)});
                unresolved.insert(p.self);
                continue;
            }
            if (std::string err = p.assign(*found); !err.empty()) {
                if (!incomplete_.count(found))
                    errorsOut_.push_back({p.file + ": " + p.pointer + ": " + err, ChainOfPending(index)});
                unresolved.insert(p.self);
            }
        }
        // A check judges an object with its references set, in a scene whose components are
        // all known; otherwise what it finds follows from a cause already reported.
        if (!incomplete_.empty()) return;
        for (auto& c : checks_)
            if (c.info->check && !unresolved.count(c.owner)) {
                std::vector<std::string> problems;
                c.info->check(*c.comp, problems);
                for (auto& e : problems) errorsOut_.push_back({c.file + ": " + c.pointer + ": " + e, c.chain});
            }
    }

    /// The attach steps of the components built, once their fields (overrides and
    /// references included) are all set.
    void FinishAttaching() {
        for (class Component* c : placed_) DetachedBuild::FinishAttach(*c);
        placed_.clear();
    }

    /// Every error once, with the templates that led to it; a template used twice with the
    /// same fault is reported at its first use only.
    std::vector<std::string> AllErrors() const {
        const auto& errors = ctx.Errors();
        std::vector<const std::string*> chainOf(errors.size(), nullptr);
        for (const Span& s : spans_)  // inner templates' spans come first
            for (std::size_t i = s.errorsFrom; i < s.errorsTo; ++i)
                if (!chainOf[i]) chainOf[i] = &s.chain;
        std::vector<std::string> all;
        std::unordered_set<std::string_view> seen;
        auto add = [&](const std::string& line, const std::string* chain) {
            if (seen.insert(line).second) all.push_back(chain ? line + *chain : line);
        };
        for (std::size_t i = 0; i < errors.size(); ++i) add(errors[i], chainOf[i]);
        for (const auto& [line, chain] : errorsOut_) add(line, &chain);
        return all;
    }

    LoadContext ctx;

private:
    struct Check {
        class Component* comp;
        const SceneObject* owner;
        const TypeInfo* info;
        std::string pointer, file, chain;
    };
    // Errors and references found while a template was read, and the uses that led there.
    struct Span {
        std::size_t errorsFrom, errorsTo, pendingFrom, pendingTo;
        std::string chain;
    };

    // " (template used at scenes/A.json: /objects/0 → resources/b.json: /children/1)", outermost
    // first; empty outside templates.
    std::string Chain() const {
        if (sites_.empty()) return {};
        std::string out = " (template used at ";
        for (std::size_t i = 0; i < sites_.size(); ++i) out += (i ? " → " : "") + sites_[i];
        return out + ")";
    }

    std::string ChainOfPending(std::size_t index) const {
        for (const Span& s : spans_)
            if (index >= s.pendingFrom && index < s.pendingTo) return s.chain;
        return {};
    }
    const LoadLimits& limits_;
    std::size_t objects_ = 0;
    int nesting_ = 0;
    std::vector<Check> checks_;
    std::unordered_map<const class Component*, std::size_t> checkOf_;  // index in checks_
    std::unordered_set<const SceneObject*> incomplete_;                // objects with a component of no known type
    std::vector<std::string> templates_, sites_;                       // templates being read and where each was used
    std::vector<Span> spans_;
    std::vector<class Component*> placed_;
    std::vector<std::pair<std::string, std::string>> errorsOut_;  // line and chain, found after building
};

// A scene from its file: the roots of "objects", then the scene's own keys. Handed the
// objects while the file is parsed, each as soon as it is read whole, children before the
// object that holds them.
class SceneReader : public JsonObjectSink {
public:
    SceneReader(const LoadLimits& limits, const std::string& file, const std::vector<std::string>& parseErrors)
        : b_(limits, file), parseErrors_(parseErrors) {}

    void Root(std::size_t index, const Json& j, Builder::Early* early = nullptr) {
        PointerScope at(b_.ctx, "objects");
        PointerScope idx(b_.ctx, index);
        if (auto o = b_.Object(j, 0, early)) roots_.push_back(std::move(o));
    }

    void ChildrenBegin(std::size_t index) override {
        if (!parseErrors_.empty()) return;  // after a parse error only the parse errors count
        if (early_.empty()) b_.ctx.Push("objects");
        b_.ctx.Push(index);
        b_.ctx.Push("children");
        early_.emplace_back().object = std::make_unique<SceneObject>();
        handedOnChildren_ = true;
    }

    void Element(std::size_t index, const Json& j, bool childrenHandedOn) override {
        if (!parseErrors_.empty()) return;
        Builder::Early early;
        if (childrenHandedOn) {
            early = std::move(early_.back());
            early_.pop_back();
            b_.ctx.Pop();
            b_.ctx.Pop();
            if (early_.empty()) b_.ctx.Pop();
        }
        Builder::Early* own = childrenHandedOn ? &early : nullptr;
        if (early_.empty()) {
            Root(index, j, own);
        } else {
            PointerScope idx(b_.ctx, index);
            if (auto o = b_.Object(j, static_cast<int>(early_.size()), own))
                early_.back().children.push_back(std::move(o));
        }
        // An object refused (a template instance, one too many) leaves children built for
        // nothing; what was deferred for them stays valid until the file is read again.
        if (own && own->object) orphans_.push_back(std::move(early));
    }

    /// Whether some object's children were built before the object itself.
    bool HandedOnChildren() const { return handedOnChildren_; }
    /// Whether some were built for an object that was not.
    bool Orphaned() const { return !orphans_.empty(); }

    /// The roots still in `doc` (all of them, unless they were handed on while parsing) and
    /// the scene's other keys; then references, checks and the scene.
    BuiltScene Finish(const Json& doc, const std::string& sceneName, int buildIndex) {
        BuiltScene out;
        if (!doc.is_object()) {
            b_.ctx.Error("expected a scene object {\"objects\": […]}, found " + JsonKindName(doc));
        } else {
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                if (it.key() == "objects") {
                    if (!it.value().is_array()) {
                        PointerScope at(b_.ctx, it.key());
                        b_.ctx.Error("expected a list of objects, found " + JsonKindName(it.value()));
                        continue;
                    }
                    for (std::size_t i = 0; i < it.value().size(); ++i) Root(i, it.value()[i]);
                } else if (it.key() == "name") {
                    PointerScope at(b_.ctx, it.key());
                    if (!it.value().is_string() || it.value().get<std::string>() != sceneName)
                        b_.ctx.Error("scene name does not match the file name '" + sceneName + "'");
                } else if (it.key() != "comment") {
                    PointerScope at(b_.ctx, it.key());
                    b_.ctx.Error("unknown key '" + it.key() + "' (name, objects, comment)");
                }
            }
        }
        b_.Resolve(roots_);
        out.errors = b_.AllErrors();
        if (!out.errors.empty() || Orphaned()) return out;  // the detached objects go; nothing of them ran
        b_.FinishAttaching();
        out.scene = std::make_unique<Scene>(sceneName, buildIndex);
        out.scene->AddRoots(std::move(roots_));
        return out;
    }

private:
    Builder b_;
    const std::vector<std::string>& parseErrors_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Builder::Early> early_;  // objects whose children are being read, outermost first
    std::vector<Builder::Early> orphans_;
    bool handedOnChildren_ = false;
};

BuiltScene buildFrom(const LoadLimits& limits, const ParsedFile& parsed, const std::string& file,
                     const std::string& sceneName, int buildIndex) {
    if (!parsed.errors.empty()) return {nullptr, parsed.errors};
    return SceneReader(limits, file, parsed.errors).Finish(parsed.doc, sceneName, buildIndex);
}

// Each object is built as soon as it is parsed and its part of the document dropped: the load
// stays linear in the file, with no whole document to allocate, walk and free. With
// `children`, an object's children are built before the object's own keys are read; a file
// with any fault is read again without, so that its errors come in the order of the document.
BuiltScene buildText(const LoadLimits& limits, std::string_view text, const std::string& file,
                     const std::string& sceneName, int buildIndex, bool children) {
    std::vector<std::string> errors;
    if (!withinSize(text, file, limits, errors)) return {nullptr, std::move(errors)};
    BuiltScene out;
    bool again = false;
    {
        SceneReader reader(limits, file, errors);
        reader.children = children;
        const Json doc = ParseJsonFile(text, file, parseDepth(limits), errors, &reader);
        if (!errors.empty()) return {nullptr, std::move(errors)};
        out = reader.Finish(doc, sceneName, buildIndex);
        again = reader.HandedOnChildren() && (!out.errors.empty() || reader.Orphaned());
    }
    if (again) return buildText(limits, text, file, sceneName, buildIndex, false);
    return out;
}
}  // namespace

BuiltScene BuildSceneText(const LoadLimits& limits, std::string_view text, const std::string& file,
                          const std::string& sceneName, int buildIndex) {
    return buildText(limits, text, file, sceneName, buildIndex, true);
}

BuiltScene BuildTemplateText(const LoadLimits& limits, std::string_view text, const std::string& file,
                             const std::string& name) {
    auto parsed = parse(text, file, limits);
    Json wrapped;
    if (parsed->errors.empty()) {
        wrapped["objects"] = Json::array({parsed->doc});
        parsed->doc = wrapped;
    }
    return buildFrom(limits, *parsed, file, name, -1);
}

void LogLoadErrors(std::string_view what, const std::vector<std::string>& errors) {
    DebugLog::Log(std::string(what) + ": " + std::to_string(errors.size()) +
                  (errors.size() == 1 ? " error" : " errors"));
    for (auto& e : errors) DebugLog::Log(e);
}

}  // namespace fs
