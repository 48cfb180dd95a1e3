#pragma once
// Writes a part of the game holds back to make them in batches: the time played, counted every
// frame, goes to the store every few seconds. Where a run ends, or may end without another word
// (the program quits, a browser's tab is hidden or closed), whoever drives the run asks each to
// write what it holds at once, before the platform makes its lasting copy of the store.
// One list per engine (Engine::Local<HeldWrites>()). Main thread.

#include <functional>
#include <utility>
#include <vector>

namespace fs {

class HeldWrites {
public:
    /// WriteAll calls `write` until `owner` is forgotten.
    void Hold(const void* owner, std::function<void()> write);
    void Forget(const void* owner);
    /// What every holder holds goes to the preferences store now.
    void WriteAll();

private:
    std::vector<std::pair<const void*, std::function<void()>>> writers_;
};

}  // namespace fs
