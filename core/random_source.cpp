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
    const std::size_t at = drawn_++;
    return values_.empty() ? 0.0f : values_[at % values_.size()];
}

void ReplayRandomSource::Reseed(float) {
    drawn_ = 0;
}
