#pragma once

namespace fs::game {
/// The ads module's registration: its behaviours (the mediation handler, the banner, the video
/// handler, the preloads and the ad event debugger) and its lines of the program's class table.
/// Once is enough; later calls change nothing.
void RegisterAdsTypes();
}  // namespace fs::game
