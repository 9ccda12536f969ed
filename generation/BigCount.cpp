/*
 * Does whole-number arithmetic limb by limb, carrying or borrowing in base 10^9. The operators
 * change the number in place and end in trim, which leaves no zero limb on top. compare, toString
 * and log2 rely on that: a longer vector is a larger number, and an empty one is zero.
 */
#include "generation/BigCount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gen {

BigCount::BigCount(std::uint64_t value)
{
    for (; value > 0; value /= Base)
        limbs_.push_back(static_cast<std::uint32_t>(value % Base));
}

void BigCount::trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

BigCount& BigCount::operator*=(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % Base);
        carry = product / Base;
    }
    // The carry can reach factor - 1, which may exceed Base and so need two limbs: 4294967294
    // appends 294967294, then 4.
    for (; carry > 0; carry /= Base)
        limbs_.push_back(static_cast<std::uint32_t>(carry % Base));
    // A factor of 0 leaves only zero limbs, which must go.
    trim();
    return *this;
}

BigCount& BigCount::operator+=(const BigCount& other)
{
    // The extra limb takes a last carry.
    limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // At most 2 * Base - 1, which fits 32 bits.
        std::uint32_t sum = limbs_[i] + carry + (i < other.limbs_.size() ? other.limbs_[i] : 0);
        carry = sum >= Base ? 1 : 0;
        limbs_[i] = sum - carry * Base;
    }
    trim();
    return *this;
}

BigCount& BigCount::operator-=(const BigCount& other)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t d = std::int64_t{limbs_[i]} - borrow
            - (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
        borrow = d < 0 ? 1 : 0;
        // A negative digit borrows from the next limb: 0 - 1 stores 999999999.
        limbs_[i] = static_cast<std::uint32_t>(d + borrow * Base);
    }
    trim();
    return *this;
}

int BigCount::compare(std::uint64_t value) const
{
    const BigCount other(value);
    if (limbs_.size() != other.limbs_.size())
        return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;)
        if (limbs_[i] != other.limbs_[i])
            return limbs_[i] < other.limbs_[i] ? -1 : 1;
    return 0;
}

std::string BigCount::toString() const
{
    if (limbs_.empty())
        return "0";
    std::string text = std::to_string(limbs_.back());
    char part[16];
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
        // Lower limbs keep their leading zeros: limbs 5 and 1 print as 1000000005, not 15.
        std::snprintf(part, sizeof part, "%09u", static_cast<unsigned>(limbs_[i]));
        text += part;
    }
    return text;
}

long double BigCount::log2() const
{
    if (limbs_.empty())
        return -std::numeric_limits<long double>::infinity();
    // The top three limbs carry more digits than a long double holds.
    long double top = 0;
    const std::size_t n = limbs_.size();
    const std::size_t from = n > 3 ? n - 3 : 0;
    for (std::size_t i = n; i-- > from;)
        top = top * Base + limbs_[i];
    // Each limb left out scales the number by Base, which adds log2(Base).
    return std::log2(top) + static_cast<long double>(from) * std::log2(static_cast<long double>(Base));
}

}  // namespace gen
