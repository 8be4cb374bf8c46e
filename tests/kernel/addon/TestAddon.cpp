// A tiny add-on for the image tests: a function and a datum, looked up by
// their exact names.
extern "C" {
int zorbalt_test_answer(int x) { return x * 2 + 1; }
int zorbalt_test_counter = 41;
}
