/*
 * Loads a small add-on, looks up a function and a variable in it, and checks the error codes for
 * wrong names, dead ids and paths that hold no image.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/Kernel.h"

namespace {

TEST(Images, LoadsLooksUpByExactNameAndUnloads) {
    image_id image = load_add_on(ZORBALT_TEST_ADDON);
    ASSERT_GT(image, 0);
    void* symbol = nullptr;
    ASSERT_EQ(get_image_symbol(image, "zorbalt_test_answer", B_SYMBOL_TYPE_TEXT, &symbol), B_OK);
    auto answer = reinterpret_cast<int (*)(int)>(symbol);
    EXPECT_EQ(answer(20), 41);
    ASSERT_EQ(get_image_symbol(image, "zorbalt_test_counter", B_SYMBOL_TYPE_DATA, &symbol), B_OK);
    EXPECT_EQ(*static_cast<int*>(symbol), 41);
    symbol = reinterpret_cast<void*>(0x1);
    // One name is a letter short, the next differs only in case: a lookup by prefix or without
    // regard to case would find them.
    EXPECT_EQ(get_image_symbol(image, "zorbalt_test_answe", B_SYMBOL_TYPE_TEXT, &symbol),
              B_MISSING_SYMBOL);
    EXPECT_EQ(get_image_symbol(image, "Zorbalt_test_answer", B_SYMBOL_TYPE_TEXT, &symbol),
              B_MISSING_SYMBOL);
    EXPECT_EQ(unload_add_on(image), B_OK);
    // The first unload ends the id, and the addresses looked up through it must not be used after
    // that.
    EXPECT_EQ(unload_add_on(image), B_BAD_IMAGE_ID);
    EXPECT_EQ(get_image_symbol(image, "zorbalt_test_answer", B_SYMBOL_TYPE_TEXT, &symbol),
              B_BAD_IMAGE_ID);
}

TEST(Images, AFileThatIsNoImageGivesANegativeError) {
    std::string path = testing::TempDir() + "not_an_image.so";
    // The file has to exist, so that the load fails on its content and not with the
    // B_ENTRY_NOT_FOUND expected for a missing path.
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("this is plain text, not a shared object\n", f);
    std::fclose(f);
    EXPECT_LT(load_add_on(path.c_str()), 0);
    std::remove(path.c_str());
    EXPECT_EQ(load_add_on((testing::TempDir() + "no_such_file.so").c_str()), B_ENTRY_NOT_FOUND);
    EXPECT_LT(load_add_on(testing::TempDir().c_str()), 0);  // a folder
    EXPECT_EQ(load_add_on(nullptr), B_BAD_VALUE);
    EXPECT_EQ(load_add_on(""), B_BAD_VALUE);
}

TEST(Images, BadIdsGiveErrors) {
    void* symbol = nullptr;
    EXPECT_EQ(unload_add_on(-1), B_BAD_IMAGE_ID);
    EXPECT_EQ(unload_add_on(123456), B_BAD_IMAGE_ID);
    EXPECT_EQ(get_image_symbol(0, "x", B_SYMBOL_TYPE_ANY, &symbol), B_BAD_IMAGE_ID);
}

}  // namespace
