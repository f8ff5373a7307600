// The hard copy's work on every 200 ms tick: decoding all that has arrived
// (a whole dump behind 3 kB of stray bytes, the worst a full reply buffer
// holds) into the picture; and a saved window picture's BMP file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "output/hard_copy_image.h"
#include "output/picture.h"
#include "output/screen_dump.h"

namespace {

std::vector<std::uint8_t> fullBuffer() {
    std::vector<std::uint8_t> bytes(3609, 0x55);
    for (int b = 0; b < rfv::kDumpStrips; ++b) {
        for (char c : rfv::kStripMarker) bytes.push_back(static_cast<std::uint8_t>(c));
        for (int i = 0; i < rfv::kStripDataBytes; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i * 31 + b));
    }
    return bytes;
}

void BM_DecodeReceivedDumpIntoThePicture(benchmark::State& state) {
    const std::vector<std::uint8_t> received = fullBuffer();
    rfv::HardCopyImage image;
    for (auto _ : state) {
        const rfv::DecodedDump dump = rfv::decodeScreenDump(received);
        image.setRows(rfv::thinScreenRows(dump.screen));
        benchmark::DoNotOptimize(image.bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(received.size()));
}
BENCHMARK(BM_DecodeReceivedDumpIntoThePicture);

void BM_EncodeWindowBmp(benchmark::State& state) {
    const rfv::Image24 picture = rfv::Image24::filled(1024, 768, 10, 20, 30);
    for (auto _ : state) {
        auto file = rfv::encodeBmp24(picture);
        benchmark::DoNotOptimize(file->data());
    }
}
BENCHMARK(BM_EncodeWindowBmp);

}  // namespace

BENCHMARK_MAIN();
