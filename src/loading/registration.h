#pragma once

namespace Tormeli::LoadingScreen {
/// Registers the scene-loading behaviours (and the analytics session their bootstrap makes)
/// with the type registry, once, at start.
void RegisterLoadingTypes();
}  // namespace Tormeli::LoadingScreen
