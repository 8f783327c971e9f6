#pragma once
// The process-wide random source.

namespace vantor {

// A whole number from min to max inclusive (the bounds may come in any order).
int Rand(int min, int max);
// A float from min up to, not including, max.
float Rnd(float min = 0, float max = 1);
// Restarts the sequence: the same seed gives the same numbers.
void SeedRnd(unsigned seed);

} // namespace vantor
