// SPDX-License-Identifier: MIT
#include "core/random_source.h"

#include <bit>
#include <cstdint>

float UnitFloatFromBits(std::uint32_t bits) {
    // 24 bits fit a float's mantissa exactly; converting more of them could round up to 1.0.
    return static_cast<float>(bits >> 8) * 0x1.0p-24f;
}

float StandardRandomSource::Next() {
    return UnitFloatFromBits(static_cast<std::uint32_t>(engine_()));
}

void StandardRandomSource::Reseed(float seed) {
    engine_.seed(std::bit_cast<std::uint32_t>(seed));
}

namespace {

float UnitOrZero(float value) {
    return (value >= 0.0f && value < 1.0f) ? value : 0.0f;
}

}  // namespace

ReplayRandomSource::ReplayRandomSource(std::vector<float> values) : values_(std::move(values)) {
    for (float& value : values_) {
        value = UnitOrZero(value);
    }
}

float ReplayRandomSource::Next() {
    ++drawn_;
    if (values_.empty()) {
        return 0.0f;
    }
    // A wrap instead of a division: a run draws up to 6,528 values.
    if (next_ == values_.size()) {
        next_ = 0;
    }
    return values_[next_++];
}

void ReplayRandomSource::Reseed(float) {
    drawn_ = 0;
    next_ = 0;
}
