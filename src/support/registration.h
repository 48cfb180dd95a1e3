#pragma once

namespace fs::game {

/// Registers the game-support behaviours (AudioManager, SettingsManager) that scene files may
/// name. Once, before the first scene loads; later calls do nothing.
void RegisterSupportTypes();

}  // namespace fs::game
