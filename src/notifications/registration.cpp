// The notifications module's one registration: its class table
// (notifications/notification_classes.h), its behaviours with it.
#include "notifications/registration.h"

#include "notifications/notification_classes.h"

namespace Tormeli::Notifications::Api {

void RegisterNotificationBehaviours() {
    Common::Impl::ProgramTable::Add<Impl::NotificationClasses, ILocalNotification, IRemoteNotification>();
}

}  // namespace Tormeli::Notifications::Api
