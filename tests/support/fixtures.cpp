#include "support/test_support.h"

namespace kzt_test {

std::string FixturePath(const std::string& relative) { return std::string(KZT_FIXTURES_DIR) + "/" + relative; }

}  // namespace kzt_test
