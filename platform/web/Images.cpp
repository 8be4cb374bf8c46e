// A page loads no code of its own choosing: add-ons exist only in the
// desktop's legacy build, and here every load is refused.
#include "platform/kernel/Kernel.h"

image_id load_add_on(const char* path) {
    if (!path || !*path) return B_BAD_VALUE;
    return B_NOT_AN_EXECUTABLE;
}

status_t unload_add_on(image_id /*image*/) { return B_BAD_IMAGE_ID; }

status_t get_image_symbol(image_id /*image*/, const char* name, int32 /*symbolType*/, void** location) {
    if (!name || !location) return B_BAD_VALUE;
    return B_BAD_IMAGE_ID;
}
