#pragma once
// Numbers read from outside data (tables, files, answers of servers) turned
// into integers. A double outside an integer's range, NaN or an infinity
// cast to an integer is undefined behaviour; every such conversion goes
// through this one helper, which checks the range first.

#include <optional>

namespace platform {

// value truncated toward zero when value itself lies in [minimum, maximum];
// nothing otherwise (NaN and the infinities never do). The bounds are
// exact in a double (at most 2^53 in size).
std::optional<long long> wholeNumberInRange(double value, long long minimum, long long maximum);

}  // namespace platform
