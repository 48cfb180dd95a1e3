/*
 * Builds the two service registries from the program's class table. Each constructor makes sure
 * the module's classes are registered, hands the table's description of its interface to the base,
 * and stores the lower-cased name of its null service as the identifier.
 */
#include "notifications/notification_factories.h"

#include "framework/class_table.h"
#include "framework/type_name.h"
#include "notifications/registration.h"

namespace Tormeli::Notifications::Api {

// The comma expression registers the classes before Describe reads the table. It sits in the
// base's initializer because the base is constructed before the constructor body could run.
LocalNotificationFactory::LocalNotificationFactory()
    : DefaultFactoryBase(
          (RegisterNotificationBehaviours(), Common::Impl::ProgramTable::Describe<ILocalNotification>())),
      _null(Common::ToLower(Common::SimpleName(Common::TypeName<NullLocalNotificationService>()))) {}

std::string LocalNotificationFactory::GetNullIdentifier() const { return _null; }

RemoteNotificationFactory::RemoteNotificationFactory()
    : DefaultFactoryBase(
          (RegisterNotificationBehaviours(), Common::Impl::ProgramTable::Describe<IRemoteNotification>())),
      _null(Common::ToLower(Common::SimpleName(Common::TypeName<NullRemoteNotificationService>()))) {}

std::string RemoteNotificationFactory::GetNullIdentifier() const { return _null; }

}  // namespace Tormeli::Notifications::Api
