#pragma once
// The registries of local and remote notification services.

#include <memory>
#include <string>

#include "framework/factory_base.h"
#include "notifications/notification_services.h"

namespace Tormeli::Notifications::Api {

/// Every concrete ILocalNotification of the program; null class NullLocalNotificationService.
class LocalNotificationFactory final : public Common::Impl::DefaultFactoryBase<ILocalNotification> {
public:
    LocalNotificationFactory();
    std::string GetNullIdentifier() const override;

private:
    std::string _null;
};

/// Every concrete IRemoteNotification of the program; null class NullRemoteNotificationService.
class RemoteNotificationFactory final : public Common::Impl::DefaultFactoryBase<IRemoteNotification> {
public:
    RemoteNotificationFactory();
    std::string GetNullIdentifier() const override;

private:
    std::string _null;
};

}  // namespace Tormeli::Notifications::Api
