// The notifications module's one list: every class of the module the program's registry holds.
#include "notifications/registration.h"

#include "notifications/notification_bridge.h"
#include "notifications/notification_classes.h"
#include "platform/data/registration.h"

namespace Tormeli::Notifications::Api {

void RegisterNotificationBehaviours() {
    fs::RegisterTypes<NotificationBridgeBase, NotificationToggleButton, NotificationToAnalytics>();
    Common::Impl::ProgramTable::Add<Impl::NotificationClasses, ILocalNotification, IRemoteNotification>();
}

}  // namespace Tormeli::Notifications::Api
