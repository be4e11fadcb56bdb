// SPDX-License-Identifier: MIT
// Arbitrary bytes as the twenty box texts and the random values of a whole run.
// Input: up to 20 texts separated by '\n' (red, green, blue, percent of columns 0..4), then
// the bytes after the 20th separator as single-precision random values.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/canvas.h"
#include "core/random_grass.h"
#include "grass_fixture.h"

namespace {

constexpr int kTexts = 4 * kColumnCount;
constexpr ColorValue kUntouched = 0xABCDEF;

struct Input {
    std::array<std::string_view, kTexts> texts{};
    std::vector<float> values;
};

Input SplitInput(const std::uint8_t* data, std::size_t size) {
    Input input;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < kTexts && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\n');
        input.texts[i] = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    for (std::size_t at = 0; at + sizeof(float) <= rest.size(); at += sizeof(float)) {
        float value;
        std::memcpy(&value, rest.data() + at, sizeof value);
        input.values.push_back(value);
    }
    if (input.values.empty()) {
        input.values = {0.5f, 0.25f, 0.99f, 0.1f, 0.3f, 0.7f};
    }
    return input;
}

/// Fails loudly: the fuzzer records the input that got here.
void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

class EventCheck : public RunObserver {
  public:
    void RunStarted() override {
        Require(!started && !ended);
        started = true;
    }
    void RunEnded() override {
        Require(started && !ended);
        ended = true;
    }
    bool started = false;
    bool ended = false;
};

bool AllIn(const Canvas& canvas, ColorValue color) {
    const auto image = canvas.RetainedImage();
    return std::all_of(image.begin(), image.end(), [color](ColorValue p) { return p == color; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = SplitInput(data, size);
    const ColumnReader columns = [&input](int i) {
        return ReadColumn(input.texts[4 * i], input.texts[4 * i + 1], input.texts[4 * i + 2],
                          input.texts[4 * i + 3]);
    };
    Canvas tile(kTileSize, kTileSize);
    Canvas preview(kPreviewSize, kPreviewSize);
    tile.SetBackground(kUntouched);
    preview.SetBackground(kUntouched);
    ReplayRandomSource random(input.values);
    EventCheck events;
    const RunResult result =
        DrawRandomGrass(columns, tile, preview, nullptr, random, 0.0f, &events);
    Require(events.started && events.ended);
    // A run draws exactly when its target, rounded half to even, fits 16 bits: -32768.5 rounds
    // to -32768 and 32767.5 to 32768.
    const GrassShares& shares = result.shares;
    Require(result.drawn() == (shares.grassTotal != 0 && shares.tileTotal != 0 &&
                               shares.target >= -32768.5 && shares.target < 32767.5));
    for (ColorValue pixel : tile.RetainedImage()) {
        Require((pixel >> 24) == 0 || pixel == kUntouched);
    }
    if (result.drawn()) {
        Require(fixture::PreviewRepeatsTile(tile, preview));
    } else {
        Require(AllIn(tile, kUntouched) && AllIn(preview, kUntouched));
    }
    return 0;
}
