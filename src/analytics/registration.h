#pragma once

namespace Tormeli::Analytics::Api {
/// The analytics module's registration: its session behaviour and its lines of the program's
/// class table. Once is enough; later calls change nothing.
void RegisterAnalyticsTypes();
}  // namespace Tormeli::Analytics::Api
