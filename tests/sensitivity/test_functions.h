#pragma once
// Test functions with known sensitivity indices, on points of the unit cube.

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

// Ishigami and Homma (1990), a = 7, b = 0.1, each input uniform on [-pi, pi]:
// S1 = 0.3139, 0.4424, 0; ST = 0.5576, 0.4424, 0.2437; S13 = 0.2437, S12 = S23 = 0.
inline double Ishigami(std::span<const double> u) {
  const double pi = std::numbers::pi;
  const double x1 = -pi + 2 * pi * u[0], x2 = -pi + 2 * pi * u[1], x3 = -pi + 2 * pi * u[2];
  return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
}

// Sobol's g-function, prod (|4 u_i - 2| + a_i) / (1 + a_i): with V_i = 1 / (3 (1 + a_i)^2) and
// V = prod (1 + V_i) - 1, S1_i = V_i / V and ST_i = V_i prod_{k != i} (1 + V_k) / V.
struct TGFunction {
  std::vector<double> A;

  double operator()(std::span<const double> u) const {
    double g = 1;
    for (size_t i = 0; i < A.size(); ++i) g *= (std::fabs(4 * u[i] - 2) + A[i]) / (1 + A[i]);
    return g;
  }
  double PartialVariance(size_t i) const { return 1 / (3 * (1 + A[i]) * (1 + A[i])); }
  double Variance() const {
    double v = 1;
    for (size_t i = 0; i < A.size(); ++i) v *= 1 + PartialVariance(i);
    return v - 1;
  }
  double First(size_t i) const { return PartialVariance(i) / Variance(); }
  double Total(size_t i) const {
    double rest = 1;
    for (size_t k = 0; k < A.size(); ++k) {
      if (k != i) rest *= 1 + PartialVariance(k);
    }
    return PartialVariance(i) * rest / Variance();
  }
};
