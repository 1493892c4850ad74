// The toolchain itself: the embedded server inside this process, reached
// through MySQL++, keeps a binary blob byte for byte.
#include <gtest/gtest.h>
#include <mysql++.h>
#include <mysql.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/TestSupport.h"

TEST(EmbeddedServer, StoresAndReadsBackABinaryBlob) {
    testing_support::TempDir folder("store-proof");
    std::string dataDir = folder / "data";
    std::filesystem::create_directories(dataDir);
    // The server's own system tables, so that it starts without complaints.
    std::filesystem::copy(std::string(STORE_TEMPLATE_DIR) + "/data/mysql", dataDir + "/mysql",
                          std::filesystem::copy_options::recursive);
    // A temporary folder of its own: a starting server empties its temporary
    // folder of other servers' tables.
    std::filesystem::create_directories(folder / "tmp");
    std::ofstream(folder / "my.ini") << "[server]\n"
                                     << "datadir=" << dataDir << "/\n"
                                     << "tmpdir=" << (folder / "tmp") << "\n"
                                     << "language=" << STORE_TEMPLATE_DIR << "/data\n"
                                     << "innodb_log_file_size=16M\n"
                                     << "innodb_use_native_aio=0\n";
    std::string program = "server", defaults = "--defaults-file=" + (folder / "my.ini");
    char* argv[] = {program.data(), defaults.data(), nullptr};
    ASSERT_EQ(0, mysql_library_init(2, argv, nullptr));

    std::string blob(100 * 1024, '\0');
    for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<char>((i * 7919) % 256);
    blob[0] = '\0';
    blob[1] = '\'';
    blob[2] = '\\';
    {
        mysqlpp::Connection conn(true);
        conn.set_option(new mysqlpp::UseEmbeddedConnectionOption());
        ASSERT_TRUE(conn.connect("", "", "", ""));
        conn.query("CREATE DATABASE proof").exec();
        ASSERT_TRUE(conn.select_db("proof"));
        conn.query("CREATE TABLE shapes (id INT PRIMARY KEY, shape LONGBLOB)").exec();
        mysqlpp::Query insert = conn.query();
        insert << "INSERT INTO shapes VALUES (1, " << mysqlpp::quote << blob << ")";
        insert.exec();

        mysqlpp::StoreQueryResult rows = conn.query("SELECT shape FROM shapes WHERE id = 1").store();
        ASSERT_EQ(1u, rows.num_rows());
        std::string back(rows[0][0].data(), rows[0][0].length());
        EXPECT_EQ(blob.size(), back.size());
        EXPECT_TRUE(blob == back);
    }
    mysql_library_end();
}
