#include "platform/core/numbers.h"

#include <cmath>

namespace platform {

std::optional<long long> wholeNumberInRange(double value, long long minimum, long long maximum) {
  // Written so that NaN fails both comparisons.
  if (!(value >= static_cast<double>(minimum) && value <= static_cast<double>(maximum))) return std::nullopt;
  return static_cast<long long>(std::trunc(value));
}

}  // namespace platform
