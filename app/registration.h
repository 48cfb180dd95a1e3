#pragma once

namespace fs {

/// Registers every class of the program: the game's (game::RegisterSceneTypes, one list per
/// layer) and the demo's. Call once, before the first scene loads.
void RegisterGameTypes();

}  // namespace fs
