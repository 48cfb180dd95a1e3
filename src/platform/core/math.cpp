/*
 * Quaternion arithmetic and conversion to and from Euler angles in degrees. Euler and EulerAngles
 * rely on the same axis order, so a change to one needs the matching change in the other.
 */
#include "platform/core/math.h"

#include <algorithm>
#include <numbers>

namespace fs {

// The right factor acts first: rotating by a * b equals rotating by b, then by a.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = q v q*, expanded.
    const Vec3 u{x, y, z};
    const float s = w;
    const auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    // Holds for unit quaternions; any other length scales the result by its square. A 90 degree
    // turn about z has z = w = 0.7071, so (1, 0, 0) leaves only the cross term and gives (0, 1,
    // 0).
    return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    constexpr float rad = std::numbers::pi_v<float> / 180.0f;
    const auto axis = [](float angle, Vec3 a) {
        const float h = angle * 0.5f;
        return Quat{a.x * std::sin(h), a.y * std::sin(h), a.z * std::sin(h), std::cos(h)};
    };
    return axis(yDeg * rad, {0, 1, 0}) * axis(xDeg * rad, {1, 0, 0}) * axis(zDeg * rad, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
    constexpr float deg = 180.0f / std::numbers::pi_v<float>;
    // Inverse of Y * X * Z.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    // The clamp keeps rounding from pushing the sine past 1, where asin gives NaN. The x angle
    // always lands in -90 to 90, so Euler(120, 0, 0) reads back as about (60, 180, 180) or an
    // equivalent.
    const float ax = std::asin(sinX);
    const float ay = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    const float az = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    return {ax * deg, ay * deg, az * deg};
}

}  // namespace fs
