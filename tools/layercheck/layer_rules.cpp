/*
 * Checks engine sources against a fixed layer order. Each top-level folder has a rank, a quoted
 * include may reach only the same rank or a lower one, and GL calls are allowed only in render and
 * platform. CheckEngineTree flags top-level folders with no rank, then passes each .h and .cpp
 * file's text to CheckSource in sorted path order. CheckSource runs each line through CodeOf,
 * which carries block-comment state from line to line, before matching includes and GL calls with
 * regexes. Describe turns each violation into one printable line.
 */
#include "layer_rules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace vantor::layercheck {
namespace {

// One row of the layer table: a top-level folder (or the root header vantor.h) and its rank, where
// a higher rank sits above a lower one.
struct TLayer {
    const char* folder;
    int rank;
};

// Lowest first; folders of one rank may include each other.
constexpr TLayer kLayers[] = {
    {"core", 0},
    {"platform", 1},
    {"runtime", 2},    {"embedded", 2},
    {"math", 3},
    {"scene", 4},      {"physics", 4},
    {"geometry", 5},   {"assets", 5},   {"animation", 5},
    {"render", 6},
    {"terrain", 7},    {"vegetation", 7}, {"effects", 7}, {"scenefile", 7},
    {"script", 8},     {"audio", 8},    {"net", 8},
    {"startup", 9},
    {"vantor.h", 10},
};

// The folders whose files may call GL.
bool MaySpeakGL(const std::string& folder) {
    return folder == "render" || folder == "platform";
}

// The first path component, or the whole path when it has no slash, so a root file such as
// vantor.h names itself.
std::string FolderOf(const std::string& relativePath) {
    const auto slash = relativePath.find('/');
    return slash == std::string::npos ? relativePath : relativePath.substr(0, slash);
}

std::string Trim(const std::string& s) {
    // Strips spaces, tabs and carriage returns from both ends; a line of only those becomes empty,
    // and the carriage return matters because files are read in binary.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Removes comments and the contents of string literals other than an
// include's, so that neither can count as a call or an include.
std::string CodeOf(const std::string& line, bool* inBlockComment) {
    std::string out;
    // Include lines keep their quoted path, since CheckSource's include regex needs it.
    const bool isInclude = Trim(line).rfind("#include", 0) == 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside a block comment everything up to and including the closing marker is dropped, and
        // the state passes to the next line through the pointer.
        if (*inBlockComment) {
            if (line.compare(i, 2, "*/") == 0) {
                *inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "/*") == 0) {
            *inBlockComment = true;
            ++i;
            continue;
        }
        if (line.compare(i, 2, "//") == 0) break;
        // A string literal collapses to an empty pair of quotes; a backslash skips the next
        // character, so an escaped quote does not end the literal.
        if (line[i] == '"' && !isInclude) {
            out += '"';
            for (++i; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\') ++i;
            out += '"';
            continue;
        }
        out += line[i];
    }
    return out;
}

} // namespace

// Linear lookup in kLayers; -1 for any name not in the table, including root files other than
// vantor.h.
int LayerRank(const std::string& folder) {
    for (const TLayer& layer : kLayers)
        if (folder == layer.folder) return layer.rank;
    return -1;
}

std::vector<TViolation> CheckSource(const std::string& relativePath, const std::string& text) {
    // Group 1 is the opening delimiter and group 2 the path; it is matched on CodeOf's output, so
    // commented-out includes are not seen.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // A call is gl, an uppercase letter, identifier characters and an opening parenthesis:
    // glDrawArrays( matches, but a GL_ constant does not.
    static const std::regex glCall(R"(\bgl[A-Z][A-Za-z0-9_]*\s*\()");

    const std::string folder = FolderOf(relativePath);
    const int rank = LayerRank(folder);
    std::vector<TViolation> found;
    std::istringstream in(text);
    std::string line;
    bool inBlockComment = false;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = CodeOf(line, &inBlockComment);
        auto report = [&](std::string reason) {
            found.push_back({relativePath, number, Trim(line), std::move(reason)});
        };
        std::smatch m;
        if (std::regex_search(code, m, include)) {
            const std::string target = m[2];
            // System headers: GL's may be included for its constants.
            if (m[1] == "<") continue;
            // A bare name other than vantor.h is taken as a file of the including folder, so it
            // never breaks the order; e.g. scene/world.cpp including "render/x.h" compares rank 6
            // with 4 and is reported.
            const std::string targetFolder = target.find('/') == std::string::npos
                                                 ? (target == "vantor.h" ? target : folder)
                                                 : FolderOf(target);
            const int targetRank = LayerRank(targetFolder);
            // Includes in an unranked folder's files, and includes of unranked targets, are never
            // reported.
            if (rank >= 0 && targetRank > rank)
                report("includes " + targetFolder + ", a higher layer than " + folder);
            // An include line is never also checked for GL calls.
            continue;
        }
        if (!MaySpeakGL(folder) && std::regex_search(code, m, glCall))
            report("calls GL outside render and platform");
    }
    return found;
}

std::vector<TViolation> CheckEngineTree(const std::filesystem::path& engineDir) {
    namespace fs = std::filesystem;
    std::vector<TViolation> found;
    for (const auto& entry : fs::directory_iterator(engineDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && LayerRank(name) < 0)
            found.push_back({name, 0, {}, "a folder with no place in the layer order"});
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(engineDir)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    // Sorting makes the report order independent of directory iteration order, which the
    // filesystem library leaves unspecified.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto more =
            CheckSource(fs::relative(file, engineDir).generic_string(), text.str());
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

std::string Describe(const TViolation& v) {
    std::string s = v.file;
    if (v.line) s += ":" + std::to_string(v.line);
    s += ": " + v.reason;
    if (!v.text.empty()) s += ": " + v.text;
    return s;
}

} // namespace vantor::layercheck
