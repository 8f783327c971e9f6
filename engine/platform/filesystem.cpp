/*
 * Maps the engine's path rules onto a POSIX file system. Paths are first turned to forward
 * slashes. Before each system call, ResolveCase walks the path one component at a time and puts in
 * the real on-disk spelling of any name that differs only in ASCII case. The remaining helpers
 * work on the string alone, plus queries for the working directory and the executable's location.
 */
#include "platform/filesystem.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

bool LinkExists(const std::string& path) {
    struct stat st;
    // lstat, not stat, so a dangling link still counts as present and keeps its spelling.
    return lstat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, const std::string& name) {
    // An empty dir stands for the working directory, so the name stays relative.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// First name in `dir` equal to `name` ignoring ASCII case, in sorted order.
bool FindFolded(const std::string& dir, const std::string& name, std::string* found) {
    const std::string folded = LowerAscii(name);
    // ReadDir resolves case again, but dir already carries the real spelling, so its first lstat
    // check returns at once.
    for (const std::string& entry : ReadDir(dir.empty() ? "." : dir)) {
        if (LowerAscii(entry) == folded) {
            *found = entry;
            return true;
        }
    }
    return false;
}

} // namespace

std::string ForwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

std::string ResolveCase(const std::string& path) {
    const std::string p = ForwardSlashes(path);
    // A path that exists as spelled is returned at once, with no folder reads.
    if (p.empty() || LinkExists(p)) return p;

    std::string out = p[0] == '/' ? "/" : "";
    size_t i = out.size();
    // Example: with Data/maps/a.txt on disk, "data/Maps/A.TXT" matches "data" to "Data" by
    // folding, then "maps", then "a.txt". If nothing folded to "Maps", the result would be
    // "Data/Maps/A.TXT", with the rest kept as given.
    while (i < p.size()) {
        size_t end = p.find('/', i);
        if (end == std::string::npos) end = p.size();
        const std::string comp = p.substr(i, end - i);
        // Empty components from doubled slashes are skipped in the walk, so "a//b" comes back as
        // "a/b".
        if (!comp.empty()) {
            std::string real;
            if (LinkExists(Join(out, comp))) {
                out = Join(out, comp);
            } else if (FindFolded(out, comp, &real)) {
                out = Join(out, real);
            } else {
                return Join(out, p.substr(i));
            }
        }
        i = end + 1;
    }
    // The walk drops the trailing slash, so it is put back to keep the result naming a folder.
    if (p.back() == '/' && out.back() != '/') out += '/';
    return out;
}

int FileType(const std::string& path) {
    if (path.empty()) return FILETYPE_NONE;
    struct stat st;
    if (stat(ResolveCase(path).c_str(), &st) != 0) return FILETYPE_NONE;
    if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
    if (S_ISREG(st.st_mode)) return FILETYPE_FILE;
    return FILETYPE_NONE;
}

bool FileIdentity(const std::string& path, uint64_t* device, uint64_t* inode) {
    struct stat st;
    if (stat(ResolveCase(path).c_str(), &st) != 0) return false;
    *device = uint64_t(st.st_dev);
    *inode = uint64_t(st.st_ino);
    return true;
}

std::string CurrentDir() {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return "";
    return buf;
}

bool ChangeDir(const std::string& path) {
    return !path.empty() && chdir(ResolveCase(path).c_str()) == 0;
}

std::string AbsolutePath(const std::string& path) {
    std::string p = ForwardSlashes(path);
    // Relative paths, and the empty path, are taken against the working directory.
    if (p.empty() || p[0] != '/') p = CurrentDir() + "/" + p;

    std::vector<std::string> parts;
    size_t i = 0;
    // The <= lets the text after the last slash be read as the final component. Example: working
    // directory /home/x and "a/../b/./c" give /home/x/b/c. Any ".." beyond the root is dropped.
    while (i <= p.size()) {
        size_t end = p.find('/', i);
        if (end == std::string::npos) end = p.size();
        std::string comp = p.substr(i, end - i);
        if (comp == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!comp.empty() && comp != ".") {
            parts.push_back(std::move(comp));
        }
        i = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

std::string StripSlash(const std::string& path) {
    std::string p = ForwardSlashes(path);
    // The size check keeps "/" itself intact.
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string ExtractDir(const std::string& path) {
    const std::string p = ForwardSlashes(path);
    const size_t slash = p.rfind('/');
    // A name with no slash has no folder, so "file.txt" gives "". "/file" also gives "", since the
    // slash is at 0.
    return slash == std::string::npos ? "" : p.substr(0, slash);
}

std::string StripDir(const std::string& path) {
    const std::string p = ForwardSlashes(path);
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ExtractExt(const std::string& path) {
    const std::string name = StripDir(path);
    const size_t dot = name.rfind('.');
    // Only the last dot in the file name counts: "a.tar.gz" gives "gz".
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string StripExt(const std::string& path) {
    const std::string p = ForwardSlashes(path);
    const size_t dot = p.rfind('.');
    const size_t slash = p.rfind('/');
    // A dot before the last slash belongs to a folder name, so "v1.2/readme" is returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return p;
    return p.substr(0, dot);
}

std::vector<std::string> ReadDir(const std::string& path, bool* ok) {
    std::vector<std::string> names;
    DIR* dir = opendir(ResolveCase(path).c_str());
    if (ok) *ok = dir != nullptr;
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    // readdir returns entries in no set order; sorting makes the results the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExecutablePath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    // readlink adds no terminator, so the length it returns bounds the string.
    return n > 0 ? std::string(buf, size_t(n)) : "";
}

std::string ExecutableDir() {
    return ExtractDir(ExecutablePath());
}

} // namespace vantor
