/*
 * Reads a font's .ini description into memory and fills the glyph table from it. LoadFontIni keeps
 * every non-empty line in ini_lines. It then asks GetIniLineByKey for each value, using a key
 * built from the glyph index. Each lookup scans the lines in order, so loading costs the line
 * count times the number of keys.
 */
#include "render/font.h"

#include "assets/material_mat_text.h"
#include "math/text.h"
#include "platform/stream.h"

#include <algorithm>

namespace vantor {

std::string TGLFont::GetIniLineByKey(const std::string& key) {
    // By containment in file order: "1A=" is found inside "11A=" too, so a
    // description must list its glyph blocks in ascending order.
    for (const std::string& line : ini_lines) {
        if (line.find(key) == std::string::npos) continue;
        const std::vector<std::string> pieces = SplitText(line, '=');
        // A matching line without "=" gives an empty value, and the search does not go on.
        if (pieces.size() < 2) return "";
        std::string value = pieces[1];
        // Decimal commas become points, so 0,25 reads as 0.25.
        std::replace(value.begin(), value.end(), ',', '.');
        return value;
    }
    return "";
}

int TGLFont::LoadFontIni(const std::string& path) {
    Ref<TStream> stream = ReadStream(path);
    // When the file fails to open, the previous description and glyphs stay as they were.
    if (!stream) return 0;
    ini_lines.clear();
    for (std::string line; stream->ReadLine(&line);)
        if (!line.empty()) ini_lines.push_back(line);
    stream->Close();

    NUMFONTS = std::clamp(ReadMatInt(GetIniLineByKey("NumFont")), 0, kMaxGlyphs);
    SpaceWidth = ReadMatInt(GetIniLineByKey("SpaceWidth"));
    // Everything is cleared before the loop, so no glyph or lookup from an earlier load survives.
    F = {};
    CharLookup = {};
    MaxHeight = 0;
    for (int n = 0; n < NUMFONTS; ++n) {
        const std::string k = std::to_string(n);
        TGLFontInfo& g = F[n];
        g.char_ = GetIniLineByKey(k + "Char=");
        const int code = ReadMatInt(g.char_);
        // Codes outside 1..254 keep lookup 0, and a duplicate code maps to the later glyph.
        if (code >= 1 && code <= 254) CharLookup[code] = n;
        g.A = ReadMatInt(GetIniLineByKey(k + "A="));
        g.C = ReadMatInt(GetIniLineByKey(k + "C="));
        g.Wid = ReadMatInt(GetIniLineByKey(k + "Wid="));
        g.Hgt = ReadMatInt(GetIniLineByKey(k + "Hgt="));
        g.x1 = ReadMatFloat(GetIniLineByKey(k + "X1="));
        g.y1 = ReadMatFloat(GetIniLineByKey(k + "Y1="));
        g.x2 = ReadMatFloat(GetIniLineByKey(k + "X2="));
        g.y2 = ReadMatFloat(GetIniLineByKey(k + "Y2="));
    }
    return 1;
}

} // namespace vantor
