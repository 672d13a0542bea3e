// One 256-pixel tile composed from a base, three layers through their masks and the water
// outside a coastline, against copying one 256-pixel texture: the base's indexed art
// ("ratio"), and the ARGB texture the tile is handed on as when it shows water
// ("ratio_argb_copy"); and a tile whose coastline was not the last one cut ("ratio_new_coast").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "core/terrain/globetiles.h"
#include "core/terrain/testing/coast_files.h"

namespace tiletexture_bench {

void writeTileArt(const std::string& base, int type) {
    std::string pixels(256 * 256, '\0'), palette(768, static_cast<char>(type));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>((i * 7 + type) % 64);
    std::ofstream(base + ".RAW", std::ios::binary) << pixels;
    std::ofstream(base + ".ACT", std::ios::binary) << palette;
}

// Masks of the sample's shape: the south half, the east half and the south-east quarter.
void writeTileMask(const std::string& path, int layer) {
    std::vector<std::int32_t> words = {1, 1, 0};
    std::vector<std::int32_t> runs;
    bool copying = false;
    std::int32_t count = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool laid = layer == 0   ? y >= 128 + (x % 32) / 4
                              : layer == 1 ? x >= 128 + (y % 16)
                                           : x >= 128 && y >= 128;
            if (laid != copying) {
                runs.push_back(count);
                copying = laid;
                count = 0;
            }
            ++count;
        }
    runs.push_back(count);
    words.push_back(static_cast<std::int32_t>(runs.size()));
    words.insert(words.end(), runs.begin(), runs.end());
    std::ofstream out(path, std::ios::binary);
    for (std::int32_t w : words)
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>(w >> (8 * i) & 0xFF));
}

void BM_ComposeTileAgainstCopy(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zyl_tiletexture_bench";
    std::filesystem::create_directories(folder / "system" / "globe");
    std::filesystem::current_path(folder);
    for (int type : {0x10, 0x11, 0x12, 0x13, kWaterGroundType}) {
        char base[64];
        std::snprintf(base, sizeof base, "system/globe/%.2X035D", type);
        writeTileArt(base, type);
    }
    CMask masks[3];
    for (int i = 0; i < 3; ++i) {
        const std::string name = "layer" + std::to_string(i) + ".msk";
        writeTileMask(name, i);
        masks[i].Load(name.c_str());
    }
    // A coastline cell whose land is a five-sided island in the middle.
    CGroundArea area;
    area.polygons = new CGroundTypePolygonSet;
    coasttesting::addPolygon(*area.polygons, {{10, 10}, {70, 5}, {75, 40}, {40, 75}, {5, 50}});
    clearGlobeTileCaches();
    CTextureRGB tile;
    auto compose = [&] { composeTile(tile, 0x10121113u, 0, 0, &area, 256, 2, masks); };
    compose();  // the art in the cache
    for (auto _ : state) {
        compose();
        benchmark::DoNotOptimize(tile.indices);
    }
    CTextureRGB scratch, copy;
    CTextureRGB* art = getGroundTexture(0x10, 0, 0, 256, 2, scratch);
    // Two coastlines in turn: every composition works its crossings out anew, as the first
    // composition of a tile does.
    CGroundArea other;
    other.polygons = new CGroundTypePolygonSet;
    coasttesting::addPolygon(*other.polygons, {{11, 10}, {71, 5}, {76, 40}, {41, 75}, {6, 50}});
    CTextureRGB argb, argbCopy;
    argb.format = 2;
    argb.allocate(256, 256);
    const double argbSeconds = secondsPerCall(
        [&] {
            argbCopy.assign(argb);
            benchmark::DoNotOptimize(argbCopy.pixels32);
        },
        200);
    state.counters["us_per_argb_copy"] = argbSeconds * 1e6;
    // The sides in turns, in batches of about half a millisecond each, so that the copies are
    // timed in the same spells as the tiles.
    const STurnTimes turns = secondsPerCallInTurns(
        {
            {compose, 50},
            {[&] {
                 copy.assign(*art);
                 benchmark::DoNotOptimize(copy.indices);
             },
             200},
            {[&] {
                 composeTile(tile, 0x10121113u, 0, 0, &other, 256, 2, masks);
                 compose();
             },
             15},
        },
        25);
    const double composeSeconds = turns.best(0), copySeconds = turns.best(1), newCoastSeconds = turns.best(2) / 2;
    state.counters["us_per_new_coast_tile"] = newCoastSeconds * 1e6;
    state.counters["us_per_tile"] = composeSeconds * 1e6;
    state.counters["us_per_copy"] = copySeconds * 1e6;
    state.counters["ratio"] = turns.ratio(0, 1);
    state.counters["ratio_new_coast"] = turns.ratio(2, 1) / 2;
    state.counters["ratio_argb_copy"] = composeSeconds / argbSeconds;
    clearGlobeTileCaches();
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ComposeTileAgainstCopy)->Apply(fixedIterations)->Unit(benchmark::kMicrosecond);

}  // namespace tiletexture_bench
