#pragma once

namespace Tormeli::LoadingScreen {
/// The loading module's registration: its scene-loading behaviours and its lines of the
/// program's class table. Once is enough; later calls change nothing.
void RegisterLoadingTypes();
}  // namespace Tormeli::LoadingScreen
