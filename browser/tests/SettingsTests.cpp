/*
 * Exercises the two settings files and the password handling that goes with them. Text is written
 * to a temporary folder and loaded back, and each broken entry must fall to its own default
 * without spoiling its neighbours. The closing test writes through WriteClosingSettings and reads
 * back through ReadSavedPassword, so the ini file and the secret store have to agree on whether a
 * password is kept. The ini itself must hold that password neither plain nor rotated.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "browser/core/ProgramSettings.h"
#include "browser/core/UserSettings.h"
#include "browser/tests/BrowserTestSupport.h"
#include "platform/IniFile.h"

using namespace mirvane;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

// Letters move 13 places and digits 5, half of their ranges, so a second pass restores the text: 0
// becomes 5 and 5 becomes 0, which turns "0459" into "5904". Case is kept, and other characters
// pass through unchanged.
TEST(ScramblePassword, RotatesDigitsAndLettersAndUndoesItself) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"abc", "nop"}, {"NOPxyz", "ABCklm"}, {"0459", "5904"}, {"a-b_c d!", "n-o_p q!"}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScramblePassword(c.in), c.out) << c.in;
        EXPECT_EQ(ScramblePassword(ScramblePassword(c.in)), c.in);
    }
}

TEST(ProgramSettings, ReadsTheFileAndKeepsDefaultsForBadValues) {
    TempDir dir;
    // Three kinds of bad value are mixed with good ones: text where a number belongs, a port above
    // 65535 and a negative wait. They must come back as 5433, 22 and 1500.
    WriteFile(dir / "MirvaneViewer.ini",
              "[Server]\nPublicHost=db.example\nDatabasePort=6543\nTunnelPort=abc\nSshPort=99999\n"
              "SshUser=viewer\nDefaultUser=u\nDefaultUserPassword=p\nPrivateKeyName=k\n"
              "KeyStoragePassword=s\n[Waits]\nKeyCheckWait=-3\nSplashWait=0\n");
    ProgramSettings s = LoadProgramSettings(dir / "MirvaneViewer.ini");
    EXPECT_EQ(s.PublicHost, "db.example");
    EXPECT_EQ(s.DatabasePort, 6543);
    EXPECT_EQ(s.TunnelPort, 5433);
    EXPECT_EQ(s.SshPort, 22);
    EXPECT_EQ(s.SshUser, "viewer");
    EXPECT_EQ(s.DefaultUserPassword, "p");
    EXPECT_EQ(s.KeyStoragePassword, "s");
    EXPECT_EQ(s.KeyCheckWaitMs, 1500);
    // Zero is a valid wait, so only negative numbers may be turned down here; a check for "greater
    // than zero" would break this.
    EXPECT_EQ(s.SplashWaitMs, 0);
}

TEST(ProgramSettings, ShippedFileHoldsTheUsualValues) {
    // This reads the ini from the source tree, so changing a shipped value means changing the
    // expectation below as well.
    ProgramSettings s = LoadProgramSettings(std::string(TEST_SOURCE_DIR) + "/../MirvaneViewer.ini");
    EXPECT_EQ(s.DatabasePort, 5432);
    EXPECT_EQ(s.TunnelPort, 5433);
    EXPECT_EQ(s.SshPort, 22);
    EXPECT_EQ(s.SshUser, "ssh_viewonly");
    EXPECT_EQ(s.DefaultUser, "mirvaneviewer");
    EXPECT_EQ(s.PrivateKeyName, "quilbonext");
    EXPECT_EQ(s.KeyCheckWaitMs, 1500);
    EXPECT_EQ(s.SplashWaitMs, 3000);
    EXPECT_EQ(s.NoticeWaitMs, 3000);
}

TEST(PelinorIni, MissingOrBadValuesGiveTheDefaults) {
    TempDir dir;
    const std::string ini = dir / "Pelinor.ini";
    // The ini does not exist yet at this point, so these readers must cope with a missing file as
    // well as with a missing key.
    EXPECT_EQ(pelinor_ini::LastVisit(ini), QDate::currentDate());
    EXPECT_EQ(pelinor_ini::User(ini), "mirvaneviewer");
    EXPECT_TRUE(pelinor_ini::Ssh(ini));
    EXPECT_EQ(pelinor_ini::EncryptPass(ini), "none");
    EXPECT_EQ(pelinor_ini::DesiredUserStatus(ini), 99);
    EXPECT_EQ(pelinor_ini::DefaultIOU(ini), "All");
    EXPECT_FALSE(pelinor_ini::Placement(ini, "Top"));
    WriteFile(ini,
              "[User]\nLastVisit=not a date\nDesiredUserStatus=two\n[LogIn]\nSSH=yes\n"
              "[Placement]\nTop=12x\nLeft=40\n");
    EXPECT_EQ(pelinor_ini::LastVisit(ini), QDate::currentDate());
    EXPECT_EQ(pelinor_ini::DesiredUserStatus(ini), 99);
    EXPECT_TRUE(pelinor_ini::Ssh(ini));
    // The whole value has to be a number; a parser that stops at the first bad character would
    // return 12 here.
    EXPECT_FALSE(pelinor_ini::Placement(ini, "Top"));
    EXPECT_EQ(pelinor_ini::Placement(ini, "Left"), 40);
    WriteFile(ini, "[LogIn]\nSSH=0\n");
    EXPECT_FALSE(pelinor_ini::Ssh(ini));
    // Any of the tried values other than 0 leaves SSH on: a missing key, "yes" and 7 all read as
    // true.
    WriteFile(ini, "[LogIn]\nSSH=7\n");
    EXPECT_TRUE(pelinor_ini::Ssh(ini));
}

TEST(PelinorIni, ShortDatesReadBackTheDateWritten) {
    // Day and month differ and are both below 13, so a writer and reader that disagree on their
    // order would return 3 September. The fallback is an invalid date, which can never equal d.
    QDate d(2026, 3, 9);
    EXPECT_EQ(ParseShortDate(FormatShortDate(d), QDate()), d);
}

TEST(PelinorIni, ClosingWritesInOrderAndNeverThePassword) {
    TempDir dir;
    const std::string ini = dir / "Pelinor.ini";
    FileSecretStore store(dir / "Pelinor.secret");
    // This key is not part of ClosingValues, so it shows that closing keeps what it does not own.
    WriteFile(ini, "[User]\nDesiredUserStatus=3\n");
    ClosingValues v;
    v.user = "IOU_pge";
    v.rememberPassword = true;
    v.password = "s3cret-pw";
    v.useSsh = false;
    v.defaultIOU = "SCE";
    v.today = QDate(2026, 12, 17);
    v.top = 10, v.left = 20, v.width = 1000, v.height = 800;
    WriteClosingSettings(ini, v, store);
    const std::string text = ReadFile(ini);
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    // The rotated form is ruled out too, because rotating it once more gives the password back.
    EXPECT_EQ(text.find(ScramblePassword("s3cret-pw")), std::string::npos);
    // DesiredUserStatus stays as the user wrote it; the rest follows the closing order.
    std::vector<std::string> order = {"DesiredUserStatus=3", "DefaultIOU=SCE", "LastVisit=",  "[LogIn]", "User=IOU_pge",
                                      "EncryptPass=",        "SSH=0",          "[Placement]", "Top=10",  "Left=20",
                                      "Width=1000",          "Height=800"};
    // Each search starts where the last part was found, so a part written too early is not found
    // and the test stops. Other lines may stand in between.
    size_t at = 0;
    for (const auto& part : order) {
        size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << " in\n" << text;
        at = found;
    }
    EXPECT_EQ(pelinor_ini::LastVisit(ini), QDate(2026, 12, 17));
    EXPECT_EQ(ReadSavedPassword(ini, store), "s3cret-pw");
    struct stat st {};
    ASSERT_EQ(stat((dir / "Pelinor.secret").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The password is still set in v, so the cleared flag alone must empty the store and put
    // "none" in the ini.
    v.rememberPassword = false;
    WriteClosingSettings(ini, v, store);
    EXPECT_EQ(pelinor_ini::EncryptPass(ini), "none");
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(ReadSavedPassword(ini, store), "none");
}

TEST(PelinorIni, OldRotatedPasswordIsReadAndMovedIntoTheStore) {
    TempDir dir;
    const std::string ini = dir / "Pelinor.ini";
    FileSecretStore store(dir / "Pelinor.secret");
    WriteFile(ini, "[LogIn]\nEncryptPass=nop\n");
    // "nop" is "abc" rotated. This read also changes state: it moves the password into the store
    // and replaces the ini value with the marker.
    EXPECT_EQ(ReadSavedPassword(ini, store), "abc");
    EXPECT_EQ(pelinor_ini::EncryptPass(ini), kProtectedMarker);
    EXPECT_EQ(ReadFile(ini).find("nop"), std::string::npos);
    // The ini now holds only the marker, so the second read has to get the password from the
    // store.
    EXPECT_EQ(ReadSavedPassword(ini, store), "abc");
    // A secret file others could read is not trusted.
    chmod((dir / "Pelinor.secret").c_str(), 0644);
    EXPECT_EQ(ReadSavedPassword(ini, store), "none");
}
