#include "notifications/notification_factories.h"

#include "framework/program_classes.h"
#include "framework/type_name.h"

namespace Tormeli::Notifications::Api {

LocalNotificationFactory::LocalNotificationFactory()
    : DefaultFactoryBase(Common::Impl::ProgramClasses::Describe<ILocalNotification>()),
      _null(Common::ToLower(Common::SimpleName(Common::TypeName<NullLocalNotificationService>()))) {}

std::string LocalNotificationFactory::GetNullIdentifier() const { return _null; }

RemoteNotificationFactory::RemoteNotificationFactory()
    : DefaultFactoryBase(Common::Impl::ProgramClasses::Describe<IRemoteNotification>()),
      _null(Common::ToLower(Common::SimpleName(Common::TypeName<NullRemoteNotificationService>()))) {}

std::string RemoteNotificationFactory::GetNullIdentifier() const { return _null; }

}  // namespace Tormeli::Notifications::Api
