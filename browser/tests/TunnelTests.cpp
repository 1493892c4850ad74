/*
 * Starts the program against a real local sshd that forwards to the shared database server, and
 * checks both the working tunnel and the ways it can fail. The setup struct brings up the daemon,
 * puts its key files into the program folder and writes settings that point to it; each test then
 * spoils what it needs to before it starts the form, since the connection is made during the
 * start. Results are read from the connection objects, the log lines, the message boxes and a
 * probe of the tunnel's local port.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "browser/core/LogIn.h"
#include "browser/tests/BrowserTestSupport.h"
#include "platform/Loopback.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

using namespace browser_test;

namespace {

// A program folder with the key files of a running sshd that forwards to the shared server.
struct TunnelSetup {
    // The members are initialised in the order of their declaration, so the harness and its folder
    // exist before sshd is given that folder for the keys.
    TunnelSetup() : settings(DirectSettings()), harness(settings) {
        sshd = std::make_unique<mirvane_testing::LocalSshd>(Server().Port(), harness.folder.Path(), "127.0.0.1.key",
                                                            "quilbonext.key", settings.KeyStoragePassword);
        // The port and user are known only once sshd runs, so the settings are completed here and
        // then passed on twice: to the harness and to the settings file in the program folder.
        settings.SshPort = sshd->Port();
        settings.SshUser = sshd->User();
        harness.settings = settings;
        harness.folder.Write(settings);
    }
    std::string KeyFile(const std::string& name) const { return harness.folder.Path() + "/" + name; }
    mirvane::ProgramSettings settings;
    Harness harness;
    // Declared last and so destroyed first, while the folder with its key files still exists.
    std::unique_ptr<mirvane_testing::LocalSshd> sshd;
};

// The SSH message names the port of the sshd the tunnel was to use.
bool IsSshMessage(const std::string& text, int sshPort, int databasePort) {
    // An empty detail gives the fixed beginning of the message, and the text only has to start
    // with it. The second test makes sure that this beginning really names the port, since both
    // sides come from the same function.
    const std::string whole = mirvane::SshErrorText(sshPort, databasePort, "");
    return text.rfind(whole, 0) == 0 && whole.find("over port " + std::to_string(sshPort) + ".") != std::string::npos;
}

}  // namespace

TEST(BrowserTunnel, StartGoesThroughSshd) {
    TunnelSetup t;
    auto form = t.harness.Start();
    ASSERT_TRUE(form->AWS_treskmirvane.Connected()) << ::testing::PrintToString(MessageTexts());
    EXPECT_TRUE(form->UseSSH);
    EXPECT_TRUE(form->TreskSSH.ChannelOpen());
    const auto& lines = t.harness.log.lines;
    // The log is checked by position, so a line added earlier in the start moves these indexes.
    EXPECT_EQ(lines[4], "SSH keys found, will attempt to establish an SSH connection to the database.");
    EXPECT_EQ(lines[6], mirvane::kSecureConnection);
    EXPECT_EQ(form->StatusBar1->Panel(0), "SSH server: 127.0.0.1");
    EXPECT_EQ(form->UserLevel, 1);
    // The server's peer is sshd, not this process.
    int clientPort = std::stoi(form->AWS_treskmirvane.Exec("SELECT inet_client_port()").Value(0, 0));
    EXPECT_FALSE(mirvane_testing::ProcessesWithLocalPort(clientPort, "sshd").empty());
    // A second connection through the same tunnel works too.
    mirvane::PgConnection second;
    second.Server = "127.0.0.1";
    second.Port = t.settings.TunnelPort;
    second.Username = "mirvaneviewer";
    second.Password = kViewPassword;
    second.Open();
    EXPECT_EQ(second.Exec("SELECT count(*) FROM mirvane.\"InterfaceContent\"").Value(0, 0), "8");
    // The tunnel goes when the window does.
    form.reset();
    EXPECT_FALSE(plat::LoopbackPortAnswers(t.settings.TunnelPort));
}

TEST(BrowserTunnel, SshFailuresReportTheSshMessageAndListenNowhere) {
    struct Case {
        const char* name;
        std::function<void(TunnelSetup&)> breakIt;
        const char* inMessage;
    } cases[] = {
        {"changed host key",
         [](TunnelSetup& t) { testing_support::WriteFile(t.KeyFile("127.0.0.1.key"), t.sshd->OtherHostPublicKey()); },
         "host key does not match"},
        {"wrong passphrase",
         [](TunnelSetup& t) {
             // The key files were set up with the earlier passphrase, so the one now written to
             // the settings no longer opens the private key.
             t.settings.KeyStoragePassword = "not-the-passphrase";
             t.harness.folder.Write(t.settings);
         },
         "private key could not be read"},
        {"sshd down", [](TunnelSetup& t) { t.sshd->Stop(); }, "eMessage: "},
        {"port taken", [](TunnelSetup&) {}, "Cannot listen on 127.0.0.1:"},
    };
    for (auto& c : cases) {
        // A new setup for each case, so that one kind of damage can't reach the next.
        TunnelSetup t;
        c.breakIt(t);
        int blocker = -1;
        if (std::string(c.name) == "port taken") {
            // The port is occupied here and not in the case's function, because the descriptor
            // must stay open during the start and be closed afterwards.
            blocker = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(t.settings.TunnelPort));
            ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            listen(blocker, 1);
        }
        auto form = t.harness.Start();
        EXPECT_FALSE(form->AWS_treskmirvane.Connected()) << c.name;
        EXPECT_FALSE(form->TreskSSH.Connected()) << c.name;
        auto texts = MessageTexts();
        // One message for each of the two attempts to connect, both with the same cause.
        ASSERT_EQ(texts.size(), 2u) << c.name;
        for (const auto& text : texts) {
            EXPECT_TRUE(IsSshMessage(text, t.settings.SshPort, t.settings.DatabasePort)) << c.name << ": " << text;
            EXPECT_NE(text.find(c.inMessage), std::string::npos) << c.name << ": " << text;
        }
        // While the blocker listens, the port would answer whatever the program did, so it is
        // probed only in the other cases. Closing the blocker frees the port for later tests.
        if (blocker >= 0)
            close(blocker);
        else
            EXPECT_FALSE(plat::LoopbackPortAnswers(t.settings.TunnelPort)) << c.name;
        EXPECT_EQ(t.harness.log.lines.back(), "Second attempt to connect failed.");
    }
}

TEST(BrowserTunnel, MissingKeyFileTurnsSshOff) {
    TunnelSetup t;
    // With a key file missing the program connects directly, unlike the failures above, where the
    // keys are there and it stays unconnected.
    unlink(t.KeyFile("quilbonext.key").c_str());
    auto form = t.harness.Start();
    EXPECT_FALSE(form->UseSSH);
    EXPECT_EQ(t.harness.log.lines[4], "SSH keys not found, will not attempt an SSH connection to the database.");
    EXPECT_EQ(t.harness.log.lines[5], mirvane::kDirectConnectionNotice);
    EXPECT_TRUE(form->AWS_treskmirvane.Connected());
    EXPECT_EQ(form->StatusBar1->Panel(0), "server: 127.0.0.1 (direct, unencrypted)");
}

TEST(BrowserTunnel, SavedTablesNameTheSshHost) {
    TunnelSetup t;
    auto form = t.harness.Start();
    ASSERT_TRUE(form->TreskSSH.ChannelOpen());
    // The database connection itself only knows "localhost", so the host in the saved file below
    // has to come from the SSH side.
    EXPECT_EQ(form->AWS_treskmirvane.Server, "localhost");
    testing_support::TempDir dir("tunnel-csv");
    const std::string file = dir / "support.csv";
    // The file name is queued before the download, which asks for it.
    t.harness.choosers.Choose(file);
    form->popDownloadClick(form->SupportPage->dbg_Support);
    std::string text;
    ASSERT_TRUE(plat::ReadFileBytes(file, text));
    // The heading ends with an empty line, lines end in CR LF, and the row of column names has a
    // comma after its last name too.
    EXPECT_NE(text.find(" while connected to 127.0.0.1 as mirvaneviewer.\r\n\r\n\"Code\",\"Name\",\r\n"),
              std::string::npos);
}
