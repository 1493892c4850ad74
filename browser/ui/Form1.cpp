/*
 * Builds the main window in code, runs the start-up and log-in, and holds what the pages share:
 * the database connection, the SSH tunnel, the colours, the user level and the update address. The
 * constructor goes through it in order, widgets first, then the lost-connection handler, then
 * settings, placement, colours and log-in, so its caller gets the window only when start-up is
 * over. Start-up, a double click on the status bar and CheckConnection all go through LogInToDB,
 * whose outcome decides whether the tabs are enabled, what the status bar says and whether an
 * update is offered. Closing the window writes the settings for the next run.
 */
#include "browser/ui/Form1.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "browser/core/LogIn.h"
#include "browser/core/VersionGate.h"
#include "browser/ui/ServerDiag.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

using namespace mirvane;

namespace {

// Red is the lowest byte, so 0x0000FF is pure red and 0xFF8000 gives red 0, green 128 and blue
// 255.
QColor FromBgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The layout has to stay a QVBoxLayout, because the About page casts it back to that type to add
// its rows. The parent owns the panel but does not lay it out; the caller does that.
QWidget* Panel(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setLayout(new QVBoxLayout);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    return w;
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("StatusBar1");
    for (int i = 0; i < 6; ++i) {
        Panels[i] = new QLabel(this);
        Panels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        if (i == 3) {
            Panels[i]->setAlignment(Qt::AlignCenter);
            Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
            Panels[i]->setFixedWidth(20);
        }
        // Panels 0 to 2 share the spare width equally; the others keep their own width, which is a
        // fixed 20 pixels for panel 3.
        addWidget(Panels[i], i < 3 ? 1 : 0);
    }
}

void TStatusBar::leaveEvent(QEvent* event) {
    emit mouseLeft();
    QStatusBar::leaveEvent(event);
}

void TStatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doubleClicked();
    // Accepting the event keeps the double click from travelling on to the parent window.
    event->accept();
}

// The filters take their popup runner from env_, so env_ must be declared before filters_ in the
// class, and env_.popups must not be null.
TForm1::TForm1(BrowserEnvironment env, QWidget* parent)
    : QMainWindow(parent),
      env_(std::move(env)),
      filters_(std::make_unique<TGridFilters>(this, *env_.popups,
                                              [this](const std::vector<std::string>& lines) { ShowSql(lines); })) {
    // FormCreate fills and recolours widgets and opens the database, so both the widgets and the
    // lost-connection handler have to be in place before it runs.
    BuildWindow();
    AWS_treskmirvane.OnConnectionLost = [this] { AWS_treskmirvaneConnectionLost(); };
    FormCreate();
}

TForm1::~TForm1() {
    // FormDestroy: database, then the channel, then the SSH client.
    AWS_treskmirvane.Close();
    // The database connection may run through this channel, so the channel is closed only after
    // it.
    TreskSSH.CloseChannel();
    TreskSSH.Disconnect();
}

// Tabs appear in the order they are added. The rest of the code looks a page up by its pointer
// rather than by a fixed number, so a new page may go anywhere in the row.
QWidget* TForm1::AddPage(const char* name, const char* caption) {
    QWidget* page = Panel(PageControl1, name);
    PageControl1->addTab(page, caption);
    return page;
}

void TForm1::BuildWindow() {
    setObjectName("Form1");
    resize(1395, 989);
    setMinimumSize(900, 700);
    QFont f("Arial");
    f.setPixelSize(14);
    setFont(f);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);

    panHeader = new QWidget(central);
    panHeader->setObjectName("panHeader");
    panHeader->setFixedHeight(53);
    auto* hl = new QHBoxLayout(panHeader);
    hl->setContentsMargins(6, 0, 6, 0);
    auto* titles = new QVBoxLayout;
    lblHeaderMain = new QLabel("Pelinor", panHeader);
    lblHeaderMain->setObjectName("lblHeaderMain");
    QFont hf("Times New Roman");
    hf.setPixelSize(40);
    lblHeaderMain->setFont(hf);
    lblHeaderMain->setStyleSheet("color: grey");
    lblHeaderMain->installEventFilter(this);
    titles->addWidget(lblHeaderMain);
    titles->addWidget(
        new QLabel("A utility for viewing Brennic's database of frozen Ex-Ante measure information", panHeader));
    hl->addLayout(titles, 1);
    btnGetUpdate = new QPushButton("Get Program Update!", panHeader);
    btnGetUpdate->setObjectName("btnGetUpdate");
    btnGetUpdate->hide();
    connect(btnGetUpdate, &QPushButton::clicked, this, [this] { btnGetUpdateClick(btnGetUpdate); });
    hl->addWidget(btnGetUpdate);
    infoMirvane = new QToolButton(panHeader);
    infoMirvane->setObjectName("infoMirvane");
    infoMirvane->setText("?");
    infoMirvane->setToolTip("Help for current screen");
    connect(infoMirvane, &QToolButton::clicked, this, [this] { infoMirvaneClick(); });
    hl->addWidget(infoMirvane);
    auto* logo = new QLabel("Brennic", panHeader);
    logo->setObjectName("panLogo");
    hl->addWidget(logo);
    layout->addWidget(panHeader);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName("PageControl1");
    // The tabs stay disabled until LogInToDB has an outcome: it enables them when there is no
    // connection or the version check passes.
    PageControl1->setEnabled(false);
    layout->addWidget(PageControl1, 1);
    TabIntro = AddPage("TabIntro", " Help ");
    TabMeasImp = AddPage("TabMeasImp", " Implementations ");
    TabAddMeas = AddPage("TabAddMeas", "Add Measure");
    TabWeights = AddPage("TabWeights", "Impact Weights");
    MeasuresPage = new TMeasuresPage(*this, PageControl1);
    PageControl1->addTab(MeasuresPage, "   Measures   ");
    TabMeasures = MeasuresPage;
    ImpactsPage = new TImpactsPage(*this, PageControl1);
    PageControl1->addTab(ImpactsPage, " Energy Impacts ");
    TabImpacts = ImpactsPage;
    TechPage = new TTechPage(*this, PageControl1);
    PageControl1->addTab(TechPage, " Technologies ");
    TabTech = TechPage;
    // The classification page is handed the technology page by reference, so that one must be
    // created first.
    ClassPage = new TClassPage(*this, *TechPage, PageControl1);
    PageControl1->addTab(ClassPage, " Classification Trees");
    TabClass = ClassPage;
    SupportPage = new TSupportPage(*this, PageControl1);
    PageControl1->addTab(SupportPage, " Support Tables ");
    TabSupport = SupportPage;
    // Connected only after the tabs are in: adding the first tab makes it current and emits this
    // signal, which would run the page change while the window is half built.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    // Help pages.
    PageControl2 = new QTabWidget(TabIntro);
    PageControl2->setObjectName("PageControl2");
    // The filter sees the resizes of the help tabs, from which PageControl2Resize works out the
    // width of a tab.
    PageControl2->installEventFilter(this);
    TabIntro->layout()->addWidget(PageControl2);
    auto helpPage = [&](const char* name, const char* caption) {
        QWidget* page = Panel(PageControl2, name);
        PageControl2->addTab(page, caption);
        return page;
    };
    QWidget* overview = helpPage("tabIntroOverview", "Overview");
    HTMLIntro = new HelpViewer(overview);
    HTMLIntro->setObjectName("HTMLIntro");
    QFont hv("Times New Roman");
    hv.setPointSize(14);
    HTMLIntro->document()->setDefaultFont(hv);
    overview->layout()->addWidget(HTMLIntro);
    panBrowse = Panel(helpPage("tabIntroBrowse", "Browse Tables"), "panBrowse");
    panMeasures = Panel(helpPage("tabIntroMeasures", "Measures"), "panMeasures");
    panEnergyImp = Panel(helpPage("tabIntroImpacts", "Energy Impacts"), "panEnergyImp");
    panTechnologies = Panel(helpPage("tabIntroTechs", "Technologies"), "panTechnologies");
    panDownload = Panel(helpPage("tabIntroDownload", "Save Tables"), "panDownload");
    // Panel gave these five a parent but no place in its layout; without this step they would not
    // follow the size of their page.
    for (QWidget* p : {panBrowse, panMeasures, panEnergyImp, panTechnologies, panDownload})
        p->parentWidget()->layout()->addWidget(p);

    // About page: its help text, the issues panel, update link, colours, SQL panel.
    QWidget* about = helpPage("tabIntroAbout", "About");
    auto* aboutTop = new QHBoxLayout;
    panAbout = Panel(about, "panAbout");
    aboutTop->addWidget(panAbout, 2);
    auto* issuesBox = new QGroupBox("Issues and Comments on current database:", about);
    issuesBox->setLayout(new QVBoxLayout);
    panIssues = Panel(issuesBox, "panIssues");
    issuesBox->layout()->addWidget(panIssues);
    aboutTop->addWidget(issuesBox, 1);
    static_cast<QVBoxLayout*>(about->layout())->addLayout(aboutTop, 1);
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel("Program download link:", about));
    edDownloadLink = new QLineEdit(about);
    edDownloadLink->setObjectName("edDownloadLink");
    edDownloadLink->setReadOnly(true);
    linkRow->addWidget(edDownloadLink, 1);
    btnGetIt = new QPushButton("Get It", about);
    btnGetIt->setObjectName("btnGetIt");
    btnGetIt->setToolTip("Download the latest version");
    // Shares its handler with btnGetUpdate. The handler opens the tooltip of the button it is
    // given, so this text is replaced once the version table supplies an address.
    connect(btnGetIt, &QPushButton::clicked, this, [this] { btnGetUpdateClick(btnGetIt); });
    linkRow->addWidget(btnGetIt);
    static_cast<QVBoxLayout*>(about->layout())->addLayout(linkRow);
    gbColors = new QGroupBox(" Set colors (temporary)", about);
    gbColors->setObjectName("gbColors");
    gbColors->hide();
    auto* cl = new QHBoxLayout(gbColors);
    auto colorButton = [&](const char* caption, void (TForm1::*handler)()) {
        auto* b = new QPushButton(caption, gbColors);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        cl->addWidget(b);
    };
    colorButton("LtBG", &TForm1::btnLightBackgroundClick);
    colorButton("DkBG", &TForm1::btnDarkBackgroundClick);
    colorButton("Menu", &TForm1::btnMenuColorClick);
    colorButton("default", &TForm1::btnDefaultColorsClick);
    about->layout()->addWidget(gbColors);
    btnSQLpanel = new QPushButton("Hide SQL Panel", about);
    btnSQLpanel->setObjectName("btnSQLpanel");
    connect(btnSQLpanel, &QPushButton::clicked, this, [this] { btnSQLpanelClick(); });
    about->layout()->addWidget(btnSQLpanel);
    panSQL = new QGroupBox("Latest SQL statement used:", about);
    panSQL->setObjectName("panSQL");
    panSQL->setLayout(new QVBoxLayout);
    memSQL = new QPlainTextEdit(panSQL);
    memSQL->setObjectName("memSQL");
    memSQL->setReadOnly(true);
    panSQL->layout()->addWidget(memSQL);
    about->layout()->addWidget(panSQL);

    // Classification pages.
    BuildClassPage();

    BuildTechPage();

    BuildImpactsPage();
    BuildTransferControls();
    BuildSupportPage();

    StatusBar1 = new TStatusBar(this);
    setStatusBar(StatusBar1);
    StatusBar1->Panels[0]->setText("connected to: <not yet connected>");
    StatusBar1->Panels[1]->setText("db: <none>");
    StatusBar1->Panels[2]->setText("logged in as: <not logged in>");
    connect(StatusBar1, &TStatusBar::doubleClicked, this, [this] { StatusBar1DblClick(); });
    connect(StatusBar1, &TStatusBar::mouseLeft, this, [this] { StatusBar1MouseLeave(); });
}

void TForm1::StartupLine(const std::string& line) {
    if (env_.splash) env_.splash->AddLine(line);
}

// Runs the start-up from settings to log-in and reports each stage to the splash window. The order
// matters: the settings decide on the tunnel and the placement, the key files can still rule the
// tunnel out, and the colours and tab states are set before the log-in may show a dialog.
void TForm1::FormCreate() {
    const std::string version = kProgramVersion;
    setWindowTitle(QString::fromStdString("Pelinor (version " + version + ")"));
    lblHeaderMain->setText("Pelinor");
    StartupLine("Starting Pelinor version " + version);
    StartupLine("");
    StartupLine("Loading HTML help text and intializing screen setup.");
    LoadOfflineHelp();
    IniFileName = PelinorIniPath();
    ReadSettings();
    // Comes after ReadSettings, since the saved placement is what may not fit this screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) FitToWorkArea(screen->availableGeometry());
    gbColors->show();
    UserLevel = 1;

    // The tunnel needs both key files beside the program.
    if (UseSSH) {
        const std::string hostKey = plat::JoinPath(env_.programFolder, env_.program.PublicHost + ".key");
        const std::string privateKey = plat::JoinPath(env_.programFolder, env_.program.PrivateKeyName + ".key");
        // Either file missing turns the tunnel off, and the log-in below then goes straight to the
        // public host.
        if (!plat::FileExists(hostKey) || !plat::FileExists(privateKey)) UseSSH = false;
    }
    WaitMs(env_.program.KeyCheckWaitMs);
    StartupLine(UseSSH ? "SSH keys found, will attempt to establish an SSH connection to the database."
                       : "SSH keys not found, will not attempt an SSH connection to the database.");
    if (!UseSSH) StartupLine(kDirectConnectionNotice);

    for (int i = 0; i < 4; ++i) MeasuresPage->measPanHeight[i] = MeasuresPage->measPan[i]->sizeHint().height();
    LoadScreenTips();

    PageControl1->setCurrentWidget(TabIntro);
    PageControl2->setCurrentIndex(0);
    ClassPage->PageControl3->setCurrentIndex(0);
    PageControl1->setTabEnabled(PageControl1->indexOf(TabTech), true);
    PageControl1->setTabEnabled(PageControl1->indexOf(TabImpacts), false);
    for (QWidget* hidden : {TabAddMeas, TabMeasImp, TabWeights})
        PageControl1->setTabVisible(PageControl1->indexOf(hidden), false);
    // The button starts out as "Hide SQL Panel", so this one click collapses the panel.
    btnSQLpanelClick();
    imgShowMeasTreeClick();
    spdLessClick();
    spdLessClick();
    spdEnLessClick();

    LightColor = DefaultLightColor;
    DarkColor = DefaultDarkColor;
    MenuColor = DefaultMenuColor;
    // Widgets are found by object name here, so this needs the finished window.
    SetColors();

    StartupLine("Attempting to establish database connection ...");
    std::string msg;
    // The first attempt uses the default account and asks nothing. Its result is judged by
    // Connected() below, because LogInToDB also returns true when no connection was made.
    LogInToDB(true, msg);
    // LogInToDB puts a bar between the connection text and the update notice when the version
    // check fails. "A|B" is written to the splash as A, an empty line and B.
    size_t bar = msg.find('|');
    if (bar != std::string::npos) {
        StartupLine(msg.substr(0, bar));
        StartupLine("");
        StartupLine(msg.substr(bar + 1));
    } else {
        StartupLine(msg);
    }
    if (!AWS_treskmirvane.Connected()) {
        StartupLine("Prompting user to login ...");
        // False comes back only for a port that is not valid; start-up then ends here, without the
        // help, the support tables or the final wait.
        if (!LogInToDB(false, msg)) return;
        StartupLine(AWS_treskmirvane.Connected() ? "Second attempt to connect was successful."
                                                 : "Second attempt to connect failed.");
    }
    if (AWS_treskmirvane.Connected()) {
        StartupLine("Updating help screens ...");
        LoadHelpScreens();
        StartupLine("Reading Support Table information ...");
        // A hidden button means that the version check offered no update. isHidden() is asked
        // because isVisible() is false for every child while the window itself is not yet shown.
        if (btnGetUpdate->isHidden()) BuildSupportPanels();
        OpenEditableSupportTable();
    }
    WaitMs(env_.program.SplashWaitMs);
}

// Takes the values of the last run from the ini file. Call it after BuildWindow, since it sets the
// IOU box, and before the tunnel and log-in steps, which use UseSSH and the SSL mode read here.
void TForm1::ReadSettings() {
    const std::string& ini = IniFileName;
    QDate lastVisit = pelinor_ini::LastVisit(ini);
    StartupLine(pelinor_ini::User(ini) + " last visited on " + FormatShortDate(lastVisit));
    UseSSH = pelinor_ini::Ssh(ini);
    AWS_treskmirvane.SslMode = pelinor_ini::SslMode(ini);
    SavedUser = pelinor_ini::User(ini);
    SavedPassword = ReadSavedPassword(ini, *env_.secrets);
    DesiredUserStatus = pelinor_ini::DesiredUserStatus(ini);
    // findText gives -1 for a name that is not in the list, which leaves the box with no
    // selection.
    ImpactsPage->cbDefIOU->setCurrentIndex(
        ImpactsPage->cbDefIOU->findText(QString::fromStdString(pelinor_ini::DefaultIOU(ini))));
    // Each of the four values may be missing on its own: with only Top saved, the window moves
    // vertically and keeps its x. A call to move also marks the window as placed, which
    // FitToWorkArea tests.
    if (auto top = pelinor_ini::Placement(ini, "Top")) move(x(), *top);
    if (auto left = pelinor_ini::Placement(ini, "Left")) move(*left, y());
    if (auto w = pelinor_ini::Placement(ini, "Width")) resize(*w, height());
    if (auto h = pelinor_ini::Placement(ini, "Height")) resize(width(), *h);
}

// Cuts the window to the screen's free area, first the minimum, then the size, then the position.
// On an area of 1280 by 680 the minimum of 900 by 700 becomes 900 by 680, and the design size of
// 1395 by 989 becomes 1280 by 680; with the old minimum still set, the height would stop at 700.
void TForm1::FitToWorkArea(const QRect& area) {
    // The design size and a saved placement may be larger than this screen.
    setMinimumSize(std::min(minimumWidth(), area.width()), std::min(minimumHeight(), area.height()));
    // The size must be settled before the position is clamped, as the window has to fit for the
    // upper bound not to fall below the lower. On an area from 0 to 1280, a window 1000 wide saved
    // at x 600 moves to 280.
    resize(std::min(width(), area.width()), std::min(height(), area.height()));
    // A saved position keeps the window on the area; without one the desktop places it.
    if (testAttribute(Qt::WA_Moved))
        move(std::clamp(x(), area.left(), area.left() + area.width() - width()),
             std::clamp(y(), area.top(), area.top() + area.height() - height()));
}

// Gathers what the next start reads back in ReadSettings. User and password are those last set on
// the connection, which can be the default account if nobody logged in by the dialog.
void TForm1::closeEvent(QCloseEvent* event) {
    ClosingValues v;
    v.user = AWS_treskmirvane.Username;
    v.rememberPassword = RememberPassword;
    v.password = AWS_treskmirvane.Password;
    v.useSsh = UseSSH;
    v.defaultIOU = ImpactsPage->cbDefIOU->currentText().toStdString();
    v.today = QDate::currentDate();
    v.top = y();
    v.left = x();
    v.width = width();
    v.height = height();
    WriteClosingSettings(IniFileName, v, *env_.secrets);
    QMainWindow::closeEvent(event);
}

// Connects with the default account at start-up, or with what the dialog returns otherwise. True
// does not mean connected: a failed attempt is reported in a message box and still returns true,
// so callers ask Connected(). False means that the port entered was not valid. Msg receives the
// outcome as text, with an update notice after a bar if the version check fails.
bool TForm1::LogInToDB(bool Startup, std::string& Msg) {
    Msg.clear();
    const ProgramSettings& p = env_.program;
    if (Startup) {
        AWS_treskmirvane.Username = p.DefaultUser;
        AWS_treskmirvane.Password = p.DefaultUserPassword;
        // Through the tunnel the database client talks to this machine's TunnelPort, and the
        // channel carries that on to the database port of the public host.
        AWS_treskmirvane.Server = UseSSH ? "localhost" : p.PublicHost;
        AWS_treskmirvane.Port = UseSSH ? p.TunnelPort : p.DatabasePort;
    } else {
        // The old connection is closed before the dialog opens, the database ahead of the tunnel
        // it may use. Cancelling the dialog therefore does not keep the earlier session.
        AWS_treskmirvane.Close();
        TreskSSH.CloseChannel();
        TreskSSH.Disconnect();
        // The queries go with their connection: nothing of the earlier
        // account stays on show, and each page is loaded anew for the next one.
        CloseQueries();
        TServerDiag dialog(p, env_.programFolder, this);
        dialog.edUserName->setText(QString::fromStdString(SavedUser));
        // "none" marks no remembered password: there is none to offer, and
        // nothing is remembered unless the user asks again.
        const bool remembered = SavedPassword != kNoSavedPassword;
        dialog.edPassword->setText(remembered ? QString::fromStdString(SavedPassword) : QString());
        dialog.cbRemember->setChecked(remembered);
        dialog.SetUseSsh(UseSSH);
        // A cancelled dialog changes none of the values, and the code below then connects again
        // with those already set.
        if (env_.serverDialog->Run(dialog)) {
            UseSSH = dialog.cbUseSSH->isChecked();
            RememberPassword = dialog.cbRemember->isChecked();
            ChangeProtocol(&AWS_treskmirvane, dialog.rbProtocol2->isChecked() ? 2.0 : 3.0);
            AWS_treskmirvane.Username = dialog.edUserName->text().toStdString();
            AWS_treskmirvane.Password = dialog.edPassword->text().toStdString();
            AWS_treskmirvane.Server = dialog.edServer->text().toStdString();
            const std::string port = dialog.edPort->text().toStdString();
            // Text that does not parse and a negative number both end below zero. The attempt
            // stops there with Msg empty and the connection closed.
            int value = ParseIntOr(port, -1);
            if (value < 0) {
                AfxMessageBox("'" + port + "' is not a valid integer value");
                return false;
            }
            AWS_treskmirvane.Port = value;
        }
    }

    // The tunnel has to stand before the database is opened, since Open connects to its local end.
    // Any failure in the block ends in a message box, and the Connected() test after it sorts out
    // the rest.
    try {
        if (UseSSH) {
            SshOptions o;
            o.Host = p.PublicHost;
            o.Port = p.SshPort;
            o.User = p.SshUser;
            o.PrivateKeyFile = plat::JoinPath(env_.programFolder, p.PrivateKeyName + ".key");
            o.Passphrase = p.KeyStoragePassword;
            o.HostKeyFile = plat::JoinPath(env_.programFolder, p.PublicHost + ".key");
            TreskSSH.Connect(o);
            // A channel that cannot be opened leaves a connected SSH client behind, so that is
            // dropped before the error goes on to the handlers below, which choose the message.
            try {
                TreskSSH.OpenChannel(p.TunnelPort, p.PublicHost, p.DatabasePort);
            } catch (...) {
                TreskSSH.Disconnect();
                throw;
            }
        }
        AWS_treskmirvane.Open();
    } catch (const PgError& e) {
        // Through the tunnel the database is the public host's.
        const std::string host = UseSSH ? p.PublicHost : AWS_treskmirvane.Server;
        const int port = UseSSH ? p.DatabasePort : AWS_treskmirvane.Port;
        // A refused account gets a text that names host, port and user; other database errors get
        // one about the connection itself.
        if (IsLogInRefused(e.Code()))
            AfxMessageBox(
                LogInRefusedText(host, port, AWS_treskmirvane.Username, e.Message(), e.Code(), e.Detail()));
        else
            AfxMessageBox(DatabaseErrorText(UseSSH, p.SshPort, port, e.Message(), e.Code(), e.Detail()));
    } catch (const SshError& e) {
        AfxMessageBox(SshErrorText(p.SshPort, p.DatabasePort, e.what()));
    } catch (const std::exception&) {
        AfxMessageBox(kOtherLogInError);
    }

    if (!AWS_treskmirvane.Connected()) {
        Msg = kNotConnected;
        StatusBar1->Panels[0]->setText("server: <not connected>");
        StatusBar1->Panels[1]->setText("database: <none>");
        StatusBar1->Panels[2]->setText("logged in as: <not logged in>");
        MeasuresPage->btnNewMsr->setEnabled(false);
        // The tabs are enabled even without a database, so that the help pages can still be read.
        PageControl1->setEnabled(true);
        return true;
    }
    // Judged by the open channel itself and not by the UseSSH setting.
    Msg = TreskSSH.ChannelOpen() ? kSecureConnection : kStandardConnection;
    if (!Startup) AfxMessageBox(Msg);
    // At start-up only the help is loaded here; FormCreate builds the support panels later, once
    // the version check has shown whether an update is offered. After a log-in by dialog they are
    // built at once.
    if (Startup)
        LoadHelpScreens();
    else
        BuildSupportPanels();
    std::string gate;
    // A version that fails the check keeps its connection but has all tabs disabled. The bar added
    // to Msg is what FormCreate splits on.
    if (CheckProgramVersion(gate)) {
        PageControl1->setEnabled(true);
    } else {
        AfxMessageBox(gate);
        Msg += std::string("|") + kUpdateNotice;
        PageControl1->setEnabled(false);
    }
    // A direct connection says whether anything encrypts it.
    StatusBar1->Panels[0]->setText(QString::fromStdString(
        UseSSH ? "SSH server: " + TreskSSH.Host()
               : "server: " + AWS_treskmirvane.Server +
                     (AWS_treskmirvane.TlsInUse() ? " (direct, TLS)" : " (direct, unencrypted)")));
    StatusBar1->Panels[1]->setText(QString::fromStdString("database: " + AWS_treskmirvane.Database));
    StatusBar1->Panels[2]->setText(QString::fromStdString("user name: " + AWS_treskmirvane.Username));
    // Worked out anew at each log-in, because it depends on the account as well as the status
    // wished for in the settings. The button for new measures shows only above level 1.
    UserLevel = UserLevelFor(AWS_treskmirvane.Username, DesiredUserStatus);
    MeasuresPage->btnNewMsr->setVisible(UserLevel > 1);
    return true;
}

// Probes the connection with a small query. If that fails, it logs in as at start-up, without a
// dialog and with the default account, so the user may differ afterwards. Returns whether there is
// a connection in the end.
bool TForm1::CheckConnection() {
    try {
        AWS_treskmirvane.Exec("Select count(*) from mirvane.\"mirvaneviewer\";");
    } catch (const PgError&) {
        std::string msg;
        LogInToDB(true, msg);
    }
    return AWS_treskmirvane.Connected();
}

void TForm1::StatusBar1DblClick() {
    std::string msg;
    LogInToDB(false, msg);
    // The page on show is loaded again for the account now logged in.
    if (AWS_treskmirvane.Connected()) PageControl1Change();
}

// Runs from LogInToDB right after the connection is closed. A new page that holds query results
// has to be added here, or it would go on showing rows of the earlier account.
void TForm1::CloseQueries() {
    MeasuresPage->CloseQueries();
    ClassPage->CloseQueries();
    TechPage->CloseQueries();
    SupportPage->CloseQueries();
    // The impacts: nothing loaded, as at start-up.
    ImpactsPage->CloseQueries();
    PageControl1->setTabEnabled(PageControl1->indexOf(TabImpacts), false);
}

void TForm1::AWS_treskmirvaneConnectionLost() { AfxMessageBox("connection lost"); }

// Reads the version table and applies its verdict: true lets the program be used, and Msg holds
// the text to show if not. Without a connection the answer is false with an empty Msg. It also
// updates the download address and the update button, so it is more than a query.
bool TForm1::CheckProgramVersion(std::string& Msg) {
    Msg.clear();
    if (!AWS_treskmirvane.Connected()) return false;
    std::vector<VersionRow> rows;
    try {
        // The rows are passed to EvaluateVersionRows in this order, by index.
        PgResult r = AWS_treskmirvane.Exec("Select * from mirvane.\"mirvaneviewer\" Order By \"index\";");
        for (int i = 0; i < r.Rows(); ++i) {
            VersionRow row;
            // An index that is empty or not a number counts as 0.
            row.index = ParseIntOr(r.Value(i, "index"), 0);
            row.version = r.Value(i, "version");
            row.compindex = ParseIntOr(r.Value(i, "compindex"), 0);
            row.updateURL = r.Value(i, "updateURL");
            rows.push_back(row);
        }
    } catch (const PgError&) {
        // A version table that cannot be read gates nothing.
        return true;
    }
    VersionGateResult result = EvaluateVersionRows(rows);
    // An empty address leaves the link and tooltip of an earlier check in place.
    if (!result.updateURL.empty()) {
        UpdateURL = result.updateURL;
        btnGetIt->setToolTip(QString::fromStdString(result.updateURL));
        edDownloadLink->setText(QString::fromStdString(result.updateURL));
    }
    if (result.showUpdate) {
        // The tooltip is not only a hint: btnGetUpdateClick opens whatever address it holds.
        btnGetUpdate->setToolTip(QString::fromStdString(result.updateURL));
        btnGetUpdate->show();
    }
    Msg = result.msg;
    return result.ok;
}

void TForm1::btnGetUpdateClick(QPushButton* button) {
    const std::string url = button->toolTip().toStdString();
    // Only a web address goes to the desktop; nothing is ever run.
    if (IsWebAddress(url)) env_.urls->Open(url);
}

void TForm1::LoadOfflineHelp() { HTMLIntro->setHtml(QString::fromStdString(OfflineHelpHtml())); }

// Loads the help texts from the database over the offline ones. Each panel gets a new viewer for
// its page; a page missing from the table leaves that panel as it was. Safe to repeat, since the
// earlier viewer is removed.
void TForm1::LoadHelpScreens() {
    const std::uint32_t color = LightColor;
    try {
        PgResult r = AWS_treskmirvane.Exec("Select * from mirvane.\"InterfaceContent\";");
        std::map<std::string, std::string> pages;
        // emplace keeps the first row when a name occurs twice.
        for (int i = 0; i < r.Rows(); ++i) pages.emplace(r.Value(i, "Name"), r.Value(i, "HTMLtext"));
        if (auto it = pages.find("Overview"); it != pages.end()) HTMLIntro->setHtml(QString::fromStdString(it->second));
        // Matched to kHelpPageKeys by position: entry k there names the page and font size for
        // panel k here, so both lists must change together.
        QWidget* targets[7] = {panBrowse, panMeasures, panEnergyImp, panTechnologies, panDownload, panAbout, panIssues};
        for (int k = 0; k < 7; ++k) {
            auto it = pages.find(kHelpPageKeys[k].name);
            if (it == pages.end()) continue;
            auto* viewer = new HelpViewer(targets[k]);
            viewer->setObjectName(QString("HTML") + kHelpPageKeys[k].name);
            QFont font = viewer->document()->defaultFont();
            font.setPointSize(kHelpPageKeys[k].fontSize);
            viewer->document()->setDefaultFont(font);
            QPalette pal = viewer->palette();
            pal.setColor(QPalette::Base, FromBgr(color));
            viewer->setPalette(pal);
            viewer->setHtml(QString::fromStdString(it->second));
            // A new load replaces the earlier viewer of the panel.
            for (HelpViewer* old : targets[k]->findChildren<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly))
                if (old != viewer) delete old;
            targets[k]->layout()->addWidget(viewer);
        }
    } catch (const std::exception&) {
        // Help pages that cannot be read leave what was loaded.
    }
}

// Opens the help page that belongs to the tab on show, found by the tab's object name; a tab not
// in the map gets the overview. Renaming a page object therefore also means changing this map.
void TForm1::infoMirvaneClick() {
    static const std::map<std::string, std::string> pages = {
        {"TabIntro", "tabIntroOverview"},  {"TabClass", "tabIntroBrowse"}, {"TabMeasures", "tabIntroMeasures"},
        {"TabImpacts", "tabIntroImpacts"}, {"TabTech", "tabIntroTechs"},   {"TabSupport", "tabIntroBrowse"}};
    auto it = pages.find(PageControl1->currentWidget()->objectName().toStdString());
    const QString target = QString::fromStdString(it == pages.end() ? "tabIntroOverview" : it->second);
    for (int i = 0; i < PageControl2->count(); ++i)
        if (PageControl2->widget(i)->objectName() == target) PageControl2->setCurrentIndex(i);
    // Selecting the tab that is already current emits no signal, so the page change is called
    // directly in that case.
    if (PageControl1->currentWidget() == TabIntro)
        PageControl1Change();
    else
        PageControl1->setCurrentWidget(TabIntro);
}

void TForm1::ShowSql(const std::vector<std::string>& lines) {
    // One replacement lays the memo out once, not once per line.
    QStringList text;
    for (const auto& line : lines) text << QString::fromStdString(line);
    memSQL->setPlainText(text.join('\n'));
}

void TForm1::ApplyColor(const char* name, std::uint32_t color) {
    // findChild searches only below the form, so the form's own name is tested first. A name that
    // is not found is skipped.
    QWidget* w = objectName() == name ? this : findChild<QWidget*>(name);
    if (!w) return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, FromBgr(color));
    w->setPalette(pal);
    // Without this a child widget would not paint the Window colour just set.
    w->setAutoFillBackground(true);
}

void TForm1::SetColors() {
    for (const char* name : {"Form1", "panTechs", "panSector", "panTech", "panUse", "panMeasure", "panEnGrid",
                             "panEnDefn", "panSuppGrid", "CategoryPanelGroup1"})
        ApplyColor(name, LightColor);
    // A text viewer paints its page in the Base colour and not in Window, so ApplyColor would not
    // reach it.
    QPalette pal = HTMLIntro->palette();
    pal.setColor(QPalette::Base, FromBgr(LightColor));
    HTMLIntro->setPalette(pal);
    for (const char* name : {"panInfo", "panTechsTop", "panSectorTree", "panTechTree", "panTechTree2", "panMeasTree",
                             "panUseTree", "sbMeasure", "panEnFilt", "panSuppBtns", "EnScrollBox", "panBrowse",
                             "panMeasures", "panTechnologies", "panEnergyImp", "panDownload"})
        ApplyColor(name, DarkColor);
    ApplyColor("panHeader", MenuColor);
}

// The colour is passed by reference, so a choice is stored straight in the form's own field. A
// cancelled dialog leaves it as it was. The message shows the number in decimal, 255 for pure red,
// and a null role leaves the message out.
void TForm1::ChooseColor(std::uint32_t& color, const char* role) {
    if (auto chosen = env_.colors->Choose(color)) {
        color = *chosen;
        if (role) AfxMessageBox("you've chosen color index: " + std::to_string(color) + role);
    }
    SetColors();
}

void TForm1::btnLightBackgroundClick() { ChooseColor(LightColor, " for the light background."); }
void TForm1::btnDarkBackgroundClick() { ChooseColor(DarkColor, nullptr); }
void TForm1::btnMenuColorClick() { ChooseColor(MenuColor, " for the menu."); }

void TForm1::btnDefaultColorsClick() {
    LightColor = DefaultLightColor;
    DarkColor = DefaultDarkColor;
    MenuColor = DefaultMenuColor;
    SetColors();
}

// The button's caption is the only record of whether the panel is open, so the texts here and in
// BuildWindow must match exactly.
void TForm1::btnSQLpanelClick() {
    if (btnSQLpanel->text() == "Hide SQL Panel") {
        panSQL->setMinimumHeight(1);
        panSQL->setMaximumHeight(1);
        btnSQLpanel->setText("Show SQL Panel");
    } else {
        // The maximum goes up first, since it was pinned to 1 when the panel was collapsed. The
        // full stored height then serves as a minimum for a moment and is halved at the end: with
        // a stored size of 200 the memo's minimum is 162 and the panel's ends at 100.
        panSQL->setMaximumHeight(QWIDGETSIZE_MAX);
        panSQL->setMinimumHeight(sqlStoredSize_);
        panSQL->resize(panSQL->width(), sqlStoredSize_);
        memSQL->setMinimumHeight(sqlStoredSize_ - 38);
        panSQL->setMinimumHeight(sqlStoredSize_ / 2);
        btnSQLpanel->setText("Hide SQL Panel");
    }
}

void TForm1::PageControl2Resize() {
    // Seven help pages share the width, less 10 pixels each: 1400 pixels give tabs of 190.
    const int width = PageControl2->width() / 7 - 10;
    PageControl2->setStyleSheet(QString("QTabBar::tab { width: %1px; }").arg(width));
}

void TForm1::lblHeaderMainMouseEnter() { lblHeaderMain->setText(QApplication::applicationName()); }
void TForm1::lblHeaderMainMouseLeave() { lblHeaderMain->setText("Pelinor"); }

void TForm1::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

// Watches the help tabs and the header label, on which BuildWindow installed it. It only reacts
// and then returns the base class's answer, so the widgets still receive their events.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PageControl2 && event->type() == QEvent::Resize) PageControl2Resize();
    // Resizing a page's list and definition panel arranges them anew.
    if (watched == lblHeaderMain && event->type() == QEvent::Enter) lblHeaderMainMouseEnter();
    if (watched == lblHeaderMain && event->type() == QEvent::Leave) lblHeaderMainMouseLeave();
    return QMainWindow::eventFilter(watched, event);
}

// The support grid has the grid pop-up menu of every grid.
void TForm1::BuildSupportPage() { AddGridPopupMenu(SupportPage->dbg_Support); }
