#pragma once

namespace fs {

/// Registers every component and behaviour type that scene files may name: the engine's,
/// the demo's and each game folder's. Call once, before the first scene loads.
void RegisterGameTypes();

}  // namespace fs
