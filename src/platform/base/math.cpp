/*
 * Converts between Euler angles in degrees and quaternions, both ways using the order Y * X * Z.
 */
#include "platform/base/math.h"

#include <algorithm>
#include <numbers>

namespace fs {

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    constexpr float rad = std::numbers::pi_v<float> / 180.0f;
    const auto axis = [](float angle, Vec3 a) {
        // A quaternion holds half the angle: 90 degrees about Y gives (0, 0.707, 0, 0.707).
        const float h = angle * 0.5f;
        return Quat{a.x * std::sin(h), a.y * std::sin(h), a.z * std::sin(h), std::cos(h)};
    };
    return axis(yDeg * rad, {0, 1, 0}) * axis(xDeg * rad, {1, 0, 0}) * axis(zDeg * rad, {0, 0, 1});
}

// Expects unit length. X comes back within ±90 degrees, so Euler(100, 0, 0) reads back as about
// (80, 180, 180), the same rotation.
Vec3 Quat::EulerAngles() const {
    constexpr float deg = 180.0f / std::numbers::pi_v<float>;
    // Inverse of Y * X * Z.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float ax = std::asin(sinX);
    const float ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    const float az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {ax * deg, ay * deg, az * deg};
}

}  // namespace fs
