#pragma once

namespace Tormeli::Notifications::Api {
/// The notifications module's registration: its three behaviours and its lines of the program's
/// class table. Once is enough; later calls change nothing.
void RegisterNotificationBehaviours();
}  // namespace Tormeli::Notifications::Api
