// A module with one export, for the tests of loading.
extern "C" __attribute__((visibility("default"))) int SampleAnswer() { return 42; }
