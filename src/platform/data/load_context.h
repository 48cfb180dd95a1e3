#pragma once
// State of reading one scene file: where in the JSON we are (for error messages), the errors
// found so far, and the references to resolve once every object exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

class SceneObject;

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    /// Records an error at the current JSON pointer.
    void Error(std::string_view reason);
    void ErrorAt(const std::string& pointer, std::string_view reason);
    /// Records an error that already names its file and place.
    void RawError(std::string line) { errors_.push_back(std::move(line)); }
    /// Replaces the pointer stack (reading another file), returning the old one.
    std::vector<std::string> SwapPath(std::vector<std::string> p) {
        std::swap(p, path_);
        return p;
    }
    const std::vector<std::string>& Errors() const { return errors_; }
    bool Failed() const { return !errors_.empty(); }
    const std::string& File() const { return file_; }
    void SetFile(std::string f) { file_ = std::move(f); }

    /// The JSON pointer of the value being read ("/objects/3/components/0/PriceVal").
    std::string Pointer() const;
    void Push(std::string_view key) { path_.emplace_back(key); }
    void Push(std::size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() { path_.pop_back(); }

    /// A reference to resolve later: `path` names an object from the scope root (or from
    /// `self` with "." and "./…"); `assign` takes the object found and returns an error text
    /// when it does not fit (a missing component).
    struct PendingRef {
        std::string path, pointer, file;
        SceneObject* self = nullptr;
        SceneObject* scope = nullptr;
        std::function<std::string(SceneObject&)> assign;
    };
    void DeferRef(std::string path, std::function<std::string(SceneObject&)> assign);
    std::vector<PendingRef>& Pending() { return pending_; }

    /// The object whose component is being read, and the root that paths start from (a
    /// template's own root while a template is read; null for the scene's roots).
    SceneObject* self = nullptr;
    SceneObject* scope = nullptr;

private:
    std::string file_;
    std::vector<std::string> path_;
    std::vector<std::string> errors_;
    std::vector<PendingRef> pending_;
};

/// Pushes a key onto the context's JSON pointer for the life of the scope.
class PointerScope {
public:
    template <class K>
    PointerScope(LoadContext& ctx, K key) : ctx_(ctx) {
        ctx_.Push(key);
    }
    ~PointerScope() { ctx_.Pop(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    LoadContext& ctx_;
};

}  // namespace fs
