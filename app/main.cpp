#include "app/bZorbaltMain.h"

int main() {
    return zorbaltMain();
}
