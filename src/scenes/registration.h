#pragma once

namespace fs::game {

/// The game's registration: every layer's list once, in load order (the engine's and the
/// tweens' types, support, ui, ads, loading, notifications, analytics: their behaviours and
/// their lines of the program's class table), then the scene behaviours (the nine stores, the
/// billing counter, dress-up, make-over and spa), so that scene files may name them. Later
/// calls change nothing.
void RegisterSceneTypes();

}  // namespace fs::game
