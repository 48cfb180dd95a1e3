#pragma once
// The notifications module's lines of the program's class table: one line per class giving its
// constructors, in declaration order (the order decides what "default" yields). The module's
// registration (notifications/registration.h) adds them.

#include "framework/class_table.h"
#include "notifications/notification_factories.h"
#include "notifications/notification_services.h"

namespace Tormeli::Notifications::Impl {

using NotificationClasses =
    Common::Impl::Module<"notifications", Common::Impl::Class<Api::LocalNotificationFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullLocalNotificationService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullRemoteNotificationService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::RemoteNotificationFactory, Common::Impl::Ctor<>>>;

}  // namespace Tormeli::Notifications::Impl
