// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

/// The run's uniform random source: Next() yields single-precision values in [0, 1).
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual float Next() = 0;
    /// Changes the state so that the values that follow depend on `seed`.
    virtual void Reseed(float seed) = 0;
};

/// A single-precision value in [0, 1) from the top 24 bits of a 32-bit engine output: the
/// value is exact, and the largest is 1 - 2^-24, never 1.0.
float UnitFloatFromBits(std::uint32_t bits);

/// The program's own source: a Mersenne Twister whose state comes from the seed's bits.
class StandardRandomSource final : public RandomSource {
  public:
    StandardRandomSource() = default;
    explicit StandardRandomSource(float seed) { Reseed(seed); }

    /// UnitFloatFromBits of one engine output.
    float Next() override;
    void Reseed(float seed) override;

  private:
    std::mt19937 engine_;
};

/// Replays a fixed list of values, for tests and reproducible runs. Each Reseed starts the
/// list again; past its end it starts over. A value that is not in [0, 1) replays as 0, so no
/// list can push a draw outside the tile.
class ReplayRandomSource final : public RandomSource {
  public:
    explicit ReplayRandomSource(std::vector<float> values);

    float Next() override;
    void Reseed(float seed) override;

    /// How many values have been drawn since the last Reseed.
    std::size_t drawn() const { return drawn_; }

  private:
    std::vector<float> values_;
    std::size_t drawn_ = 0;
    std::size_t next_ = 0;  // drawn_ modulo the number of values
};
