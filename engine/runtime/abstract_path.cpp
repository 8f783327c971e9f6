/*
 * Maps bare, lower-cased file names to canonical lower-case locations. RegisterAbstractPath walks
 * a folder depth first with IndexFolder, which records each file and, for ".pak" files, each
 * package entry through IndexPackage; a name found later replaces the earlier location.
 * FindAbstractName reads this index before the built-in files, and AbstractPath turns any
 * supported name into the location used to open it.
 */
#include "runtime/abstract_path.h"

#include <unordered_map>
#include <vector>

#include "platform/filesystem.h"
#include "runtime/zip_package.h"
#include "runtime/zip_passwords.h"

namespace vantor {

namespace {

// Bare lower-case name to lower-case location; emptied by ClearAbstractPaths.
std::unordered_map<std::string, std::string>& Index() {
    static std::unordered_map<std::string, std::string> index;
    return index;
}

// Bare name -> location of the files the engine carries; below every folder.
std::unordered_map<std::string, std::string>& BuiltIns() {
    static std::unordered_map<std::string, std::string> builtins;
    return builtins;
}

std::vector<std::string>& Folders() {
    static std::vector<std::string> folders;
    return folders;
}

// A folder's identity by device and inode, so two paths to one folder compare equal.
struct FolderId {
    uint64_t device, inode;
    bool operator==(const FolderId&) const = default;
};

void IndexPackage(const std::string& package) {
    std::vector<std::string> entries;
    if (!ListZipEntries(package, &entries)) return;
    for (const std::string& entry : entries) {
        if (ExtractExt(entry).empty()) continue;
        // Key and location are lower-cased, e.g. entry "Tex/Grass.PNG" of package "/d/a.pak" gives
        // "grass.png" mapped to "zip::/d/a.pak//tex/grass.png".
        Index()[LowerAscii(StripDir(entry))] = LowerAscii("zip::" + package + "//" + entry);
    }
}

// Depth first. A folder already on the walk (reached again through a link)
// is not entered twice.
void IndexFolder(std::string dir, std::vector<FolderId>& walk) {
    bool ok = false;
    const std::vector<std::string> names = ReadDir(dir, &ok);
    FolderId id;
    // Only a folder that can be both listed and identified is entered; otherwise it adds nothing.
    if (!ok || !FileIdentity(dir, &id.device, &id.inode)) return;
    for (const FolderId& active : walk) {
        if (active == id) return;
    }
    // walk holds only the folders on the current descent and is popped on return, so a link back
    // to an ancestor stops here while a folder reached through separate branches is indexed again.
    walk.push_back(id);

    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    for (const std::string& name : names) {
        // Every look-up turns "\" into "/", so such a name could never be found.
        if (name.find('\\') != std::string::npos) continue;
        const std::string full = dir + "/" + name;
        const int type = FileType(full);
        if (type == FILETYPE_NONE) break;
        if (type == FILETYPE_FILE) {
            Index()[LowerAscii(name)] = LowerAscii(AbsolutePath(full));
            // The package file itself is indexed first, then its entries, which replace earlier
            // locations of the same names.
            if (LowerAscii(ExtractExt(name)) == "pak") IndexPackage(full);
        } else {
            IndexFolder(full, walk);
        }
    }
    walk.pop_back();
}

std::string AfterProtocol(const std::string& path) {
    const size_t sep = path.find("::");
    return sep == std::string::npos ? path : path.substr(sep + 2);
}

std::string CanonicalZipPath(const std::string& path) {
    const std::string rest = AfterProtocol(ForwardSlashes(path));
    const size_t first = rest.find("//");
    // Without a "//" after the package there is no entry, so the name has no location.
    if (first == std::string::npos) return "";
    const std::string entry = rest.substr(first + 2);
    // The entry is cut at a further "//": "zip::D/A.pak//T/b.png//x" gives "zip::", the absolute
    // path of "D/A.pak", then "//t/b.png", all lower-cased.
    return LowerAscii("zip::" + AbsolutePath(rest.substr(0, first)) + "//" +
                      entry.substr(0, entry.find("//")));
}

} // namespace

int RegisterAbstractPath(const std::string& dir) {
    std::vector<FolderId> walk;
    const std::string folder = ResolveCase(AbsolutePath(dir));
    // The folder is listed for messages even when it cannot be read and adds no names.
    Folders().push_back(folder);
    IndexFolder(folder, walk);
    return 0;
}

int ClearAbstractPaths() {
    Index().clear();
    Folders().clear();
    return 0;
}

void RegisterBuiltInAbstractFile(const std::string& location) {
    // The location is stored as given; only its key is lower-cased.
    BuiltIns()[LowerAscii(StripDir(AfterProtocol(location)))] = location;
}

std::string DescribeAbstractPathFolders() {
    if (Folders().empty()) return "no data folder is registered";
    std::string text =
        Folders().size() == 1 ? "the data folder searched is " : "the data folders searched are ";
    for (size_t i = 0; i < Folders().size(); ++i)
        text += (i ? ", \"" : "\"") + Folders()[i] + "\"";
    return text;
}

std::string FindAbstractName(const std::string& key) {
    if (const auto it = Index().find(key); it != Index().end()) return it->second;
    const auto it = BuiltIns().find(key);
    return it == BuiltIns().end() ? "" : it->second;
}

size_t AbstractPathCount() {
    return Index().size();
}

std::string AbstractPath(const std::string& path) {
    const size_t sep = path.find("::");
    const std::string protocol = sep == std::string::npos ? "" : LowerAscii(path.substr(0, sep));
    if (protocol == "abstract")
        return FindAbstractName(LowerAscii(AfterProtocol(ForwardSlashes(path))));
    if (protocol == "") {
        // Test the location that is returned, so that it is also the one that opens.
        const std::string absolute = AbsolutePath(path);
        return FileType(absolute) == FILETYPE_NONE ? "" : LowerAscii(absolute);
    }
    // Zip names are made canonical without checking that the package or its entry exists.
    if (protocol == "zip") return CanonicalZipPath(path);
    // Incbin locations come back unchanged, keeping their letter case.
    if (protocol == "incbin") return path;
    return LowerAscii(ForwardSlashes(path));
}

int SetZipStreamPassword(const std::string& path, const std::string& password) {
    StoreZipPassword(path, password);
    return 0;
}

} // namespace vantor
