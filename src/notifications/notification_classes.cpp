/*
 * Enters the module's classes in the program's class table under the local and the remote
 * contract.
 */
#include "notifications/notification_classes.h"

namespace Tormeli::Notifications::Impl {

void RegisterNotificationClasses() {
    Common::Impl::ProgramTable::Add<NotificationClasses, Api::ILocalNotification, Api::IRemoteNotification>();
}

}  // namespace Tormeli::Notifications::Impl
