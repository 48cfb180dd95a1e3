#pragma once
// Notifications as the game builds them and as the scene data sets them up.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

namespace Tormeli::Notifications::Api {

struct Notification {
    std::string Title;
    std::string Text;
    /// Absent until the first entry is added.
    std::optional<std::map<std::string, std::string>> UserData;
};

enum class NotificationRepeatInterval : std::int32_t {
    NONE = 0,
    MINUTE = 1,
    HOUR = 2,
    DAY = 3,
    WEEK = 4,
    MONTH = 5,
    YEAR = 6,
};
BOOST_DESCRIBE_ENUM(NotificationRepeatInterval, NONE, MINUTE, HOUR, DAY, WEEK, MONTH, YEAR)

/// Set in the scene editor.
struct NotificationSetup {
    std::string Title;
    std::string Text;
    std::string AndroidTickerText;
    NotificationRepeatInterval Interval = NotificationRepeatInterval::WEEK;
};
BOOST_DESCRIBE_STRUCT(NotificationSetup, (), (Title, Text, AndroidTickerText, Interval))

}  // namespace Tormeli::Notifications::Api
