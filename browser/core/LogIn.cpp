/*
 * Decides a user's level from the user name and composes the texts shown about logging in. The
 * failure texts are put together from shared fragments: what is needed, what failed on which port,
 * what to try instead, then the raw message. Which one fits depends on how far the log-in got: no
 * tunnel, no database reached, or a server that answered and refused. The functions keep no state
 * and depend on their arguments alone.
 */
#include "browser/core/LogIn.h"

#include <algorithm>

namespace mirvane {

// These are visible to other files because the header declares them extern first; a const at
// namespace scope is otherwise private to its file.
const char* const kOtherLogInError = "Unable to connect to the database.";
const char* const kNotConnected = "PROBLEM: Not able to establish a connection to the Tresk-Mirvane database.";
const char* const kSecureConnection = "Secure and encrypted connection to the Tresk-Mirvane database established.";
const char* const kStandardConnection = "Standard remote connection to the Tresk-Mirvane database established.";
const char* const kDirectConnectionNotice =
    "Without SSH the connection to the database is direct and unencrypted unless the server's TLS is used.";
const char* const kUpdateNotice = "Notice: Program update is available and required!";
const char* const kLogInInfo =
    "The default user name and password can be used to view and download the Mirvanedb "
    "tables.  Brennic-assigned user names and passwords can be used to propose additions to "
    "specific tables in the database.\n\n"
    "An SSH connection establishes a secure and encrypted connection between the user's "
    "computer and the Mirvanedb server.  The two \"keys\" (files with a \".key\" extension) "
    "distributed with the program are required.";

namespace {

// The fragments are joined without separators, so the trailing spaces here and in the next one are
// needed. Breaks between paragraphs are "\r\r".
const char* const kNeedsInternet = "This program needs internet access to connect to the Mirvanedb server. ";
const char* const kOffline =
    "The database may be temporarily off-line. You can try logging in again by double-clicking "
    "on the status bar. ";
const char* const kOtherwise = "Otherwise, check your internet connection and try again later.";

// The ports named are the ones set, not the usual ones.
std::string NoSshConnection(int sshPort) {
    return "Currently, the program is not able to connect using an SSH connection over port " +
           std::to_string(sshPort) + ".\r\r";
}

}  // namespace

// Name parts may stand anywhere in the name, while "postgres" must be the whole name. A name
// holding "IOU_" gets 2 even if it also holds a part of a higher level, because that test comes
// first.
int UserLevelFor(const std::string& user, int desiredUserStatus) {
    auto has = [&](const char* part) { return user.find(part) != std::string::npos; };
    int level = 1;
    if (has("IOU_"))
        level = 2;
    else if (has("Dornley_") || has("Quorval_"))
        level = 3;
    else if (has("Velmar_") || user == "postgres")
        level = 4;
    // The desired status can lower a level but not raise it: "postgres" with 2 gets 2, a plain
    // name with 4 stays at 1.
    return std::min(level, desiredUserStatus);
}

std::string DatabaseErrorText(bool useSsh, int sshPort, int port, const std::string& message,
                              const std::string& code, const std::string& detail) {
    std::string text = kNeedsInternet;
    // The advice is the route not yet tried. With SSH on, the database port is not mentioned; with
    // SSH off, both ports are, the failed one first.
    if (useSsh) {
        text += NoSshConnection(sshPort);
        text += kOffline;
        text += "You can also turn off \"Use-SSH\" (on the log-in screen) and try logging in.\r\r";
    } else {
        text += "Currently, the program is not able to connect to the remote database using port " +
                std::to_string(port) + ".\r\r";
        text += kOffline;
        text += "You can also attempt an SSH connection over port " + std::to_string(sshPort) +
                " by turning on \"Use-SSH\" (on the log-in screen).\r\r";
    }
    text += kOtherwise;
    // Empty values leave their labels standing alone, as for an unreachable server, where
    // PgConnection::Open gives neither code nor detail.
    text += "\r\reMessage: " + message + ";\reErrorCode: " + code + "\reDetail: " + detail;
    return text;
}

// Leaves out the internet and off-line hints, since the server did answer; it names host, port and
// user so the user can see which log-in was refused.
std::string LogInRefusedText(const std::string& host, int port, const std::string& user, const std::string& message,
                             const std::string& code, const std::string& detail) {
    return "The Mirvanedb server " + host + " (port " + std::to_string(port) + ") refused the log-in of user \"" +
           user +
           "\". Check the user name and password, then log in again by double-clicking on the status "
           "bar.\r\reMessage: " +
           message + ";\reErrorCode: " + code + "\reDetail: " + detail;
}

// Takes no code or detail: without the tunnel there was no database session to report them.
std::string SshErrorText(int sshPort, int databasePort, const std::string& message) {
    std::string text = kNeedsInternet;
    text += NoSshConnection(sshPort);
    text += kOffline;
    text +=
        "You can also turn off \"Use-SSH\" (on the log-in screen) and try logging in with a "
        "remote connection on port " +
        std::to_string(databasePort) + ".\r\r";
    text += kOtherwise;
    text += "\r\reMessage: " + message;
    return text;
}

}  // namespace mirvane
