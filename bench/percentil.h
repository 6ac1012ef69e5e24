#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

// The value below which a share `p` (0 to 1) of the measures fall (0 without measures).
inline double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

}  // namespace bench
