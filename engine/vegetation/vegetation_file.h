#pragma once
// Instance files: a plain run of 64-byte records, each one placement matrix
// of 16 little-endian floats in memory order; no header, no count.

#include "math/mat4.h"

#include <string>
#include <vector>

namespace vantor {

class TQuadTree;

constexpr int kVegetationRecordBytes = 64;

// False with the message when the length is not a whole number of records.
bool ParseVegetationInstances(const std::string& bytes, std::vector<TMat4>* out,
                              std::string* message);
std::string FormatVegetationInstances(const std::vector<TMat4>& matrices);

// Feeds every record to AddInstance with bulk loading raised, then trims the
// arrays; the number of instances stored, or -1 (logged) for a bad file.
int LoadVegetationInstances(TQuadTree& tree, const std::string& path, int layer);
// Writes the layer's instances; false when the file cannot be written.
bool SaveVegetationInstances(TQuadTree& tree, const std::string& path, int layer);

} // namespace vantor
