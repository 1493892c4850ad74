#include "bench/weighting/BenchStore.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/StringUtil.h"

namespace fs = std::filesystem;

namespace weighting_bench {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string TechID(int measure) { return plat::Format("T08-NE-InLt-B%06d", measure); }

std::string InputID(int measure, const std::string& vintage) {
    return plat::Format("OfS-w05-v%s-bCAv-eMsr-mNE-InLt-B%06d", vintage.c_str(), measure);
}

void Fill(CGlobal& global, int rows) {
    DataStore& store = *global.m_store;
    store.executeSQLStatement("DELETE FROM annual_sim");
    std::string sql;
    for (int i = 0; i < rows; ++i) {
        const std::string id = InputID(i / 5, kVintages[i % 5]);
        if (sql.empty())
            sql = "INSERT INTO annual_sim (ImpactID, LoadshapeID, LoadShapeID_EU, bldgtype, techid, time_stamp, "
                  "datasource, BaseTechDesc, Vint, impact001) VALUES ";
        else
            sql += ",";
        sql += "('" + id + "','" + id + "','" + id +
               "','Office - Small','" + TechID(i / 5) + "','2009-01-01 00:00:00','1','base desc','old'," +
               std::to_string(i) + ")";
        if ((i + 1) % 1000 == 0 || i + 1 == rows) {
            store.executeSQLStatement(sql);
            sql.clear();
        }
    }
}

void StoreShapes(CGlobal& global, int measures) {
    global.m_store->executeSQLStatement("DELETE FROM hourly_sim");
    for (int m = 0; m < measures; ++m)
        for (size_t k = 0; k < kVintages.size(); ++k) {
            CLoadshapeData shape;
            shape.sImpactID = shape.structInputData.sImpactID = InputID(m, kVintages[k]);
            shape.structInputData.dHourlyData.assign(8760, 0.0);
            shape.structInputData.dHourlyData[k] = 1.0;
            global.LoadLoadShapeTableRecordByCompressingStruct("bench", &shape, nullptr, "hourly_sim", 0, true);
        }
}

BenchFolders::BenchFolders() {
    char tmpl[] = "/tmp/weighting-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return;
    root_ = tmpl;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    fs::copy(STORE_TEMPLATE_DIR, root_ + "/Tresk_v3_0", fs::copy_options::recursive);
    fs::create_directories(ProgramFolder());
    plat::SetMessageSink(&sink_);
}

BenchFolders::~BenchFolders() {
    plat::SetMessageSink(nullptr);
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

}  // namespace weighting_bench
