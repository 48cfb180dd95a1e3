/*
 * Builds the two service factories from the program's class table and gives each the identifier of
 * its null service.
 */
#include "notifications/notification_factories.h"

#include "framework/type_name.h"
#include "notifications/notification_classes.h"

namespace Tormeli::Notifications::Api {

// The comma operator runs the registration before Describe reads the table, so the module's own
// classes are in it whichever factory is built first. The identifier is the class name without its
// namespaces in lower case: "nulllocalnotificationservice".
LocalNotificationFactory::LocalNotificationFactory()
    : DefaultFactoryBase(
          (Impl::RegisterNotificationClasses(), Common::Impl::ProgramTable::Describe<ILocalNotification>())),
      _null(Common::ToLower(Common::SimpleName(Common::TypeName<NullLocalNotificationService>()))) {}

std::string LocalNotificationFactory::GetNullIdentifier() const { return _null; }

// Registers too, since it may be built before the local factory; repeated registration does
// nothing.
RemoteNotificationFactory::RemoteNotificationFactory()
    : DefaultFactoryBase(
          (Impl::RegisterNotificationClasses(), Common::Impl::ProgramTable::Describe<IRemoteNotification>())),
      _null(Common::ToLower(Common::SimpleName(Common::TypeName<NullRemoteNotificationService>()))) {}

std::string RemoteNotificationFactory::GetNullIdentifier() const { return _null; }

}  // namespace Tormeli::Notifications::Api
