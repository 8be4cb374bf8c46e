/*
 * Passes the process arguments to zorbaltMain() and returns its status.
 */
#include "app/bZorbaltMain.h"

int main(int argc, char** argv) {
    return zorbaltMain(argc, argv);
}
