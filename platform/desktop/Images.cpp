// Add-on images over the dynamic loader. Each image is loaded with its
// symbols kept to itself (RTLD_LOCAL) and bound at once (RTLD_NOW), so that a
// missing dependency fails the load instead of a later call.

#include <dlfcn.h>
#include <sys/stat.h>

#include <mutex>
#include <unordered_map>

#include "platform/kernel/Kernel.h"

namespace {

struct ImageTable {
    // Held across dlsym too, so that an image is never unloaded mid-look-up.
    std::mutex mutex;
    std::unordered_map<image_id, void*> images;
    image_id nextId = 1;
};

ImageTable& Table() {
    static ImageTable* table = new ImageTable;
    return *table;
}

}  // namespace

image_id load_add_on(const char* path) {
    if (!path || !*path) return B_BAD_VALUE;
    struct stat st {};
    if (stat(path, &st) != 0) return B_ENTRY_NOT_FOUND;
    if (!S_ISREG(st.st_mode)) return B_NOT_AN_EXECUTABLE;
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return B_NOT_AN_EXECUTABLE;
    ImageTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    if (t.nextId == INT32_MAX) {
        dlclose(handle);
        return B_NO_MEMORY;
    }
    image_id id = t.nextId++;
    t.images.emplace(id, handle);
    return id;
}

status_t unload_add_on(image_id image) {
    void* handle = nullptr;
    {
        ImageTable& t = Table();
        std::lock_guard<std::mutex> g(t.mutex);
        auto it = t.images.find(image);
        if (it == t.images.end()) return B_BAD_IMAGE_ID;
        handle = it->second;
        t.images.erase(it);
    }
    return dlclose(handle) == 0 ? B_OK : B_ERROR;
}

status_t get_image_symbol(image_id image, const char* name, int32 /*symbolType*/,
                          void** location) {
    if (!name || !location) return B_BAD_VALUE;
    ImageTable& t = Table();
    std::lock_guard<std::mutex> g(t.mutex);
    auto it = t.images.find(image);
    if (it == t.images.end()) return B_BAD_IMAGE_ID;
    dlerror();
    void* symbol = dlsym(it->second, name);
    if (!symbol || dlerror() != nullptr) return B_MISSING_SYMBOL;
    *location = symbol;
    return B_OK;
}
