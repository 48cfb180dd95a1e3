#pragma once
// The notifications module's classes, its services and its behaviours alike: one line per class giving its
// constructors (none for one the registries never make), in declaration order (the order decides
// what "default" yields). The module's registration (notifications/registration.h) adds them: the class
// table, and the behaviours as types scene data may name.

#include "framework/class_table.h"
#include "notifications/notification_bridge.h"
#include "notifications/notification_factories.h"
#include "notifications/notification_services.h"

namespace Tormeli::Notifications::Impl {

using NotificationClasses =
    Common::Impl::Module<"notifications", Common::Impl::Class<Api::LocalNotificationFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullLocalNotificationService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullRemoteNotificationService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::RemoteNotificationFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NotificationBridgeBase>,
                         Common::Impl::Class<Api::NotificationToggleButton>,
                         Common::Impl::Class<Api::NotificationToAnalytics>>;

}  // namespace Tormeli::Notifications::Impl
