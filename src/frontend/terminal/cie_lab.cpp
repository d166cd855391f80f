// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/cie_lab.h"

#include <cmath>

namespace vurnu::frontend {
namespace {

// The sRGB transfer curve undone: a component 0-255 as linear light 0-1.
double LinearLight(std::uint8_t component) {
  const double c = component / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIE's f(t): a cube root, with a straight segment near black.
double LabCurve(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

Lab LabFromSrgb(Rgb8 colour) {
  const double r = LinearLight(colour.red);
  const double g = LinearLight(colour.green);
  const double b = LinearLight(colour.blue);
  // Linear sRGB to CIE XYZ, each divided by the D65 white's own value.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / 1.00000;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x);
  const double fy = LabCurve(y);
  const double fz = LabCurve(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE76Squared(const Lab& first, const Lab& second) {
  const double lightness = first.lightness - second.lightness;
  const double a = first.a - second.a;
  const double b = first.b - second.b;
  return lightness * lightness + a * a + b * b;
}

}  // namespace vurnu::frontend
