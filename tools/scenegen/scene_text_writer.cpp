/*
 * Turns a TSceneText into scene text and writes it to a file. The output is a header line, a
 * key=value line for each scene key, then each object as a nested block indented two spaces per
 * level. Number and Triple format floats for property values.
 */
#include "scene_text_writer.h"

#include <charconv>
#include <cstdint>
#include <fstream>

namespace scenegen {

namespace {

void Append(std::string& out, const TSceneObject& object, int depth) {
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent + object.kind + " {\n";
    for (const auto& [name, value] : object.properties)
        out += indent + "  " + name + "=" + value + "\n";
    if (!object.userdata.empty()) {
        out += indent + "  userdata:\n";
        // User data is preceded by its length as four little-endian bytes, so the data may contain
        // newlines; e.g. "lamp 0" gives 6, 0, 0, 0.
        const auto n = static_cast<std::uint32_t>(object.userdata.size());
        for (int b = 0; b < 4; ++b)
            out += static_cast<char>(n >> (8 * b) & 0xff);
        out += object.userdata + "\n";
    }
    for (const TSceneObject& child : object.children)
        Append(out, child, depth + 1);
    out += indent + "}\n";
}

} // namespace

std::string Number(float v) {
    char text[32];
    // to_chars with no format gives the shortest text that reads back as the same float; 32
    // characters are enough.
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

std::string Triple(float x, float y, float z) {
    return Number(x) + "," + Number(y) + "," + Number(z);
}

std::string FormatScene(const TSceneText& scene) {
    std::string out = "QSN_scene_1\n";
    for (const auto& [key, value] : scene.keys)
        out += key + "=" + value + "\n";
    for (const TSceneObject& object : scene.objects)
        Append(out, object, 0);
    return out;
}

bool WriteScene(const TSceneText& scene, const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary);
    const std::string text = FormatScene(scene);
    // A file that fails to open leaves the stream failed, so the result is false.
    file.write(text.data(), std::streamsize(text.size()));
    return bool(file);
}

} // namespace scenegen
