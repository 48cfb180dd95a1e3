#pragma once

namespace fs::game {

/// Registers the scene behaviours (the nine stores, the billing counter, dress-up, make-over
/// and spa) and the support behaviours they use, so that scene files may name them. Later
/// calls do nothing.
void RegisterSceneTypes();

}  // namespace fs::game
