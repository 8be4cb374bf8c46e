/*
 * Checks how BMessage stores typed values under names and hands them back. Values go in through
 * the Add calls and come out by name and index, either directly or through an out parameter with a
 * status. The tests share no state; they cover plain access, missing names, bad indexes and types,
 * and copying.
 */
#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"

namespace {

TEST(Message, CarriesACodeAndNamedFields) {
    BMessage m(FourCC("cEnd"));
    // The first character lands in the highest byte: c is 0x63, E 0x45, n 0x6E, d 0x64.
    EXPECT_EQ(m.what, 0x63456E64u);
    EXPECT_EQ(m.AddInt32("nerd", 200), B_OK);
    EXPECT_EQ(m.AddInt32("shoot", 57), B_OK);
    EXPECT_EQ(m.FindInt32("nerd"), 200);
    // An int32 second argument is an index and returns the value itself; the pointer form below
    // returns a status.
    EXPECT_EQ(m.FindInt32("shoot", int32(0)), 57);
    int32 v = 0;
    EXPECT_EQ(m.FindInt32("shoot", &v), B_OK);
    EXPECT_EQ(v, 57);
    EXPECT_EQ(m.CountFields(), 2);
    EXPECT_TRUE(m.HasField("nerd"));
}

TEST(Message, AMissingFieldIsAnErrorAndReadsAsZero) {
    BMessage m(FourCC("cEnd"));
    int32 v = 99;
    EXPECT_EQ(m.FindInt32("nerd", &v), B_NAME_NOT_FOUND);
    // A failed find leaves the caller's variable untouched, so a default set beforehand survives.
    EXPECT_EQ(v, 99);
    EXPECT_EQ(m.FindInt32("nerd"), 0);
    EXPECT_EQ(m.FindInt32("shoot", int32(0)), 0);
    EXPECT_FALSE(m.HasField("nerd"));
}

TEST(Message, IndexesAndTypesAreChecked) {
    BMessage m(1);
    m.AddInt32("k", 1);
    m.AddInt32("k", 2);
    EXPECT_EQ(m.FindInt32("k", 1), 2);
    int32 v = 0;
    // Two values under k occupy indexes 0 and 1, so 2 is one past the end.
    EXPECT_EQ(m.FindInt32("k", 2, &v), B_BAD_INDEX);
    EXPECT_EQ(m.FindInt32("k", -1, &v), B_BAD_INDEX);
    // The first add fixes the type of a name; a later add of another type is refused.
    EXPECT_EQ(m.AddFloat("k", 1.5f), B_BAD_TYPE);
    float f = 0;
    EXPECT_EQ(m.FindFloat("k", &f), B_BAD_TYPE);
    EXPECT_EQ(m.FindInt32(nullptr, &v), B_BAD_VALUE);
}

TEST(Message, EveryFieldTypeRoundTripsAndCopies) {
    BMessage m(B_KEY_DOWN);
    int marker = 0;
    m.AddInt64("when", 1234567890123LL);
    m.AddFloat("f", 2.5f);
    m.AddBool("b", true);
    m.AddPoint("where", BPoint(3, 4));
    // A lone 0xE9 byte is not valid UTF-8, so this also shows that strings keep their bytes
    // unchanged.
    m.AddString("bytes", "\xE9");
    m.AddPointer("p", &marker);
    BMessage copy(m);
    BMessage assigned;
    assigned = m;
    // Emptying the source before reading proves that both copies hold their own fields.
    m.MakeEmpty();
    EXPECT_EQ(m.CountFields(), 0);
    for (const BMessage* c : {&copy, &assigned}) {
        EXPECT_EQ(c->what, B_KEY_DOWN);
        int64 i64 = 0;
        float f = 0;
        bool b = false;
        BPoint p;
        const char* s = nullptr;
        void* ptr = nullptr;
        EXPECT_EQ(c->FindInt64("when", &i64), B_OK);
        EXPECT_EQ(i64, 1234567890123LL);
        EXPECT_EQ(c->FindFloat("f", &f), B_OK);
        EXPECT_EQ(f, 2.5f);
        EXPECT_EQ(c->FindBool("b", &b), B_OK);
        EXPECT_TRUE(b);
        EXPECT_EQ(c->FindPoint("where", &p), B_OK);
        EXPECT_EQ(p, BPoint(3, 4));
        EXPECT_EQ(c->FindString("bytes", &s), B_OK);
        EXPECT_STREQ(s, "\xE9");
        EXPECT_EQ(c->FindPointer("p", &ptr), B_OK);
        EXPECT_EQ(ptr, &marker);
    }
}

}  // namespace
