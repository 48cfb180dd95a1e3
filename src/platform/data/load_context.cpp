/*
 * Renders the stack of keys as a JSON pointer and stamps it on each error and deferred reference.
 */
#include "platform/data/load_context.h"

namespace fs {

std::string LoadContext::Pointer() const {
    std::string p;
    for (const auto& part : path_) {
        p += '/';
        for (char c : part) {
            // Escaped as JSON Pointer requires, so the key "a/b" gives "/a~1b" and not two steps.
            if (c == '~')
                p += "~0";
            else if (c == '/')
                p += "~1";
            else
                p += c;
        }
    }
    return p;
}

void LoadContext::Error(std::string_view reason) { ErrorAt(Pointer(), reason); }

void LoadContext::ErrorAt(const std::string& pointer, std::string_view reason) {
    errors_.push_back(file_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + std::string(reason));
}

void LoadContext::DeferRef(std::string path, std::function<std::string(SceneObject&)> assign) {
    // The place, self and scope are captured now because reading moves on before the reference is
    // resolved.
    pending_.push_back({std::move(path), Pointer(), file_, self, scope, std::move(assign)});
}

}  // namespace fs
