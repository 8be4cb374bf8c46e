/*
 * Frees a sprite's images, deleting a buffer both sets share once.
 */
#include "video/SbSprite.h"

SbSprite::~SbSprite() {
    delete[] mImage[0];
    if (mImage[1] != mImage[0]) delete[] mImage[1];
}
