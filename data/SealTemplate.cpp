// Starts the embedded server once over the option file given and shuts it
// down cleanly, so the data folder it names can serve as a template.
//   store_template_seal <option file>
#include <mysql.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_template_seal <option file>\n");
        return 64;
    }
    std::string program = "server";
    std::string defaults = std::string("--defaults-file=") + argv[1];
    char* serverArgs[] = {program.data(), defaults.data(), nullptr};
    if (mysql_library_init(2, serverArgs, nullptr) != 0) {
        std::fprintf(stderr, "store_template_seal: the embedded server did not start with %s\n", defaults.c_str());
        return 1;
    }
    int status = 0;
    MYSQL* connection = mysql_init(nullptr);
    mysql_options(connection, MYSQL_OPT_USE_EMBEDDED_CONNECTION, nullptr);
    if (!mysql_real_connect(connection, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0) ||
        mysql_query(connection, "SELECT COUNT(*) FROM mysql.innodb_table_stats") != 0) {
        std::fprintf(stderr, "store_template_seal: %s\n", mysql_error(connection));
        status = 1;
    } else {
        mysql_free_result(mysql_store_result(connection));
    }
    mysql_close(connection);
    mysql_library_end();
    return status;
}
