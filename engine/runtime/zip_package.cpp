/*
 * Lists a package's entry names with libzip, skipping entries it cannot name.
 */
#include "runtime/zip_package.h"

#include <algorithm>
#include <zip.h>

namespace vantor {

bool ListZipEntries(const std::string& path, std::vector<std::string>* names) {
    names->clear();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(archive, zip_uint64_t(i), 0)) names->push_back(name);
    }
    zip_discard(archive);
    // Sorted so that, where entries share a bare name, the same one is indexed last on every run.
    std::sort(names->begin(), names->end());
    return true;
}

} // namespace vantor
