// The benchmarks make their pictures with the same encoders as the tests.
#include "../tests/html/images/picture_fixtures.cpp"
