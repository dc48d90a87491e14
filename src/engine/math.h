// Small vector, quaternion and colour types of the engine layer.
// Plain values; no ownership.
#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quat Identity() { return {}; }
  // Rotation from Euler angles in degrees, applied z, then x, then y.
  static Quat Euler(float ex, float ey, float ez) {
    float cx = std::cos(ex * kDeg2Rad * 0.5f), sx = std::sin(ex * kDeg2Rad * 0.5f);
    float cy = std::cos(ey * kDeg2Rad * 0.5f), sy = std::sin(ey * kDeg2Rad * 0.5f);
    float cz = std::cos(ez * kDeg2Rad * 0.5f), sz = std::sin(ez * kDeg2Rad * 0.5f);
    Quat q;
    q.w = cy * cx * cz + sy * sx * sz;
    q.x = cy * sx * cz + sy * cx * sz;
    q.y = sy * cx * cz - cy * sx * sz;
    q.z = cy * cx * sz - sy * sx * cz;
    return q;
  }
  // Euler angles in degrees in 0..360, inverse of Euler().
  Vec3 EulerAngles() const {
    float sinx = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    if (std::fabs(sinx) >= 0.99999f) {
      ex = std::copysign(90.0f, sinx);
      ey = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
      ez = 0;
    } else {
      ex = std::asin(sinx) * kRad2Deg;
      ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
      ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    auto wrap = [](float a) {
      a = std::fmod(a, 360.0f);
      if (a < 0) a += 360.0f;
      if (a > 359.9995f) a = 0;
      return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
  Quat Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
  }
  // Normalized linear blend at t clamped to 0..1, along the shorter arc.
  static Quat Lerp(Quat a, Quat b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float s = dot < 0 ? -1.0f : 1.0f;
    Quat r{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
           a.w + (s * b.w - a.w) * t};
    return r.Normalized();
  }
  // Absolute cosine of the turn about the vertical axis: the horizontal scale a flat sprite shows.
  float HorizontalScale() const {
    // The rotated z axis is (cos x sin y, -sin x, cos x cos y); a spin about z leaves it alone.
    float a = 2.0f * (x * z + w * y), b = 1.0f - 2.0f * (x * x + y * y);
    float n = std::sqrt(a * a + b * b);
    if (n < 1e-4f) return std::fabs(std::cos(EulerAngles().y * kDeg2Rad));  // facing straight up or down
    return std::fabs(b) / n;
  }
  // Rotation about the screen-facing axis, degrees.
  float ZAngle() const { return EulerAngles().z; }
  constexpr bool operator==(const Quat&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color RGB(uint32_t hex, float a = 1) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, a};
  }
  constexpr bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y = bottom-left corner
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool operator==(const Rect&) const = default;
};

}  // namespace eng
