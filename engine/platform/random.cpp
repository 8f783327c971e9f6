/*
 * One default-seeded Mersenne Twister, made on first use, backs both draws, so SeedRnd restarts
 * integers and floats alike.
 */
#include "platform/random.h"

#include <cmath>
#include <random>
#include <utility>

namespace vantor {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

} // namespace

int Rand(int min, int max) {
    if (min > max) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(Generator());
}

float Rnd(float min, float max) {
    double unit = std::generate_canonical<double, 32>(Generator());
    // With min 2, max 4 and unit 0.5 this gives 3.
    float value = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
    // Rounding to float can land on max itself.
    if (min < max && value >= max) value = std::nextafter(max, min);
    return value;
}

void SeedRnd(unsigned seed) {
    Generator().seed(seed);
}

} // namespace vantor
