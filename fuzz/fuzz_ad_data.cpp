// Fuzz target: arbitrary bytes as a placement settings file. Whatever the text, reading it must
// neither crash nor throw: a bad file is refused with a fault, a good one gives an asset.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/ad_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    // The first byte also picks the channel, so every channel-bound kind is exercised.
    const auto channel = QVRType::Channel(size > 0 ? data[0] % 8 : 0);
    std::string error;
    auto ad = ParseAdData(doc, channel, "Ad/Init/fuzz", error);
    if (ad && !error.empty()) __builtin_trap();  // an asset is never returned with a fault
    if (!ad && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
