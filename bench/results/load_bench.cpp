// The controller's load step over the embedded store: impacts per second for
// the annual bulk load plus the load-shape blob store over 1,000 impacts, each
// impact one unit, beside the same loads committing on their own; and
// GetLoadShape calls per second beside the same work by hand: the store's raw
// blob read of the row, zlib's inflate of the archive's entry and
// std::from_chars over its values (goal: at most 2 times). Both sides take
// turns going first over six rounds. A timed program: it makes its own
// per-user folder and store.
#include <stdlib.h>
#include <zlib.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "loadshape-contract/HourlyFile.h"
#include "controller/results/Global.h"
#include "platform/zip/Zip.h"
#include "platform/StringUtil.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

constexpr int kImpacts = 1000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string AnnualLine(const std::string& id, const std::vector<std::string>& names,
                       const std::vector<std::string>& types) {
    std::string line;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) line += ",";
        if (names[i] == "ImpactID")
            line += id;
        else if (types[i] == "datetime")
            line += "2010-03-05 14:03:59";
        else if (types[i].rfind("int", 0) == 0)
            line += "7";
        else if (IsNumericFieldType(types[i]))
            line += plat::Format("%.6f", i * 0.731);
        else
            line += names[i] + "-x";
    }
    return line;
}

std::string ShapeText(const std::string& id, int seed) {
    std::string text = "2008 Tresk Hourly Impacts\r\nTresk Impact ID," + id +
                       "\r\nLoadshape Type,Whole Building Normalized\r\n"
                       "Normalized Demand Savings (W/annual-kWh-savings),0,0\r\n"
                       "Calculation Type,Standard\r\nSimvra Base File,b,Simvra Measure File,m\r\n"
                       "Day Definition File,d,Report Configuration File,r\r\n"
                       "Reference Impact ID,na\r\nYear Basis,1991\r\nScale Basis,1.0000\r\n";
    for (int h = 0; h < kHoursPerYear; ++h) text += plat::Format("%.15g\r\n", (1 + (h * 7 + seed) % 24) / 109500.0);
    return text;
}

std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The archive's first entry inflated with zlib from its local header; false
// when it is not a deflated entry with its sizes in that header.
bool Inflate(const char* image, std::size_t size, std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(image);
    if (size < 30 || Le(p, 4) != 0x04034b50u || Le(p + 8, 2) != 8) return false;
    const std::uint32_t packed = Le(p + 18, 4), plain = Le(p + 22, 4);
    const std::size_t start = 30 + Le(p + 26, 2) + Le(p + 28, 2);
    if (plain == 0 || start + packed > size) return false;
    text.resize(plain);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(p + start);
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(text.data());
    z.avail_out = plain;
    const int status = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return status == Z_STREAM_END && z.total_out == plain;
}

// The values after the header lines of the load-shape text.
bool ParseValues(const std::string& text, int headerLines, std::vector<double>& values) {
    values.clear();
    const char* p = text.data();
    const char* end = p + text.size();
    for (int line = 0; line < headerLines && p < end; ++line) {
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!p) return false;
        ++p;
    }
    while (p < end) {
        double v = 0;
        const auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc()) return false;
        values.push_back(v);
        p = next;
        while (p < end && (*p == '\r' || *p == '\n' || *p == ',')) ++p;
    }
    return static_cast<int>(values.size()) == kHoursPerYear;
}

}  // namespace

int main() {
    bench_support::TempFolder folder("results-load-bench");
    if (folder.Path().empty()) return 1;
    const std::string& root = folder.Path();
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    fs::copy(STORE_TEMPLATE_DIR, root + "/Tresk_v3_0", fs::copy_options::recursive);
    const std::string files = root + "/files";
    fs::create_directories(files);

    int status = 0;
    {
        CGlobal global(false, "tresk2008.ini", "tresk2008");
        if (!global.m_store) return 1;
        std::vector<std::string> names, types;
        global.GetFieldNamesTypes("annual_sim", names, types, nullptr, 0);

        std::vector<std::string> ids;
        for (int i = 0; i < kImpacts; ++i) {
            const std::string id = plat::Format("T08-bench-%04d", i);
            ids.push_back(id);
            plat::WriteFileBytesAtomic(files + "/" + id + ".annual.csv",
                                       "first line\r\n" + AnnualLine(id, names, types) + "\r\n");
            plat::WriteSingleEntryZip(files + "/" + lsc::HourlyZipName(id), lsc::HourlyCsvName(id), ShapeText(id, i),
                                      plat::kZipDefaultLevel);
        }

        // The load step as the main run makes it, each impact one unit (its
        // annual row and load shape in one transaction), beside the same
        // loads each committing on its own; alternated over emptied tables.
        int failed = 0;
        auto loadAll = [&](bool unit) {
            global.m_store->executeSQLStatement("DELETE FROM annual_sim");
            global.m_store->executeSQLStatement("DELETE FROM hourly_sim");
            const auto start = std::chrono::steady_clock::now();
            for (const auto& id : ids) {
                const bool inUnit = unit && global.BeginImpactUnit(id, nullptr, 2);
                bool ok = global.LoadImpactsTableRecord(files + "/" + id + ".annual.csv", id, nullptr, true, 2);
                ok = global.LoadLoadshapesTableRecord(id, files + "/" + id, "bench", nullptr, true, false, 2) && ok;
                if (inUnit) ok = global.EndImpactUnit(ok, id, nullptr, 2);
                if (!ok) ++failed;
            }
            return Seconds(start);
        };
        double load = 1e30, loadOnTheirOwn = 1e30;
        for (int round = 0; round < 3; ++round) {
            loadOnTheirOwn = std::min(loadOnTheirOwn, loadAll(false));
            load = std::min(load, loadAll(true));
        }

        auto viaGetLoadShape = [&] {
            const auto start = std::chrono::steady_clock::now();
            CLoadshapeData shape;
            for (const auto& id : ids)
                if (!global.GetLoadShape(id, &shape, nullptr, "hourly_sim", 2)) ++failed;
            return Seconds(start);
        };
        auto byHand = [&] {
            const auto start = std::chrono::steady_clock::now();
            std::string text;
            std::vector<double> values;
            values.reserve(kHoursPerYear);
            for (const auto& id : ids) {
                char* buffer = nullptr;
                unsigned int length = 0;
                if (global.m_store->getSingleLoadShape(id, "hourly_sim", &buffer, length) != 1 ||
                    !Inflate(buffer, length, text) || !ParseValues(text, 10, values))
                    ++failed;
                delete[] buffer;
            }
            return Seconds(start);
        };
        const bench_support::Rounds reads = bench_support::TakeTurns(6, viaGetLoadShape, byHand);
        const double best = bench_support::Median(reads.a), bestRaw = bench_support::Median(reads.b);

        std::printf(
            "load step (annual bulk load + blob store, one unit per impact): %d impacts in %.3f s, "
            "%.0f impacts/s\n",
            kImpacts, load, kImpacts / load);
        std::printf(
            "the same loads each committing on their own: %.3f s, %.0f impacts/s; the unit costs "
            "%.2f times that\n",
            loadOnTheirOwn, kImpacts / loadOnTheirOwn, load / loadOnTheirOwn);
        std::printf("GetLoadShape: %.0f calls/s (%.1f us each)\n", kImpacts / best, best / kImpacts * 1e6);
        std::printf(
            "raw blob read + zlib inflate + std::from_chars of the same rows: %.0f/s (%.1f us each); "
            "GetLoadShape costs %.2f times that (max %.2f over 6 rounds; goal <= 2)\n",
            kImpacts / bestRaw, bestRaw / kImpacts * 1e6, bench_support::Median(reads.ratios), bench_support::Max(reads.ratios));
        if (failed) {
            std::printf("%d operations failed\n", failed);
            status = 1;
        }
    }
    return status;
}
