/*
 * Assembles a Notification through chained calls. The constructor allocates the object, each
 * setter writes straight into it and returns the builder, and Build shares ownership of it with
 * the caller.
 */
#include "notifications/notification_builder.h"

#include <utility>

#include "framework/exceptions.h"

namespace Tormeli::Notifications::Api {

// Allocated up front, so the setters need no null check and Build without any setter yields empty
// texts and no UserData.
NotificationBuilder::NotificationBuilder() : _notification(std::make_shared<Notification>()) {}

NotificationBuilder& NotificationBuilder::SetTitle(std::string title) {
    _notification->Title = std::move(title);
    return *this;
}

NotificationBuilder& NotificationBuilder::SetText(std::string text) {
    _notification->Text = std::move(text);
    return *this;
}

NotificationBuilder& NotificationBuilder::AddUserData(const std::string& key, std::string value) {
    auto& userData = _notification->UserData;
    if (!userData) {
        userData.emplace();
    }
    // emplace leaves the map as it was when the key exists and reports false, so no separate
    // lookup is needed.
    if (!userData->emplace(key, std::move(value)).second) {
        throw Common::DuplicateKeyException(key);
    }
    return *this;
}

std::shared_ptr<Notification> NotificationBuilder::Build() const { return _notification; }

}  // namespace Tormeli::Notifications::Api
