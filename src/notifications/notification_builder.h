#pragma once

#include <memory>
#include <string>

#include "notifications/notification.h"

namespace Tormeli::Notifications::Api {

/// Fills one notification. Build() hands out that same notification every time, so changes
/// made after a Build show in what was built.
class NotificationBuilder {
public:
    NotificationBuilder();

    NotificationBuilder& SetTitle(std::string title);
    NotificationBuilder& SetText(std::string text);
    /// Creates UserData if absent and adds the pair; DuplicateKeyException for a key already
    /// present (earlier entries stay).
    NotificationBuilder& AddUserData(const std::string& key, std::string value);
    std::shared_ptr<Notification> Build() const;

private:
    std::shared_ptr<Notification> _notification;
};

}  // namespace Tormeli::Notifications::Api
