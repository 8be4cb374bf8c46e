/*
 * Paints the nerd on 32 x 32 pictures: walking, being shocked and lying dead. front(), side() and
 * xray() each give a bare figure on kClear, with no ring round it; walking(), electrocuted() and
 * corpse() then mirror, edit, turn or recolour that figure and call outline() themselves. The ring
 * has to wait, because a figure that already had one would carry it into the later edits. Within a
 * figure, later shapes lie on top of earlier ones.
 */
#include "tools/datagen/NerdPainter.h"

#include "tools/datagen/Inks.h"
#include "tools/datagen/Rng.h"

namespace zorbalt::datagen {

namespace {
constexpr int kSize = 32;
}

// The nerd's front and back share the body: a shirt with short sleeves,
// khaki trousers worn high, white socks and brown shoes.
void NerdPainter::arms(IndexedImage& img, int frame) {
    // The arms sit in columns 10 to 11 and 21 to 22, just outside the torso. In frame 0 the left
    // one is short, its hand on row 19 instead of 21; in frame 1 it is the other.
    const Inks& k = inks();
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 10 : 21;
        const int lift = ((side + frame) % 2 == 0) ? -2 : 0;  // the arm swung forward looks shorter
        img.fillRect(x, 14, 2, 3, k.shirt);
        img.fillRect(x, 17, 2, 4 + lift, k.skin);
        img.fillRect(x, 21 + lift, 2, 1, k.skinShade);
    }
}

void NerdPainter::legs(IndexedImage& img, int frame) {
    const Inks& k = inks();
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 12 : 17;
        // Same parity test as in arms(), but here even means standing: in frame 0 the left arm is
        // short and the right leg raised, so arms and legs swing crosswise. Changing one test
        // alone breaks the gait.
        const int up = ((side + frame) % 2 == 0) ? 0 : 2;  // the raised leg is shorter
        img.fillRect(x, 22, 4, 5 - up, k.pants);
        // The shade goes on the inner edge of each leg, column 15 or 17. Column 16 between them
        // stays clear here, and the outline fills it later.
        img.fillRect(side == 0 ? x + 3 : x, 22, 1, 5 - up, k.pantsShade);
        img.fillRect(x, 27 - up, 4, 1, k.sock);
        img.fillRect(x, 28 - up, 4, 2, k.shoe);
        img.set(side == 0 ? x - 1 : x + 4, 29 - up, k.shoe);
    }
}

IndexedImage NerdPainter::front(int frame, bool back) {
    const Inks& k = inks();
    IndexedImage img(kSize, kSize, kClear);
    legs(img, frame);
    arms(img, frame);
    // Torso and belt.
    img.fillRect(12, 14, 9, 8, k.shirt);
    img.fillRect(20, 14, 1, 7, k.shirtShade);
    img.fillRect(12, 21, 9, 1, k.outline);
    // Head.
    img.fillEllipse(16, 8, 5, 5, k.hair);
    if (back) {
        img.set(10, 9, k.skin);
        img.set(22, 9, k.skin);
        img.fillRect(13, 4, 2, 2, k.hairLight);
        img.fillRect(11, 8, 2, 1, k.outline);  // the arms of the glasses
        img.fillRect(20, 8, 2, 1, k.outline);
        img.fillRect(14, 14, 5, 1, k.shirtShade);  // collar
        img.fillRect(16, 21, 1, 1, k.outline);
        return img;
    }
    // Centred one row lower than the hair and one row flatter, so hair stays visible across the
    // top.
    img.fillEllipse(16, 9, 5, 4, k.skin);
    img.fillRect(11, 5, 1, 1, k.hair);
    img.fillRect(21, 5, 1, 1, k.hair);
    img.fillRect(12, 4, 9, 1, k.hair);
    img.fillRect(13, 3, 3, 2, k.hairLight);
    img.fillRect(12, 12, 9, 1, k.skinShade);
    // The glasses: two big square frames and a bridge.
    img.frameRect(11, 6, 5, 4, k.outline);
    img.frameRect(17, 6, 5, 4, k.outline);
    img.set(16, 7, k.outline);
    img.fillRect(12, 7, 3, 2, k.lens);
    img.fillRect(18, 7, 3, 2, k.lens);
    img.set(13, 8, k.outline);
    img.set(19, 8, k.outline);
    img.fillRect(15, 11, 3, 1, k.hairLight);  // mouth
    // Tie, pocket protector with pens, belt buckle.
    img.fillRect(16, 14, 1, 5, k.tie);
    img.fillRect(15, 18, 3, 2, k.tie);
    img.fillRect(18, 15, 2, 3, k.pocket);
    img.set(18, 14, k.red);
    img.set(19, 14, k.yellow);
    img.set(16, 21, k.yellow);
    return img;
}

// The figure looks right; walking() mirrors it for the other way. Frame 0 is the stride, and any
// other frame takes the passing pose.
IndexedImage NerdPainter::side(int frame) {
    const Inks& k = inks();
    IndexedImage img(kSize, kSize, kClear);
    // Legs: a stride, then the passing pose with the back foot lifted.
    if (frame == 0) {
        for (int y = 22; y < 28; ++y) {
            // t / 2 runs 0, 0, 1, 1, 2, 2, so the legs part by a column each on every second row:
            // the front one goes from column 15 to 17, the back one from 14 to 12.
            const int t = y - 22;
            img.fillRect(15 + t / 2, y, 3, 1, k.pants);      // front leg
            img.fillRect(14 - t / 2, y, 3, 1, k.pantsShade);  // back leg
        }
        img.fillRect(18, 27, 3, 1, k.sock);
        img.fillRect(18, 28, 5, 2, k.shoe);
        img.fillRect(11, 27, 3, 1, k.sock);
        img.fillRect(10, 28, 5, 2, k.shoe);
    } else {
        img.fillRect(13, 22, 3, 4, k.pantsShade);
        img.fillRect(11, 25, 3, 1, k.pantsShade);
        img.fillRect(10, 26, 3, 1, k.sock);
        img.fillRect(9, 27, 4, 2, k.shoe);
        img.fillRect(15, 22, 3, 5, k.pants);
        img.fillRect(15, 27, 3, 1, k.sock);
        img.fillRect(15, 28, 5, 2, k.shoe);
    }
    img.fillRect(13, 14, 6, 8, k.shirt);
    img.fillRect(13, 14, 1, 7, k.shirtShade);
    img.fillRect(13, 21, 6, 1, k.outline);
    img.fillRect(18, 14, 1, 5, k.tie);
    img.fillRect(16, 15, 2, 3, k.pocket);
    img.set(16, 14, k.red);
    img.set(17, 14, k.yellow);
    // The arm swings forward on the stride, back when passing.
    img.fillRect(15, 14, 2, 3, k.shirtShade);
    if (frame == 0) {
        for (int t = 0; t < 4; ++t) img.fillRect(16 + t, 17 + t, 2, 1, k.skin);
        img.fillRect(19, 20, 2, 2, k.skinShade);
    } else {
        for (int t = 0; t < 4; ++t) img.fillRect(14 - t, 17 + t, 2, 1, k.skin);
        img.fillRect(10, 20, 2, 2, k.skinShade);
    }
    // Head in profile: hair at the back, nose and one lens in front.
    img.fillEllipse(16, 8, 4, 5, k.skin);
    img.fillEllipse(15, 6, 4, 3, k.hair);
    img.fillRect(12, 6, 3, 5, k.hair);
    img.fillRect(14, 4, 3, 1, k.hairLight);
    img.set(21, 9, k.skin);
    img.set(21, 10, k.skinShade);
    img.set(15, 9, k.skinShade);  // ear
    img.fillRect(15, 8, 3, 1, k.outline);
    img.frameRect(17, 7, 4, 3, k.outline);
    img.fillRect(18, 8, 2, 1, k.lens);
    img.set(19, 8, k.outline);
    img.fillRect(18, 11, 2, 1, k.hairLight);
    img.fillRect(14, 12, 5, 1, k.skinShade);
    return img;
}

IndexedImage NerdPainter::walking(Facing facing, int frame) {
    IndexedImage img = facing == Facing::Down ? front(frame, false)
                       : facing == Facing::Up ? front(frame, true)
                                              : side(frame);
    // In a 32-wide picture column x goes to 31 - x, so the nose moves from column 21 to 10.
    if (facing == Facing::Left) img = img.mirrored();
    img.outline(kClear, inks().outline);
    return img;
}

// The classic cartoon shock: arms up, the skeleton shows through.
IndexedImage NerdPainter::xray() {
    const Inks& k = inks();
    IndexedImage img(kSize, kSize, kClear);
    // corpse() looks for this exact colour to char the flesh, so the two ink() calls have to keep
    // the same numbers.
    const uint8_t body = ink(0, 51, 102);
    img.fillEllipse(16, 8, 5, 5, body);
    img.fillRect(12, 14, 9, 8, body);
    img.fillRect(12, 22, 4, 7, body);
    img.fillRect(17, 22, 4, 7, body);
    img.fillRect(9, 5, 2, 10, body);
    img.fillRect(22, 5, 2, 10, body);
    img.fillRect(11, 14, 1, 2, body);
    img.fillRect(21, 14, 1, 2, body);
    // Bones.
    img.fillEllipse(16, 8, 4, 4, k.bone);
    img.fillRect(14, 12, 5, 1, k.boneShade);
    img.set(15, 12, k.outline);
    img.set(17, 12, k.outline);
    img.frameRect(11, 7, 5, 3, k.outline);
    img.frameRect(17, 7, 5, 3, k.outline);
    img.set(16, 7, k.outline);
    img.fillRect(12, 8, 3, 1, k.black);
    img.fillRect(18, 8, 3, 1, k.black);
    img.fillRect(16, 13, 1, 9, k.bone);
    // Ribs on rows 15, 17 and 19 cross the spine in column 16; the flesh colour shows between
    // them.
    for (int y = 15; y <= 19; y += 2) img.fillRect(13, y, 7, 1, k.bone);
    img.fillRect(13, 21, 7, 1, k.boneShade);
    img.fillRect(13, 22, 2, 7, k.bone);
    img.fillRect(18, 22, 2, 7, k.bone);
    img.fillRect(9, 5, 1, 10, k.bone);
    img.fillRect(23, 5, 1, 10, k.bone);
    img.fillRect(10, 14, 3, 1, k.bone);
    img.fillRect(20, 14, 3, 1, k.bone);
    return img;
}

IndexedImage NerdPainter::electrocuted(int frame) {
    const Inks& k = inks();
    if (frame == 0) {
        IndexedImage img = xray();
        img.outline(kClear, k.sparkBlue);
        img.outline(kClear, k.glow);
        return img;
    }
    IndexedImage img = front(0, false);
    // Arms thrown up and hair on end.
    img.fillRect(10, 13, 2, 9, kClear);
    img.fillRect(21, 13, 2, 9, kClear);
    img.fillRect(9, 5, 2, 4, k.skin);
    img.fillRect(9, 9, 2, 3, k.shirt);
    img.fillRect(22, 5, 2, 4, k.skin);
    img.fillRect(22, 9, 2, 3, k.shirt);
    img.fillRect(11, 12, 1, 2, k.shirt);
    img.fillRect(21, 12, 1, 2, k.shirt);
    for (int x = 12; x <= 20; x += 2) img.fillRect(x, 1, 1, 3, k.hair);
    img.fillRect(15, 11, 3, 2, k.outline);  // a scream
    img.outline(kClear, k.spark);
    // Sparks jumping off the body.
    const int zig[][4] = {{4, 4, 7, 8}, {7, 8, 4, 12}, {26, 18, 29, 22}, {29, 22, 26, 26},
                          {3, 22, 6, 25}, {27, 4, 25, 8}};
    // The lines come after the ring, so they stay one pixel thin. Some start where another ends,
    // at (7, 8) or (29, 22), and make a zigzag.
    for (const auto& z : zig) img.line(z[0], z[1], z[2], z[3], k.spark);
    return img;
}

IndexedImage NerdPainter::corpse(Death death) {
    const Inks& k = inks();
    // The death alone sets the seed, and each kind gets its own. Draws are taken in sequence, so
    // adding one shifts the scatter of those after it.
    Rng rng(0xC0FFEEu + uint64_t(death));
    // Turning sends row y to column 31 - y: the middle of the head goes from row 8 to column 23,
    // the soles from row 29 to column 2.
    IndexedImage body = front(0, false).turnedRight();  // lying down, head to the right
    IndexedImage img(kSize, kSize, kClear);
    switch (death) {
        case Death::Rifle: {
            img.fillEllipse(21, 18, 8, 5, k.blood);
            img.fillEllipse(23, 19, 5, 3, k.bloodDark);
            img.paste(body, 0, 0, kClear);
            img.outline(kClear, k.outline);
            // These drops come after the outline and so have no ring, unlike stray ones in the
            // explosion.
            for (int i = 0; i < 6; ++i) {
                const int x = 6 + rng.below(22);  // one draw per statement: argument order is unspecified
                img.set(x, 24 + rng.below(5), k.blood);
            }
            break;
        }
        case Death::Explosion: {
            img.fillEllipse(16, 16, 14, 10, k.char2);
            for (int i = 0; i < 40; ++i) {
                const int x = 2 + rng.below(28);
                img.set(x, 6 + rng.below(20), k.char1);
            }
            body.recolor(k.skin, k.char1);
            body.recolor(k.skinShade, k.char2);
            body.recolor(k.shirt, k.smoke);
            body.recolor(k.shirtShade, k.char1);
            body.recolor(k.pants, k.woodDark);
            body.recolor(k.pantsShade, k.shoe);
            body.recolor(k.hair, k.outline);
            body.recolor(k.hairLight, k.outline);
            for (int i = 0; i < 14; ++i) {  // torn clothes
                const int x = 2 + rng.below(26);
                // A hole in the body only: paste() skips kClear, so the scorch mark underneath
                // shows through.
                body.set(x, 10 + rng.below(12), kClear);
            }
            img.paste(body, 0, 0, kClear);
            img.fillRect(3, 4, 3, 2, k.shoe);  // a shoe flung off
            img.fillRect(26, 26, 3, 2, k.char1);
            for (int i = 0; i < 8; ++i) {
                const int x = 1 + rng.below(30);
                img.set(x, 1 + rng.below(30), k.blood);
            }
            img.outline(kClear, k.outline);
            break;
        }
        case Death::Crushed: {
            // Flattened to half height and a little wider: a pancake in a splash.
            img.fillEllipse(16, 16, 15, 8, k.blood);
            for (int i = 0; i < 10; ++i) {
                // Two draws in one declaration keep their order: declarators are evaluated left to
                // right, which function arguments need not be.
                const int x = rng.below(32), y = 4 + rng.below(24);
                img.fillCircle(x, y, 1, k.blood);
            }
            IndexedImage flat(kSize, kSize, kClear);
            // The body fills columns 2 to 28 and rows 10 to 22, 27 by 13 pixels, and is resampled
            // to 30 by 7 with the divisions rounding down: x = 29 reads column 28, y = 6 reads row
            // 21.
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 30; ++x) flat.set(1 + x, 13 + y, body.at(x * 27 / 30 + 2, 10 + y * 13 / 7));
            img.paste(flat, 0, 0, kClear);
            img.set(24, 15, k.white);  // broken lens glints
            img.set(26, 17, k.white);
            img.outline(kClear, k.bloodDark);
            break;
        }
        case Death::Electrocution: {
            img.fillEllipse(16, 17, 13, 8, k.char2);
            IndexedImage bones = xray().turnedRight();
            // The flesh turns as dark as the ring drawn later, and the bones stay pale on it.
            bones.recolor(ink(0, 51, 102), k.outline);
            img.paste(bones, 0, 0, kClear);
            for (int i = 0; i < 7; ++i) {
                const int x = 14 + rng.below(12);
                img.set(x, 2 + rng.below(6), k.smoke);
            }
            img.set(20, 1, k.steelLight);
            img.set(17, 3, k.steelLight);
            img.outline(kClear, k.outline);
            break;
        }
    }
    // A value matching no case would come back as a fully clear picture.
    return img;
}

}  // namespace zorbalt::datagen
