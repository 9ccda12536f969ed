#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

// A whole number of any size, for counting the nicks a pattern can make
// (up to 99 to the 32nd): only what that needs, in base 10^9 limbs.
class BigCount {
public:
    BigCount(std::uint64_t value = 0);

    BigCount& operator*=(std::uint32_t factor);
    BigCount& operator+=(const BigCount& other);
    // Requires other <= *this.
    BigCount& operator-=(const BigCount& other);

    // -1, 0 or 1 as the number is below, equal to or above value.
    int compare(std::uint64_t value) const;
    std::string toString() const;
    long double log2() const;  // -infinity for zero

private:
    static constexpr std::uint32_t Base = 1'000'000'000;
    void trim();

    std::vector<std::uint32_t> limbs_;  // least significant first; none for zero
};

}  // namespace gen
