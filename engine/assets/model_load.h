#pragma once
// Loading models: the levels of detail, the default keys of the ".ini" file
// beside the model, its physics shape and its class script.

#include <map>
#include <string>

namespace vantor {

class TEntity;
class TModel;
class TModelRef;

// A new instance of the model at path, or null. The first load of a path
// reads its files; later ones share the reference while it has instances.
TModel* LoadModel(const std::string& path, TEntity* parent = nullptr);
TModelRef* FindModelReference(const std::string& path);

// Adds the "key = value" lines of a model's ".ini" text to keys: double
// quotes dropped, keys lower-cased, both sides trimmed; "class" ignored.
void ParseModelKeys(const std::string& text, std::map<std::string, std::string>& keys);

} // namespace vantor
