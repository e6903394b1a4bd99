// The benchmarks write their GIF files with the same encoder as the tests.
#include "../tests/html/images/gif_fixtures.cpp"
