/*
 * Prepares an object for weighting impacts: both constructors hand a program path to Construct,
 * which fills the lookup tables and then derives files and settings from that path. The order of
 * its steps matters, since the error log needs the application data folder, the INI reads need the
 * settled INI path, and loading the measure lists needs both the log and the list paths. Problems
 * along the way leave a part unset or show a message, and construction goes on. The database
 * connection is supplied afterwards through SetGlobalPtr.
 */
#include "controller/weighting/WeightImpacts.h"

#include <cstdint>
#include <exception>

#include "log-ini/IniReader.h"
#include "controller/identifiers/MeasureListLoading.h"
#include "controller/identifiers/StringConstants.h"
#include "log-ini/TimeStampedLog.h"
#include "controller/results/ResultsLog.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringUtil.h"

namespace {

namespace mv = MeasureVocabulary;

constexpr const char* kAppDataSubDir = "Tresk_v3_0";
constexpr std::int64_t kMaxErrorLogBytes = 100000000;
// Keys are read as into a buffer of MAX_PATH characters.
constexpr size_t kValueBuffer = 260;

}  // namespace

CWeightImpacts::CWeightImpacts() { Construct(plat::ExecutablePath()); }

CWeightImpacts::CWeightImpacts(const std::string& programPath) { Construct(programPath); }

CWeightImpacts::~CWeightImpacts() {
    try {
        // Close may throw a CFileException pointer, and an exception leaving a destructor would
        // end the program, so it is caught and released here.
        if (m_errorLogFile.IsOpen()) m_errorLogFile.Close();
    } catch (CFileException* e) {
        e->Delete();
    }
}

void CWeightImpacts::Construct(const std::string& programPath) {
    m_saWtsModeName = {mv::ScopeVintage, mv::UtilPGE, mv::UtilSCE, mv::UtilSDGE, mv::UtilSCG};
    // Indexed by vintageMode in CheckVintExistenceAndTimeStampForCZwMode, which tests the mode
    // against kVintageModeCount only. The order and number of entries must therefore stay in step
    // with the modes.
    m_saCZWtdImpactVintageField = {mv::ExVintEx, mv::ExVintPGx, mv::ExVintSCx, mv::ExVintSDx, mv::ExVintSGx};
    m_saCZWtdVintDesc = {mv::LabelExisting, mv::LabelPGEExisting, mv::LabelSCEExisting, mv::LabelSDGEExisting,
                         mv::LabelSCGExisting};
    m_saIOUTerrCZDesc = {mv::TerritoryPGE, mv::TerritorySCE, mv::TerritorySDGE, mv::TerritorySCG};
    m_mapUnit1CalcType = {{"Customer Average", "UnitCalcType1CA"},
                          {"2005 Code/Standard", "UnitCalcType1CD5"},
                          {"2008 Code/Standard", "UnitCalcType1CD8"},
                          {"2005 and 2008 Code/Standard", "UnitCalcType1CD5"},
                          {"Market Average", "UnitCalcType1MA"}};
    m_mapUnit2CalcType = {{"Customer Average", "UnitCalcType2CA"},
                          {"2005 Code/Standard", "UnitCalcType2CD5"},
                          {"2008 Code/Standard", "UnitCalcType2CD8"},
                          {"2005 and 2008 Code/Standard", "UnitCalcType2CD5"},
                          {"Market Average", "UnitCalcType2MA"}};
    // These descriptions are spelled exactly like the keys of the two unit maps above, so a case
    // code can be followed through: CaseCB8 gives "2005 and 2008 Code/Standard", which gives
    // "UnitCalcType1CD5", the same key as the 2005 case. A changed text has to change in all three
    // maps.
    m_mapCaseToCustBaseDesc = {{mv::CaseCAv, "Customer Average"},
                               {mv::CaseC05, "2005 Code/Standard"},
                               {mv::CaseC08, "2008 Code/Standard"},
                               {mv::CaseCB8, "2005 and 2008 Code/Standard"},
                               {mv::CaseMAv, "Market Average"}};
    m_mapCaseToCustBaseDescKey = {{mv::CaseCAv, "CustBasDesc_CA"},
                                  {mv::CaseC05, "CustBasDesc_CD5"},
                                  {mv::CaseC08, "CustBasDesc_CD8"},
                                  {mv::CaseCB8, "CustBasDesc_CD5"},
                                  {mv::CaseMAv, "CustBasDesc_MA"}};
    m_saCalcCodes = {"Calc1-CA", "Calc1-CS", "Calc1-MA", "Calc2-CA", "Calc2-CS",
                     "Calc2-MA", "Calc3-CA", "Calc3-CS", "Calc3-MA"};

    // Linux programs carry no ".exe": the INI of the program path is the path + ".ini".
    if (!programPath.empty()) {
        // For "/opt/run/prog" this gives "/opt/run/prog.ini" and the folder "/opt/run/". The
        // closing slash is required because file names are appended to m_strExeDir directly below.
        m_strIniFile = programPath + ".ini";
        m_strExeDir = plat::FolderOf(programPath);
        if (m_strExeDir.empty() || m_strExeDir.back() != '/') m_strExeDir += "/";
    }
    m_strProgramPath = programPath;

    try {
        m_strAppDataDir = GetAppDirFilePath(kAppDataSubDir);
    } catch (const std::exception&) {
        // OpenErrorLog takes an empty folder as the sign to open nothing, so a failed look-up
        // costs the log and not the object.
        m_strAppDataDir.clear();
    }
    OpenErrorLog();

    // Stays ahead of every GetProfileString call, as they all read from the m_strIniFile passed on
    // here. After a failure the reads still run, with whatever path it then holds.
    if (!GetIniFilePath(kAppDataSubDir)) AfxMessageBox("Failed To Find inifile Kestrun.ini \n");

    const std::string resList = plat::GetProfileString(m_strIniFile, "files", "ResidentialMeasureList ",
                                                       "Tresk08MeasureList_Res.csv", kValueBuffer);
    // The INI value is appended to the program's folder, so it has to be a name relative to it. An
    // empty value leaves the member as it was.
    if (!resList.empty()) m_strResMeasureListFile = m_strExeDir + resList;
    const std::string nonResList = plat::GetProfileString(m_strIniFile, "files", "NonResidentialMeasureList  ",
                                                          "Tresk08MeasureList_NonRes.csv", kValueBuffer);
    if (!nonResList.empty()) m_strNonResMeasureListFile = m_strExeDir + nonResList;
    m_strMissingInputIDsFile = m_strExeDir + "MissingInputImpactIDs.txt";

    // Runs after OpenErrorLog and the two list paths, which it uses. When the log did not open,
    // the loader gets a null log instead of a closed file.
    LoadMeasureLists(
        {m_ResMeasureList, m_strResMeasureListFile, m_NonResMeasureList, m_strNonResMeasureListFile},
        {m_bIncludePhase0Measures, m_bIncludePhase1Measures, m_bIncludePhase2Measures, m_bIncludePhase3Measures},
        m_errorLogFile.IsOpen() ? &m_errorLogFile : nullptr,
        [this](const std::string& line) { WriteLogLineQuietly(&m_errorLogFile, line); }, m_RunID.m_cTechID);

    m_bConnectToMysqlDBase = true;
    const std::string connect = plat::GetProfileString(m_strIniFile, "preferences", "ConnectToMysqlDBase", "TRUE",
                                                       kValueBuffer);
    // Only "TRUE", in any letter case, keeps the connection on; "1" or "yes" turns it off, while
    // an empty value leaves the default of true.
    if (!connect.empty()) m_bConnectToMysqlDBase = plat::EqualsNoCase(connect, "TRUE");
}

void CWeightImpacts::OpenErrorLog() {
    if (m_strAppDataDir.empty()) return;
    const std::string path = plat::JoinPath(m_strAppDataDir, "WeightImpactsErrorLog.txt");
    // modeNoTruncate keeps the lines of earlier runs when the file exists, and shareDenyWrite
    // refuses a second writer. On failure the log just stays closed, which Construct checks with
    // IsOpen.
    if (!m_errorLogFile.Open(path.c_str(),
                             CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite))
        return;
    StartLogAtEnd(m_errorLogFile, path, kMaxErrorLogBytes);
}

bool CWeightImpacts::GetIniFilePath(const std::string& appDataSubDir) {
    return ProgramIniPath(m_strProgramPath, appDataSubDir, m_strIniFile);
}

// A null pointer is refused and the earlier one kept. The object is not owned: the destructor does
// not delete it, so it must outlive its use by the freshness checks, which query through its
// m_store.
bool CWeightImpacts::SetGlobalPtr(CGlobal* pGlobal) {
    if (!pGlobal) return false;
    m_pGlobal = pGlobal;
    return true;
}

// Logs whatever m_strMsg holds, so the caller fills that first. The leading :: is needed because
// the member's own name hides the free function.
void CWeightImpacts::LogAbove(int level, int threshold, CFile* log) { ::LogAbove(level, threshold, log, m_strMsg); }
