// The end-of-game report: how many shots it took to clear the field.
#include <cstdio>
#include <new>

#include "app/bCApplication.h"
#include "platform/interface/Alert.h"

#if ZORBALT_LEGACY
#include "platform/kernel/Kernel.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Path.h"
#endif

namespace {

void showEndAlert(long nerds, long shoots) {
    // The shots go into the first slot and the nerds into the second, as the
    // sentence reads.
    char text[512];
    std::snprintf(text, sizeof text,
                  "All nerds have been exterminated !\n\nGreat !\nBeside that, it tooks you only %ld "
                  "shoots\nto kick these damned %ld nerds.\n\nHey, Joe, you're a true geek !",
                  shoots, nerds);
    BAlert* alert = new (std::nothrow)
        BAlert("Zorbalt End", text, "   OK   ", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    if (alert == nullptr) return;
    alert->Go();  // deletes the alert
}

#if ZORBALT_LEGACY
// The add-on's entry point. The old platform's long is 32 bits wide, so the
// add-on interface is fixed at 32-bit integers, whatever long is here.
using EndGameFunc = int32 (*)(int32 nerds, int32 shoots);

// True when the add-on made the report; the image is unloaded on every path
// that loaded it.
bool reportThroughAddOn(const BDirectory& addonDir, long nerds, long shoots) {
    BEntry entry;
    if (addonDir.FindEntry("zorbalt_end", &entry, false) != B_OK) return false;

    BPath path(&addonDir, "zorbalt_end");
    if (path.Path() == nullptr) return false;
    std::printf("path for add on : %s\n", path.Path());

    // Loaded by its full path only, never searched for on a library path,
    // and only a plain file: a link could lead out of the data folder.
    if (!entry.IsFile()) return false;
    image_id image = load_add_on(path.Path());
    if (image < 0) return false;

    bool reported = false;
    void* symbol = nullptr;
    if (get_image_symbol(image, "zorbalt_end_game", B_SYMBOL_TYPE_TEXT, &symbol) >= B_OK &&
        symbol != nullptr) {
        auto endGame = reinterpret_cast<EndGameFunc>(symbol);
        try {
            endGame(static_cast<int32>(nerds), static_cast<int32>(shoots));  // result unused
            reported = true;
        } catch (...) {
            // The add-on failed; the plain report stands in for it.
        }
    }
    unload_add_on(image);
    return reported;
}
#endif

}  // namespace

void CApplication::callEndAddOn(long nerds, long shoots) {
#if ZORBALT_LEGACY
    if (reportThroughAddOn(mAddonDir, nerds, shoots)) return;
#endif
    showEndAlert(nerds, shoots);
}
