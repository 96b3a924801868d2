// The real main form, built in-process on the offscreen platform, against an HTTP server on
// 127.0.0.1:80. Runs inside a private network namespace in which the compiled-in page host
// resolves to 127.0.0.1 through /etc/hosts, which the tests may rewrite.

#include "ChildServer.h"
#include "Cp932Conversion.h"
#include "CurlEncodings.h"
#include "FailureMark.h"
#include "FeedMode.h"
#include "HeadlineParser.h"
#include "Iconv.h"
#include "KanjiConversion.h"
#include "LoopbackServer.h"
#include "SourceCacheFile.h"
#include "SourceRequest.h"
#include "SourcesDialog.h"
#include "TShape.h"
#include "TestApplication.h"
#include "Unit1.h"
#include "WindowState.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// The program's application for every test of this executable.
const auto* const Application =
    testing::AddGlobalTestEnvironment(new TestApplication(TestApplication::Kind::Program));

const std::string NoConnectionMessage = ToShiftJis("インターネットに接続できません");

std::string FileText(const char* path) {
    QFile file(QString::fromUtf8(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

std::string SamplePage() {
    return FileText(SAMPLE_PAGE);
}

using Script = LoopbackServer::Script;

Script Page(int status, const std::string& body, const std::string& headers = "") {
    return [=](LoopbackServer::Connection& connection) {
        connection.Send(HttpAnswer(std::to_string(status) + " Whatever", headers, body));
    };
}

Script Silence() {
    return [](LoopbackServer::Connection& connection) {
        connection.Idle(std::chrono::seconds(30));
    };
}

using Captions = std::array<std::string, 14>;

Captions ExpectedCaptions(const std::string& page) {
    const HeadlineRows rows = ExtractHeadlines(EucToSjis(page));
    Captions captions;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        captions[row] = rows[row].Title;
        captions[row + 7] = rows[row].Link;
    }
    return captions;
}

// A page's titles as feed mode shows them, in UTF-8 like every source's.
Captions InUtf8(Captions captions) {
    for (std::size_t row = 0; row < 7; ++row)
        captions[row] = Cp932ToUtf8(captions[row]);
    return captions;
}

Captions CurrentCaptions() {
    Captions captions;
    const auto titles = Form1->TitleLabels();
    const auto links = Form1->LinkLabels();
    for (std::size_t row = 0; row < 7; ++row) {
        captions[row] = titles[row]->Caption();
        captions[row + 7] = links[row]->Caption();
    }
    return captions;
}

std::string PageHost() {
    return MARQUEL_TEST_PAGE_HOST;
}

// The namespace's hosts file as netns-run wrote it, with the page host on loopback.
const std::string& HostsWithThePageHost() {
    static const std::string hosts = FileText("/etc/hosts");
    return hosts;
}

std::string WithoutLinesEndingIn(const std::string& text, const std::string& ending) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with(ending))
            kept += line + "\n";
    }
    return kept;
}

void PageHostResolves(bool resolves) {
    // Only the namespace's private copy may be rewritten, never the machine's own file.
    ASSERT_NE(std::getenv("MARQUEL_PRIVATE_NETNS"), nullptr)
        << "run inside tests/support/netns-run";
    const std::string& resolving = HostsWithThePageHost();
    std::ofstream("/etc/hosts", std::ios::trunc)
        << (resolves ? resolving : WithoutLinesEndingIn(resolving, " " + PageHost()));
}

// The marks of new headlines, row 1 first (TShape has no meta-object of its own, so findChildren
// would take any widget for one).
std::vector<TShape*> NewMarks() {
    std::vector<TShape*> marks;
    for (QObject* child : Form1->children())
        if (auto* mark = dynamic_cast<TShape*>(child))
            marks.push_back(mark);
    return marks;
}

// Qt shows an icon that sits in an XEmbed tray in a top-level window of this class.
bool EmbeddedTrayIconShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->inherits("QSystemTrayIconSys") && window->isVisible();
    });
}

QImage PictureOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        PageHostResolves(true);
        ASSERT_TRUE(stateHome.isValid());
        qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    }
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
    }

    void StartServer(Script script) { server.emplace(std::move(script), 80); }
    virtual void CreateForm() { TApplication::Instance().CreateForm(Form1); }
    // The message of the exception of type Error that the start must raise.
    template <class Error> std::string FailedStartMessage() {
        try {
            CreateForm();
        } catch (const Error& error) {
            return error.Message;
        }
        ADD_FAILURE() << "the start did not fail";
        return {};
    }
    // Lets the timer tick every few milliseconds and waits for that many more requests.
    void TickUntilRequests(std::size_t count) {
        Form1->Timer1->SetInterval(20);
        Form1->Timer1->SetEnabled(true);
        ASSERT_TRUE(SpinUntil([&] { return server->Requests().size() >= count; }));
        Form1->Timer1->SetEnabled(false);
        RunPostedWork(); // the error box of a failed refresh opens once its tick has returned
    }

    // Refreshes while a timer calls for further refreshes every 50 ms, as ticks would during the
    // fetch; returns how many it called for.
    static int RefreshWhileTicking() {
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            TApplication::Instance().Guarded([] { UpdateHeadlines(); });
        });
        tick.start(50);
        TApplication::Instance().Guarded([] { UpdateHeadlines(); });
        return ticks;
    }

    std::optional<LoopbackServer> server;
    std::vector<std::string> sources; // none: the compiled-in page
    ErrorBoxWatcher boxes;
    QTemporaryDir stateHome; // where the window's place is remembered
};

TEST_F(FormTest, FirstRefreshFillsAllRowsBeforeTheWindowIsShown) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    EXPECT_FALSE(Form1->isVisible());
    const Captions captions = CurrentCaptions();
    EXPECT_EQ(captions, ExpectedCaptions(SamplePage()));
    EXPECT_EQ(captions[0], ToShiftJis("衆院予算委で補正予算案を可決"));
    EXPECT_EQ(captions[7], "http://news.example.co.jp/20231212/pol/a001.html");
    ASSERT_EQ(server->Requests().size(), 1u);
    EXPECT_EQ(server->Requests()[0], "GET / HTTP/1.0\r\nHost: " + PageHost() + "\r\n\r\n");
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A table row's name as a test name: its words joined by underscores.
template <class Row> std::string RowName(const testing::TestParamInfo<Row>& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

struct TickCase {
    const char* name;
    Script answer;
    bool rowsKept;          // otherwise all fourteen captions are empty
    bool connectionMessage; // the first row shows the connection message
    bool box;               // an error box is shown
};

void PrintTo(const TickCase& row, std::ostream* out) {
    *out << row.name;
}

// Each row builds its own form and server in a fixture of its own.
class TickOutcomeTest : public FormTest, public testing::WithParamInterface<TickCase> {};

TEST_P(TickOutcomeTest, RowsAndBoxAfterTheTick) {
    const TickCase& c = GetParam();
    StartServer(Page(200, SamplePage()));
    CreateForm();
    Captions expected = CurrentCaptions();
    server->SetScript(c.answer);
    const std::size_t shownBefore = boxes.Boxes().size();
    TickUntilRequests(2);
    if (!c.rowsKept)
        expected.fill("");
    if (c.connectionMessage)
        expected[0] = NoConnectionMessage;
    EXPECT_EQ(CurrentCaptions(), expected);
    EXPECT_EQ(boxes.Boxes().size() > shownBefore, c.box);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TickOutcomeTest,
    testing::Values(TickCase{"page without the block", Page(200, "<html>no headlines</html>"),
                             false, false, false},
                    TickCase{"empty body", Page(200, ""), false, false, false},
                    TickCase{"not found", Page(404, SamplePage()), true, true, false},
                    TickCase{"server error", Page(503, "<html>busy</html>"), true, true, false},
                    TickCase{"garbage answer", Answering("hello\r\n\r\n"), true, false, true}),
    RowName<TickCase>);

TEST_F(FormTest, RedirectsAreFollowedToTheNewPage) {
    const std::string moved = "<!---midashi--><a href=\"httpMoved\">Moved</a><!---/midashi-->";
    StartServer([&](LoopbackServer::Connection& connection) {
        const std::string target = connection.Target();
        const Script answer = target == "/" ? Page(301, "", "Location: /a\r\n")
                              : target == "/a"
                                  ? Page(302, "", "Location: http://" + PageHost() + "/b\r\n")
                                  : Page(200, moved);
        answer(connection);
    });
    CreateForm();
    EXPECT_EQ(Form1->Label1->Caption(), "Moved");
    EXPECT_EQ(Form1->Label8->Caption(), "httpMoved");
    EXPECT_EQ(server->Requests().size(), 3u);
}

// The test authority is the only trusted one here (tests/support/with-test-ca).
std::unique_ptr<ChildServer> HttpsServer(const std::string& certificate) {
    std::unique_ptr<ChildServer> server = StartHttpsServer(certificate, SAMPLE_PAGE);
    EXPECT_TRUE(server) << "no https server";
    return server;
}

TEST_F(FormTest, PageMovedToHttpsIsReadThereAndAnUntrustedCertificateKeepsTheRows) {
    StartServer(Page(301, "", "Location: https://" + PageHost() + "/\r\n"));
    std::unique_ptr<ChildServer> https = HttpsServer("good");
    CreateForm();
    const Captions expected = ExpectedCaptions(SamplePage());
    EXPECT_EQ(CurrentCaptions(), expected);

    https = nullptr; // the port is free again before the next server takes it
    https = HttpsServer("expired");
    Form1->Timer1->SetInterval(20);
    ASSERT_TRUE(SpinUntil([&] { return !boxes.Boxes().empty(); }));
    Form1->Timer1->SetEnabled(false);
    EXPECT_EQ(CurrentCaptions(), expected);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(
        QStringLiteral("The server's certificate is not trusted: ")))
        << boxes.Boxes()[0].text.toStdString();
}

TEST_F(FormTest, FailedFirstRefreshLeavesNoForm) {
    // Nothing listens on port 80: the connection is refused.
    EXPECT_EQ(FailedStartMessage<ESockError>(), "Connection Failed");
    EXPECT_EQ(Form1, nullptr);
    EXPECT_TRUE(SpinUntil([] { return !EmbeddedTrayIconShown(); }, 1000));
}

TEST_F(FormTest, UnresolvableHostAtStartRaisesNullRemoteAddress) {
    PageHostResolves(false);
    EXPECT_EQ(FailedStartMessage<ESockError>(), "Null Remote Address");
    EXPECT_EQ(Form1, nullptr);
}

TEST_F(FormTest, FailedTicksKeepRowsAndShowTheErrorOnce) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    Captions expected = CurrentCaptions();

    server.reset(); // refused from now on
    // The first box stays open for a while, and the ticks under it keep failing; a later failure
    // opens the next box once it is answered.
    boxes.HoldBoxesWhile([opened = NowMilliseconds()] { return NowMilliseconds() - opened < 300; });
    Form1->Timer1->SetInterval(20);
    ASSERT_TRUE(SpinUntil([&] { return boxes.Boxes().size() >= 2; }));
    Form1->Timer1->SetEnabled(false);
    boxes.HoldBoxesWhile(nullptr);
    RunPostedWork();
    EXPECT_EQ(CurrentCaptions(), expected);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes()[0].text, "Connection Failed.");
    EXPECT_EQ(boxes.Boxes()[0].title, "marquel");
    EXPECT_EQ(boxes.MostOpenAtOnce(), 1);
}

TEST_F(FormTest, HostLostOnTickShowsConnectionMessageInFirstRowOnly) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    Captions expected = CurrentCaptions();
    PageHostResolves(false);
    Form1->Timer1->SetInterval(20);
    ASSERT_TRUE(SpinUntil([&] { return !boxes.Boxes().empty(); }));
    Form1->Timer1->SetEnabled(false);
    expected[0] = NoConnectionMessage;
    EXPECT_EQ(CurrentCaptions(), expected);
    EXPECT_EQ(boxes.Boxes()[0].text, "Null Remote Address.");
    // Screen readers read the bullet by what its row shows.
    EXPECT_EQ(Form1->Image1->accessibleName(), QString::fromUtf8("インターネットに接続できません"));

    // The network comes back: the next tick restores the rows.
    PageHostResolves(true);
    const std::size_t served = server->Requests().size();
    TickUntilRequests(served + 1);
    EXPECT_EQ(CurrentCaptions(), ExpectedCaptions(SamplePage()));
    EXPECT_EQ(Form1->Image1->accessibleName(), QString::fromUtf8("衆院予算委で補正予算案を可決"));
}

TEST_F(FormTest, HungServerIsCutOffAndRowsStay) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    const Captions expected = CurrentCaptions();
    server->SetScript(Silence());
    Form1->NMHTTP1->TimeOut = std::chrono::milliseconds(300);
    Form1->Timer1->SetInterval(20);
    ASSERT_TRUE(SpinUntil([&] { return !boxes.Boxes().empty(); }));
    Form1->Timer1->SetEnabled(false);
    EXPECT_EQ(CurrentCaptions(), expected);
    EXPECT_NE(boxes.Boxes()[0].text.indexOf(QStringLiteral("Timed out")), -1)
        << boxes.Boxes()[0].text.toStdString();
}

TEST_F(FormTest, RefreshDuringAFetchIsSkipped) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    server->SetScript([](LoopbackServer::Connection& connection) {
        connection.Idle(std::chrono::milliseconds(300));
        Page(200, "<!---midashi--><a href=\"httpX\">X</a><!---/midashi-->")(connection);
    });
    EXPECT_GE(RefreshWhileTicking(), 3);
    EXPECT_EQ(server->Requests().size(), 2u);
    EXPECT_EQ(Form1->Label1->Caption(), "X");
    RunPostedWork();
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The session's end can be handled in the very pass in which the first refresh's fetch finishes:
// it then ends no loop, and the message loop must not start after it.
TEST_F(FormTest, AnEndAskedForBeforeTheMessageLoopRunsIsKept) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    TApplication::Instance().Terminate();
    bool ranOn = false;
    QTimer bound; // ends the test's wait if Run forgets the end
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
        ranOn = true;
        QApplication::quit();
    });
    bound.start(5000);
    TApplication::Instance().Run();
    bound.stop();
    EXPECT_FALSE(ranOn) << "the message loop ran after the end was asked for";
    QTimer::singleShot(0, [] { QApplication::quit(); });
    QApplication::exec(); // so that later loops run again
    RunPostedWork();
}

TEST_F(FormTest, ClosingTheWindowDuringAFetchEndsItAtOnceAndSilently) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    server->SetScript(Silence());
    long long closedAt = 0;
    QTimer::singleShot(300, [&] {
        closedAt = NowMilliseconds();
        Form1->close();
    });
    TApplication::Instance().Guarded([] { UpdateHeadlines(); }); // waits on the silent server
    const long long returnedAt = NowMilliseconds();
    ASSERT_NE(closedAt, 0);
    EXPECT_LT(returnedAt - closedAt, 5000) << "the fetch ran on after the close";
    // Closing ended every event loop; run the main loop once so that later loops run again.
    QTimer::singleShot(0, [] { QApplication::quit(); });
    QApplication::exec();
    RunPostedWork();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FormTest, LayoutPlacesRowsAndWindow) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    EXPECT_EQ(Form1->windowTitle(), "Marquel");
    EXPECT_EQ(Form1->size(), QSize(229, 206));
    EXPECT_EQ(Form1->pos(), QPoint(361, 111));
    EXPECT_TRUE(Form1->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The real-window tests run a short-tick build; this is the one check of the shipped interval.
    EXPECT_EQ(Form1->Timer1->Interval(), 60000);
    const auto titles = Form1->TitleLabels();
    const auto links = Form1->LinkLabels();
    const auto images = Form1->Images();
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row + 1);
        const auto index = static_cast<std::size_t>(row);
        EXPECT_EQ(images[index]->geometry(), QRect(16, 8 + 28 * row, 25, 25));
        EXPECT_EQ(titles[index]->pos(), QPoint(48, 16 + 28 * row));
        EXPECT_EQ(links[index]->pos(), QPoint(96, 16 + 28 * row));
        EXPECT_EQ(images[index]->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(titles[index]->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    }
    // Painted in creation order: every title lies above its row's link label.
    const QObjectList children = Form1->children();
    EXPECT_LT(children.indexOf(Form1->Label14), children.indexOf(Form1->Label1));
}

TEST_F(FormTest, TrayIconIsInPlaceWithImageZeroOfItsList) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    EXPECT_TRUE(Form1->TrayIcon1->Visible());
    EXPECT_TRUE(SpinUntil(EmbeddedTrayIconShown, 2000));
    EXPECT_FALSE(TApplication::Instance().Icon().isNull());
    ASSERT_EQ(Form1->ImageList1->Count(), 1);
    const QImage picture = PictureOf(Form1->ImageList1->GetIcon(0));
    EXPECT_EQ(PictureOf(Form1->TrayIcon1->Picture()), picture);
    // Masked: solid inside the diamond, clear everywhere outside it.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = std::abs(2 * x - 15) + std::abs(2 * y - 15) <= 14;
            EXPECT_EQ(qAlpha(picture.pixel(x, y)), inside ? 255 : 0) << x << "," << y;
        }
    }
    const QObjectList children = Form1->children();
    EXPECT_LT(children.indexOf(Form1->Timer1), children.indexOf(Form1->TrayIcon1));
    EXPECT_LT(children.indexOf(Form1->TrayIcon1), children.indexOf(Form1->ImageList1));
}

TEST_F(FormTest, MinimisedFormLeavesOnlyTheIconAndComesBackInPlace) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    Form1->show();
    ASSERT_TRUE(SpinUntil([] { return Form1->isActiveWindow(); }));
    const QPoint place = Form1->pos();
    Form1->showMinimized();
    ASSERT_TRUE(SpinUntil([] { return Form1->isHidden(); }));
    EXPECT_TRUE(EmbeddedTrayIconShown());
    // Without a user's click to vouch for it the window manager may refuse the focus, so only
    // the real-window test with its real double clicks checks the activation.
    TApplication::Instance().Restore();
    ASSERT_TRUE(SpinUntil([] { return Form1->isVisible() && !Form1->isMinimized(); }));
    EXPECT_EQ(Form1->pos(), place);
}

TEST_F(FormTest, RestoreDuringTheFirstRefreshShowsNothingYet) {
    StartServer([](LoopbackServer::Connection& connection) {
        connection.Idle(std::chrono::milliseconds(300));
        Page(200, SamplePage())(connection);
    });
    int restores = 0;
    QTimer restore;
    QObject::connect(&restore, &QTimer::timeout, [&] {
        ++restores;
        TApplication::Instance().Restore();
    });
    restore.start(20);
    CreateForm();
    restore.stop();
    EXPECT_GE(restores, 5);
    EXPECT_FALSE(Form1->isVisible());
}

// A source set by the user, served by the same loopback server, with a cache of its own, shown
// by feed mode's controller in the form's window.
class SourceFormTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        sources = {SourceUrl("/news")};
        ASSERT_TRUE(cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
    }
    void TearDown() override {
        feed.reset();
        FormTest::TearDown();
    }
    // The start: returns once its refresh has ended, or it has failed.
    void CreateForm() override {
        TApplication::Instance().CreateForm(Form1, TForm1::Rows::OfSources);
        feed = std::make_unique<FeedMode>(*Form1, sources, settings);
        WaitForTheRefresh([this] { feed->Start(); });
    }
    // Ticks every few milliseconds until the server has seen that many requests, then waits for
    // the refresh under way.
    void TickUntilRequests(std::size_t count) {
        FormTest::TickUntilRequests(count);
        EXPECT_TRUE(SpinUntil([this] { return !feed->Refreshing(); }, 60000));
        RunPostedWork();
    }
    // A tick's refresh, waited for.
    void Refresh() {
        WaitForTheRefresh([this] { feed->Tick(); });
        RunPostedWork();
    }
    void WaitForTheRefresh(const std::function<void()>& start) {
        bool ended = false;
        failedStart.reset();
        const QMetaObject::Connection refreshed =
            QObject::connect(feed.get(), &FeedMode::refreshed, [&] { ended = true; });
        const QMetaObject::Connection failed =
            QObject::connect(feed.get(), &FeedMode::startFailed, [this](const QString& message) {
                failedStart = message.toStdString();
            });
        start();
        EXPECT_TRUE(SpinUntil([&] { return ended || failedStart; }, 60000));
        QObject::disconnect(refreshed);
        QObject::disconnect(failed);
    }
    // The message of a start that failed; nothing when it did not fail.
    std::string FailedStartMessage() {
        CreateForm();
        if (!failedStart) {
            ADD_FAILURE() << "the start did not fail";
            return {};
        }
        EXPECT_FALSE(Form1->isVisible()) << "nothing to show: no window with empty rows";
        return *failedStart;
    }
    void Restart() {
        feed.reset();
        delete Form1;
        Form1 = nullptr;
        CreateForm();
    }
    // The mark of failing sources (it has no meta-object of its own for findChild).
    static FailureMark& Mark() {
        for (QObject* child : Form1->children())
            if (auto* mark = dynamic_cast<FailureMark*>(child))
                return *mark;
        throw std::logic_error("no failure mark");
    }

    FeedSettings settings{QString(), 1, false, false};
    std::unique_ptr<FeedMode> feed;
    std::optional<std::string> failedStart;
    static std::string SourceUrl(const std::string& path) { return "http://" + PageHost() + path; }
    static Script ByPath(std::map<std::string, Script> answers) {
        return [answers = std::move(answers)](LoopbackServer::Connection& connection) {
            const auto answer = answers.find(connection.Target());
            if (answer != answers.end())
                answer->second(connection);
            else
                Page(404, "")(connection);
        };
    }

    QTemporaryDir cacheHome;
};

const std::string Feed =
    ToShiftJis("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><rss><channel>"
               "<item><title>株価が反発</title><link>/a/1</link></item>"
               "<item><title>R&amp;D</title><link>javascript:void(0)</link></item>"
               "</channel></rss>");

Captions FeedCaptions() {
    Captions captions;
    captions[0] = "株価が反発";
    captions[1] = "R&&D";
    captions[7] = "http://" + PageHost() + "/a/1";
    return captions;
}

struct SourceCase {
    const char* name;
    std::map<std::string, Script> answers;
    Captions captions;
    std::size_t requests;
    const char* secondName; // what a screen reader reads for row 2's bullet
};

void PrintTo(const SourceCase& row, std::ostream* out) {
    *out << row.name;
}

class SourceFillTest : public SourceFormTest, public testing::WithParamInterface<SourceCase> {};

TEST_P(SourceFillTest, FeedsAndPagesFillTheRows) {
    StartServer(ByPath(GetParam().answers));
    CreateForm();
    EXPECT_EQ(CurrentCaptions(), GetParam().captions);
    EXPECT_EQ(Form1->Image2->accessibleName(), QString::fromUtf8(GetParam().secondName));
    EXPECT_EQ(server->Requests().size(), GetParam().requests);
    EXPECT_TRUE(boxes.Boxes().empty());
}

const std::string NamingPage =
    "<html><head><link rel=alternate type=application/rss+xml href=feed.xml></head></html>";

// A feed of the kind whose encoding only the server tells, and a JSON Feed only its type names.
const std::string Latin1Feed = "<rss><channel><item><title>Caf\xE9</title></item></channel></rss>";
const std::string BareJsonFeed = R"({"items": [{"title": "JSON", "url": "/j/1"}]})";

Captions OneRow(const std::string& title, const std::string& link = "") {
    Captions captions;
    captions[0] = title;
    captions[7] = link;
    return captions;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceFillTest,
    testing::Values(SourceCase{"a feed", {{"/news", Page(200, Feed)}}, FeedCaptions(), 1, "R&D"},
                    SourceCase{"a page naming its feed",
                               {{"/news", Page(200, NamingPage)}, {"/feed.xml", Page(200, Feed)}},
                               FeedCaptions(),
                               2,
                               "R&D"},
                    SourceCase{"a Latin-1 feed whose charset the server gives",
                               {{"/news", Page(200, Latin1Feed,
                                               "Content-Type: text/xml; charset=iso-8859-1\r\n")}},
                               OneRow("Café"),
                               1,
                               ""},
                    SourceCase{"a page naming a JSON Feed that only its type names",
                               {{"/news", Page(200, "<link rel=alternate href=/feed.json "
                                                    "type=application/feed+json>")},
                                {"/feed.json", Page(200, BareJsonFeed,
                                                    "Content-Type: application/feed+json\r\n")}},
                               OneRow("JSON", "http://" + PageHost() + "/j/1"),
                               2,
                               ""},
                    SourceCase{"a page without a feed",
                               {{"/news", Page(200, SamplePage())}},
                               InUtf8(ExpectedCaptions(SamplePage())),
                               1,
                               "日経平均、終値は３万２千円台"}),
    RowName<SourceCase>);

TEST_F(SourceFormTest, AFailedStartNamesTheSource) {
    StartServer(Page(200, "<?xml version=\"1.0\"?>\n<rss>\n<channel></item>"));
    EXPECT_EQ(
        FailedStartMessage().rfind(PageHost() + ": The feed is not well-formed XML (line 3, ", 0),
        0u);
    feed.reset();
    delete std::exchange(Form1, nullptr);
    server->SetScript(Page(404, "gone"));
    EXPECT_EQ(FailedStartMessage(), PageHost() + ": 404 Not Found");
}

// Every file under `folder`, by name and content.
std::string FilesUnder(const QString& folder) {
    std::string all;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue; // a folder
        all += file.fileName().toStdString() + "\n" + file.readAll().toStdString() + "\n";
    }
    return all;
}

TEST_F(SourceFormTest, ALoginInTheAddressGivesRowsAndThePasswordGoesOnlyToTheServer) {
    StartServer([](LoopbackServer::Connection& connection) {
        const bool loggedIn =
            connection.Request().find("\r\nAuthorization: Basic dXNlcjpzM2NyZXQ=\r\n") !=
            std::string::npos;
        Page(loggedIn ? 200 : 401, loggedIn ? Feed : "")(connection);
    });
    sources = {"http://user:s3cret@" + PageHost() + "/news"};
    CreateForm();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    const std::string cache = FilesUnder(cacheHome.path());
    // The cache file keeps the address in base64: the one without the login.
    EXPECT_NE(cache.find(QByteArray::fromStdString(SourceUrl("/news")).toBase64().toStdString()),
              std::string::npos)
        << cache;
    EXPECT_EQ(cache.find("s3cret"), std::string::npos) << cache;
    EXPECT_EQ(Form1->Image1->accessibleDescription().indexOf("s3cret"), -1);
}

// The failing sources as the window's accessible description and the mark tell them.
std::string FailingSourcesShown() {
    return Form1->accessibleDescription().toStdString();
}

struct SourceTickCase {
    const char* name;
    std::map<std::string, Script> answers;
    const char* why; // what the failing source's line says after its name
};

void PrintTo(const SourceTickCase& row, std::ostream* out) {
    *out << row.name;
}

class SourceTickTest : public SourceFormTest, public testing::WithParamInterface<SourceTickCase> {};

TEST_P(SourceTickTest, FailedTicksKeepTheRows) {
    const SourceTickCase& c = GetParam();
    StartServer(Page(200, Feed));
    CreateForm();
    Captions expected = CurrentCaptions();
    server->SetScript(ByPath(c.answers));
    EXPECT_TRUE(FailingSourcesShown().empty());
    TickUntilRequests(2);
    EXPECT_EQ(CurrentCaptions(), expected) << "no connection message in feed mode";
    EXPECT_TRUE(boxes.Boxes().empty());
    const std::string shown = FailingSourcesShown();
    EXPECT_EQ(shown.rfind("The source is failing\n" + PageHost() + ": " + c.why, 0), 0u) << shown;
    EXPECT_TRUE(Form1->TrayIcon1->Hint().endsWith(QStringLiteral("\nThe source is failing")))
        << Form1->TrayIcon1->Hint().toStdString();
    EXPECT_FALSE(Mark().isHidden());
    server->SetScript(Page(200, Feed));
    TickUntilRequests(server->Requests().size() + 1);
    EXPECT_TRUE(FailingSourcesShown().empty()) << "shown until the source answers again";
    EXPECT_TRUE(Mark().isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SourceTickTest,
    testing::Values(
        SourceTickCase{"not found", {}, "404 Not Found"},
        SourceTickCase{"a login wanted",
                       {{"/news", Page(401, "")}},
                       "401 Unauthorized (the server wants a login: "},
        SourceTickCase{"the named feed not found",
                       {{"/news", Page(200, "<link rel=alternate type=application/atom+xml "
                                            "href=/gone>")}},
                       "404 Not Found"},
        SourceTickCase{"XML of another kind",
                       {{"/news", Page(200, "<?xml version=\"1.0\"?><svg/>")}},
                       "The answer is XML of another kind"},
        SourceTickCase{
            "a named feed that is a page again",
            {{"/news", Page(200, "<link rel=alternate type=application/rss+xml href=/b>")},
             {"/b", Page(200, "<link rel=alternate type=application/rss+xml href=/c>")}},
            "http://"}),
    RowName<SourceTickCase>);

TEST_F(SourceFormTest, ThePageAndItsFeedShareOneDeadline) {
    StartServer(Page(200, Feed));
    settings.TimeOut = std::chrono::milliseconds(1000);
    CreateForm();
    // Each answer alone comes well inside the bound; the two together do not.
    const auto afterAWhile = [](Script answer) {
        return [answer](LoopbackServer::Connection& connection) {
            connection.Idle(std::chrono::milliseconds(700));
            answer(connection);
        };
    };
    server->SetScript(ByPath(
        {{"/news",
          afterAWhile(Page(200, "<link rel=alternate type=application/rss+xml href=/feed>"))},
         {"/feed", afterAWhile(Page(200, Feed))}}));
    Refresh();
    EXPECT_EQ(FailingSourcesShown(),
              "The source is failing\n" + PageHost() + ": Timed out after 1 s");
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
}

TEST_F(SourceFormTest, APageOnAPublicHostCannotNameAFeedOnThisMachine) {
    StartServer(Page(200, Feed));
    // netns-run puts this documentation address, standing for a public host, on loopback.
    LoopbackServer publicSource(Page(200, Feed), 0, "203.0.113.10");
    sources = {publicSource.Url("/news")};
    CreateForm();
    const Captions before = CurrentCaptions();
    publicSource.SetScript(
        Page(200, "<link rel=alternate type=application/rss+xml href=http://127.0.0.1/feed.xml>"));
    const std::string refused = "The source is failing\n203.0.113.10: Not connecting to "
                                "127.0.0.1: a source on a public host may not lead to this "
                                "machine or a private network";
    Refresh();
    EXPECT_EQ(FailingSourcesShown(), refused);
    EXPECT_EQ(publicSource.Requests().size(), 2u);
    EXPECT_EQ(CurrentCaptions(), before);
    // The named feed that failed is forgotten; named again, it is held to the page's rule again,
    // also after a restart.
    Refresh();
    EXPECT_EQ(FailingSourcesShown(), refused);
    Restart(); // the cached rows show, and the mark says why
    EXPECT_EQ(CurrentCaptions(), before);
    EXPECT_EQ(FailingSourcesShown(), refused);
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(publicSource.Requests().size(), 4u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A set source is asked as rarely as its server allows, and what it said outlives a restart.
class SourceEtiquetteTest : public SourceFormTest {
protected:
    std::size_t Requests() const { return server->Requests().size(); }
    std::string Request(std::size_t n) const { return server->Requests().at(n); }
    static std::string RequestHead(const std::string& path, const std::string& conditional = "") {
        return "GET " + path + " HTTP/1.1\r\nHost: " + PageHost() +
               "\r\nUser-Agent: " + SourceUserAgent() +
               "\r\nAccept-Encoding: " + DecodedEncodings() + "\r\n" + conditional + "\r\n";
    }
};

const std::string Validated = "ETag: W/\"v1\"\r\nLast-Modified: Sat, 12 Dec 2026 08:00:00 GMT\r\n";
const std::string Conditional =
    "If-None-Match: W/\"v1\"\r\nIf-Modified-Since: Sat, 12 Dec 2026 08:00:00 GMT\r\n";

// 304 to a request with the validators, the feed otherwise.
Script ValidatingServer() {
    return [](LoopbackServer::Connection& connection) {
        if (connection.Request().find("If-None-Match: W/\"v1\"\r\n") != std::string::npos)
            connection.Send("HTTP/1.1 304 Not Modified\r\n" + Validated + "\r\n");
        else
            Page(200, Feed, Validated)(connection);
    };
}

TEST_F(SourceEtiquetteTest, ConditionalRequestsKeepTheRowsOnA304AlsoAfterARestart) {
    StartServer(ValidatingServer());
    CreateForm();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    Refresh();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    Restart();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions()) << "a 304 at start shows the cached rows";
    ASSERT_EQ(Requests(), 3u);
    EXPECT_EQ(Request(0), RequestHead("/news"));
    EXPECT_EQ(Request(1), RequestHead("/news", Conditional));
    EXPECT_EQ(Request(2), RequestHead("/news", Conditional));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SourceEtiquetteTest, CompressedFeedsGiveTheSameRowsAndABombIsCutAtTheCap) {
    StartServer(Page(200, Gzipped(Feed), "Content-Encoding: gzip\r\n"));
    CreateForm();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    server->SetScript(Page(200, Gzipped(std::string(16 << 20, ' ')), "Content-Encoding: gzip\r\n"));
    Refresh();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    EXPECT_EQ(FailingSourcesShown(),
              "The source is failing\n" + PageHost() + ": The page is larger than 8388608 bytes");
}

TEST_F(SourceEtiquetteTest, AFreshAnswerHoldsTicksAndARestartBack) {
    StartServer(Page(200, Feed, "Cache-Control: max-age=600\r\n"));
    CreateForm();
    for (int tick = 0; tick < 5; ++tick)
        Refresh();
    Restart();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    EXPECT_EQ(Requests(), 1u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SourceEtiquetteTest, RetryAfterHoldsRequestsBackUntilThenWithoutABox) {
    StartServer(Page(200, Feed));
    CreateForm();
    server->SetScript(Page(429, "slow down", "Retry-After: 1\r\n"));
    Refresh();
    Refresh();
    Restart();
    EXPECT_EQ(Requests(), 2u);
    EXPECT_EQ(CurrentCaptions(), FeedCaptions()) << "no claim that the internet is gone";
    EXPECT_TRUE(boxes.Boxes().empty());
    server->SetScript(Page(200, Feed));
    TickUntilRequests(3); // once the second has passed
    EXPECT_EQ(Request(2), RequestHead("/news"));
}

TEST_F(SourceEtiquetteTest, AStartThatIsAskedToWaitShowsTheCachedRows) {
    StartServer(Page(200, Feed));
    CreateForm();
    server->SetScript(Page(503, "busy"));
    Restart();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    EXPECT_EQ(Requests(), 2u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SourceEtiquetteTest, AStartThatMustWaitAndHasNoRowsShowsUntilWhen) {
    StartServer(Page(503, "busy", "Retry-After: 120\r\n"));
    const std::string prefix =
        "The server of " + SourceUrl("/news") + " asks not to be asked again before ";
    CreateForm();
    EXPECT_EQ(CurrentCaptions()[0].rfind(prefix, 0), 0u) << CurrentCaptions()[0];
    Restart();
    EXPECT_EQ(CurrentCaptions()[0].rfind(prefix, 0), 0u) << CurrentCaptions()[0];
    EXPECT_EQ(CurrentCaptions()[7], "") << "the row opens nothing";
    EXPECT_EQ(Requests(), 1u) << "the second start asked nothing";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SourceEtiquetteTest, ACorruptCacheFileIsIgnored) {
    StartServer(ValidatingServer());
    QDir().mkpath(cacheHome.path() + "/marquel");
    QFile file(SourceCachePath(SourceUrl("/news")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\":\"marquel source cache\",\"version\":1,\"rows\":[tru");
    file.close();
    CreateForm();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    EXPECT_EQ(Request(0), RequestHead("/news"));
    EXPECT_TRUE(boxes.Boxes().empty());
    Restart();
    EXPECT_EQ(Request(1), RequestHead("/news", Conditional)) << "written anew";
}

TEST_F(SourceEtiquetteTest, APermanentMoveAndANamedFeedAreAskedDirectlyFromThenOn) {
    StartServer(ByPath({{"/news", Page(301, "", "Location: /moved\r\n")},
                        {"/moved", Page(200, NamingPage)},
                        {"/feed.xml", Page(200, Feed)}}));
    CreateForm();
    Refresh();
    Restart();
    EXPECT_EQ(CurrentCaptions(), FeedCaptions());
    std::vector<std::string> paths;
    for (const std::string& request : server->Requests())
        paths.push_back(request.substr(4, request.find(' ', 4) - 4));
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/news", "/moved", "/feed.xml", "/feed.xml", "/feed.xml"}));
}

// A move is judged by the source that made it: where a public source moved is not asked once its
// name resolves to this machine, and the move is forgotten, so the source itself is asked again.
TEST_F(SourceEtiquetteTest, APublicSourcesRememberedMoveIsNotFollowedToThisMachine) {
    LoopbackServer publicSource(Page(200, Feed), 0, "203.0.113.10");
    const std::string moved = "http://moved.example:" + std::to_string(publicSource.Port());
    publicSource.SetScript(ByPath(
        {{"/old", Page(301, "", "Location: " + moved + "/news\r\n")}, {"/news", Page(200, Feed)}}));
    std::ofstream("/etc/hosts", std::ios::app) << "203.0.113.10 moved.example\n";
    sources = {publicSource.Url("/old")};
    CreateForm();
    EXPECT_EQ(CurrentCaptions()[0], FeedCaptions()[0]);

    LoopbackServer local(Page(200, Feed), publicSource.Port());
    std::ofstream("/etc/hosts", std::ios::trunc)
        << HostsWithThePageHost() << "127.0.0.1 moved.example\n";
    Restart(); // a name is kept for a while: a restart looks it up anew
    EXPECT_NE(FailingSourcesShown().find("Not connecting to 127.0.0.1"), std::string::npos)
        << FailingSourcesShown();
    EXPECT_TRUE(local.Requests().empty());
    Refresh();
    EXPECT_EQ(publicSource.Requests().back().rfind("GET /old ", 0), 0u)
        << "the move is forgotten: the source itself is asked";
    EXPECT_TRUE(local.Requests().empty());
}

// Several sources, each on a loopback server of its own, so that one can hang while the others
// answer.
class SeveralSourcesTest : public SourceEtiquetteTest {
protected:
    void StartSources(const std::vector<Script>& scripts) {
        sources.clear();
        for (const Script& script : scripts) {
            sourceServers.push_back(std::make_unique<LoopbackServer>(script));
            sources.push_back(sourceServers.back()->Url("/feed"));
        }
    }
    void Answer(std::size_t source, Script script) { sourceServers[source]->SetScript(script); }
    static std::vector<std::string> Titles() {
        const Captions captions = CurrentCaptions();
        return {captions.begin(), captions.begin() + 7};
    }
    std::vector<std::unique_ptr<LoopbackServer>> sourceServers;
};

// An RSS feed of items given as title and pubDate ("" for none); each links to /<title>.
Script DatedFeed(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string feed = "<rss><channel>";
    for (const auto& [title, date] : items) {
        feed += "<item><title>" + title + "</title><link>http://example.jp/" + title + "</link>";
        if (!date.empty())
            feed += "<pubDate>" + date + "</pubDate>";
        feed += "</item>";
    }
    return Page(200, feed + "</channel></rss>");
}

Script SourceA() {
    return DatedFeed({{"a1", "Sat, 12 Dec 2026 10:00:00 GMT"},
                      {"a2", "Sat, 12 Dec 2026 07:00:00 +0000"},
                      {"a3", "Sat, 12 Dec 2026 04:00:00 GMT"}});
}

Script SourceB() {
    return DatedFeed({{"b1", "Sat, 12 Dec 2026 09:00:00 +0100"},
                      {"b2", "Sat, 12 Dec 2026 01:00:00 -0500"},
                      {"b3", "Sat, 12 Dec 2026 03:00:00 GMT"}});
}

Script SourceC(const std::string& headers = "") {
    return Page(200,
                "<feed xmlns=\"http://www.w3.org/2005/Atom\">"
                "<entry><title>c1</title><link href=\"http://example.jp/c1\"/>"
                "<updated>2026-12-12T18:30:00+09:00</updated></entry>"
                "<entry><title>c2</title><link href=\"http://example.jp/c2\"/>"
                "<published>2026-12-12T05:00:00Z</published></entry>"
                "<entry><title>c3</title><link href=\"http://example.jp/c3\"/></entry>"
                "</feed>",
                headers);
}

const std::vector<std::string> NewestSeven = {"a1", "c1", "b1", "a2", "b2", "c2", "a3"};

Script Failing() {
    return Page(500, "down");
}

TEST_F(SeveralSourcesTest, ThreeSourcesGiveTheNewestSevenOfAllAndTellEachRowsSource) {
    StartSources({SourceA(), SourceB(), SourceC()});
    CreateForm();
    EXPECT_EQ(Titles(), NewestSeven);
    EXPECT_EQ(CurrentCaptions()[7], "http://example.jp/a1");
    // Every source is on 127.0.0.1 without a feed title: the host names it.
    for (const auto& [image, title] :
         {std::pair{Form1->Image1, "a1"}, {Form1->Image2, "c1"}, {Form1->Image3, "b1"}})
        EXPECT_TRUE(image->accessibleDescription().startsWith(
            QString::fromUtf8(title) + QStringLiteral("\n127.0.0.1 \u00b7 ")))
            << image->accessibleDescription().toStdString();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SeveralSourcesTest, AFailingSourceKeepsItsLastItemsWithoutABox) {
    StartSources({SourceA(), SourceB(), SourceC("Cache-Control: max-age=600\r\n")});
    CreateForm();
    Answer(1, Failing());
    Answer(0, DatedFeed({{"a0", "Sat, 12 Dec 2026 11:00:00 GMT"}}));
    Refresh();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a0", "c1", "b1", "b2", "c2", "b3", "c3"}));
    Restart();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a0", "c1", "b1", "b2", "c2", "b3", "c3"}))
        << "from the cache at start too";
    EXPECT_EQ(sourceServers[2]->Requests().size(), 1u) << "a fresh source takes part unasked";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SeveralSourcesTest, FailingSourcesAreNamedWithoutABoxAndTheRowsStay) {
    StartSources({SourceA(), SourceB(), SourceC()});
    CreateForm();
    Answer(1, Page(200, "<?xml version=\"1.0\"?><svg/>"));
    Refresh();
    // The sources share a host, so each goes by its address.
    const std::string notAFeed = sources[1] + ": The answer is XML of another kind (root element "
                                              "<svg>), not an RSS or Atom feed";
    EXPECT_EQ(FailingSourcesShown(), "1 of 3 sources failing\n" + notAFeed);
    EXPECT_TRUE(Form1->TrayIcon1->Hint().endsWith(QStringLiteral("\n1 of 3 sources failing")))
        << Form1->TrayIcon1->Hint().toStdString();
    Answer(0, Failing());
    Answer(2, Failing());
    Refresh();
    EXPECT_EQ(Titles(), NewestSeven) << "no connection message in the first row";
    EXPECT_EQ(FailingSourcesShown(), "3 of 3 sources failing\n" + sources[0] +
                                         ": 500 Internal Server Error\n" + notAFeed + "\n" +
                                         sources[2] + ": 500 Internal Server Error");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SeveralSourcesTest, AStartWithEverySourceFailing) {
    StartSources({Failing(), Failing()});
    EXPECT_EQ(FailedStartMessage().rfind("No source could be read:\n", 0), 0u)
        << "nothing cached: a failed start";
    Answer(0, SourceA());
    CreateForm();
    Answer(0, Failing());
    Restart();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a1", "a2", "a3", "", "", "", ""}))
        << "cached items: the window shows them";
    RunPostedWork();
    EXPECT_TRUE(boxes.Boxes().empty()) << "the rows are up: the mark says why";
    EXPECT_EQ(FailingSourcesShown().rfind("2 of 2 sources failing\n", 0), 0u);
}

TEST_F(SeveralSourcesTest, SourcesAreAskedAtOnceAndOneStillRunningAtTheBoundFails) {
    StartSources({SourceB(), SourceC(), SourceA()});
    settings.TimeOut = std::chrono::milliseconds(1500);
    CreateForm();
    LoopbackServer& hanging = *sourceServers[1];
    // Asked one after the other, the first would wait for the second's request in vain.
    Answer(0, [&hanging](LoopbackServer::Connection& connection) {
        while (hanging.Requests().size() < 2 && connection.Idle(std::chrono::milliseconds(10)))
            ;
        DatedFeed({{"b0", "Sat, 12 Dec 2026 10:30:00 GMT"}})(connection);
    });
    Answer(1, Silence());
    Answer(2, DatedFeed({{"a0", "Sat, 12 Dec 2026 11:00:00 GMT"}}));
    // Ticks fall due every 50 ms while the refresh runs, and stop with it.
    Form1->Timer1->SetInterval(50);
    Form1->Timer1->SetEnabled(true);
    QObject::connect(feed.get(), &FeedMode::refreshed, Form1,
                     [] { Form1->Timer1->SetEnabled(false); });
    Refresh();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a0", "b0", "c1", "c2", "c3", "", ""}))
        << "the hanging source's cached items stay";
    for (const std::unique_ptr<LoopbackServer>& sourceServer : sourceServers)
        EXPECT_EQ(sourceServer->Requests().size(), 2u) << "ticks during the refresh were skipped";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(SeveralSourcesTest, ClosingTheWindowDuringTheirFetchEndsItAtOnceAndSilently) {
    StartSources({SourceA(), SourceB()});
    CreateForm();
    Answer(0, Silence());
    Answer(1, Silence());
    feed->Tick();
    ASSERT_TRUE(SpinUntil([this] {
        return sourceServers[0]->Requests().size() == 2 && sourceServers[1]->Requests().size() == 2;
    }));
    Form1->close();
    const long long closedAt = NowMilliseconds();
    feed.reset(); // as the program does once its loop has ended
    EXPECT_LT(NowMilliseconds() - closedAt, 5000) << "the fetches ran on after the close";
    QTimer::singleShot(0, [] { QApplication::quit(); });
    QApplication::exec();
    RunPostedWork();
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Run in a session without a tray host, as on a desktop that has no notification area at all.
class NoTrayHost : public FormTest {};

TEST_F(NoTrayHost, StartsWithoutIconOrBoxAndMinimisingKeepsTheWindow) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(CurrentCaptions(), ExpectedCaptions(SamplePage()));
    EXPECT_FALSE(EmbeddedTrayIconShown());
    Form1->show();
    ASSERT_TRUE(SpinUntil([] { return Form1->isActiveWindow(); }));
    Form1->showMinimized();
    ASSERT_TRUE(SpinUntil([] { return Form1->isMinimized(); }));
    // Hidden, it could never come back: there is no icon to double-click.
    EXPECT_FALSE(SpinUntil([] { return Form1->isHidden(); }, 500));
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace

namespace {

std::string HttpDateAgo(std::chrono::seconds age) {
    return QDateTime::currentDateTimeUtc()
        .addSecs(-age.count())
        .toString(QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toStdString();
}

// A feed with a title of its own: a long Latin title five minutes old, then a Greek one without
// a date, then the given items.
std::string TitledFeed(const std::string& items = "") {
    return "<rss><channel><title>Nachrichten</title>"
           "<item><title>Government announces a new plan for the regional railway lines</title>"
           "<link>http://example.jp/long</link><pubDate>" +
           HttpDateAgo(std::chrono::minutes(5) + std::chrono::seconds(20)) +
           "</pubDate></item><item><title>\u0395\u03bb\u03bb\u03ac\u03b4\u03b1</title>"
           "<link>http://example.jp/greek</link></item>" +
           items + "</channel></rss>";
}

QString HintShownOver(const QWidget& control) {
    const QPoint point = control.geometry().center();
    QHelpEvent help(QEvent::ToolTip, point, Form1->mapToGlobal(point));
    QApplication::sendEvent(Form1, &help);
    return QToolTip::isVisible() ? ShownText(QToolTip::text()) : QString();
}

const QString LongTitle =
    QStringLiteral("Government announces a new plan for the regional railway lines");

// The message under the address field, as the dialog shows it.
QString DialogMessage(const SourcesDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->accessibleName() == QStringLiteral("Message"))
            return ShownText(label->text(), label->textFormat());
    return QStringLiteral("(no message)");
}

QByteArray FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A login stays where the user put it: OK keeps it, the list and an export show no password.
TEST(SourcesDialogTest, KeepsEveryLoginThroughOkAndExportsNoPassword) {
    QTemporaryDir folder;
    const std::vector<std::string> set = {"https://me:secret@a.example/feed",
                                          "https://b.example/rss"};
    std::vector<std::string> applied;
    SourcesDialog dialog({{set[0], QStringLiteral("A"), {}, {}}, {set[1], {}, {}, {}}}, {},
                         [&](const FeedSetup& setup) {
                             applied = setup.Sources;
                             return QString();
                         });
    EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItem(0)->text(1),
              QStringLiteral("https://me@a.example/feed"));
    const QString path = folder.filePath(QStringLiteral("out.opml"));
    dialog.ExportOpml(path);
    EXPECT_FALSE(FileText(path).contains("secret")) << FileText(path).toStdString();
    EXPECT_TRUE(FileText(path).contains("xmlUrl=\"https://me@a.example/feed\""));
    EXPECT_TRUE(DialogMessage(dialog).contains(QStringLiteral("Passwords are left out")))
        << DialogMessage(dialog).toStdString();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(applied, set);
}

// A file's local and private addresses are left out and counted; a file's own texts (its name,
// its root element) are shown as they are.
TEST(SourcesDialogTest, ImportLeavesOutPrivateAddressesAndShowsTheFilesTextsPlain) {
    QTemporaryDir folder;
    SourcesDialog dialog({}, {}, [](const FeedSetup&) { return QString(); });
    const QString listing = folder.filePath(QStringLiteral("list.opml"));
    QFile file(listing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<opml version=\"2.0\"><body>"
               "<outline xmlUrl=\"http://127.0.0.1:8701/admin/reboot?confirm=1\"/>"
               "<outline xmlUrl=\"https://news.example/rss\"/></body></opml>");
    file.close();
    dialog.ImportOpml(listing);
    EXPECT_EQ(dialog.Sources(), std::vector<std::string>{"https://news.example/rss"});
    EXPECT_TRUE(DialogMessage(dialog).contains(
        QStringLiteral("on this machine or a private network left out "
                       "(http://127.0.0.1:8701/admin/reboot?confirm=1)")))
        << DialogMessage(dialog).toStdString();

    const QString hostile = folder.filePath(QStringLiteral("<a href=\"x\">&amp;lt;.opml"));
    QFile heading(hostile);
    ASSERT_TRUE(heading.open(QIODevice::WriteOnly));
    heading.write("<h1><img src=\"/tmp/marquel-no-such-picture.png\"/></h1>");
    heading.close();
    dialog.ImportOpml(hostile);
    EXPECT_EQ(DialogMessage(dialog), hostile + QStringLiteral(": The file is not OPML that can be "
                                                              "read: its root element is <h1>, "
                                                              "not <opml>"));
}

} // namespace

// A title wider than the window ends in "…" within it and shows whole in the tooltip over its
// bullet or its title, with the feed's own title and the item's age; the bullet's description
// says the same. Widened, the window keeps its height and shows more of each title.
TEST_F(SourceFormTest, TitlesFitTheWindowAndTheTooltipTellsTheRest) {
    StartServer(ByPath({{"/news", Page(200, TitledFeed())}}));
    CreateForm();
    const TLabel& title = *Form1->Label1;
    EXPECT_TRUE(title.DrawnText().endsWith(QChar(0x2026)));
    EXPECT_LE(title.geometry().right(), Form1->width() - 4);
    const QString hint = LongTitle + QStringLiteral("\nNachrichten \u00b7 5 min ago");
    EXPECT_EQ(HintShownOver(*Form1->Image1), hint);
    EXPECT_EQ(HintShownOver(title), hint);
    EXPECT_EQ(Form1->Image1->accessibleDescription(), hint);
    EXPECT_EQ(HintShownOver(*Form1->Label2),
              QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1\nNachrichten"));
    EXPECT_EQ(Form1->OnHint(Form1->Label3->geometry().center()), QString()); // no item there

    // Greek in proportional glyphs: narrower than six full-width cells of the Japanese face.
    EXPECT_LT(Form1->Label2->width(), 6 * 12 * 3 / 4);

    const int narrowWidth = title.width();
    const QRect lastRow = Form1->Image7->geometry();
    Form1->show();
    Form1->resize(600, 400);
    ASSERT_TRUE(SpinUntil([&] { return title.width() > narrowWidth; }));
    EXPECT_EQ(Form1->size(), QSize(600, 206));
    EXPECT_EQ(title.DrawnText(), LongTitle);
    EXPECT_EQ(Form1->Image7->geometry(), lastRow);
    Form1->resize(100, 206);
    ASSERT_TRUE(SpinUntil([&] { return title.width() == narrowWidth; }));
    EXPECT_EQ(Form1->width(), 229);
}

// The compiled-in page's rows are drawn as they always were; only the tooltip is new.
TEST_F(FormTest, ThePagesTitlesKeepTheirWidthAndShowWholeInTheTooltip) {
    StartServer(Page(200, SamplePage()));
    CreateForm();
    const TLabel& title = *Form1->Label1;
    EXPECT_EQ(title.DrawnText(), title.Text());
    EXPECT_EQ(HintShownOver(title), title.Text());
    EXPECT_TRUE(Form1->Image1->accessibleDescription().isEmpty());
    EXPECT_TRUE(NewMarks().empty());
}

// Only the item a later refresh brings is marked, and the bullet's description says it is new.
TEST_F(SourceEtiquetteTest, ARefreshThatBringsOneNewItemMarksThatRowOnly) {
    StartServer(ByPath({{"/news", Page(200, TitledFeed())}}));
    CreateForm();
    for (TShape* mark : NewMarks())
        EXPECT_FALSE(mark->isVisibleTo(Form1));
    server->SetScript(ByPath({{"/news", Page(200, "<rss><channel><item><title>Fresh</title>"
                                                  "<link>http://example.jp/fresh</link></item>" +
                                                      TitledFeed().substr(14))}}));
    Refresh();
    ASSERT_EQ(Form1->Label1->Text(), QStringLiteral("Fresh"));
    const std::vector<TShape*> marks = NewMarks();
    ASSERT_EQ(marks.size(), 7u);
    for (std::size_t row = 0; row < marks.size(); ++row)
        EXPECT_EQ(marks[row]->isVisibleTo(Form1), row == 0) << row;
    EXPECT_TRUE(Form1->Image1->accessibleDescription().contains(QStringLiteral("New")));
    EXPECT_FALSE(Form1->Image2->accessibleDescription().contains(QStringLiteral("New")));
    // The mark stands left of the bullet: the title does not move.
    EXPECT_LT(marks[0]->geometry().right(), Form1->Image1->x());
}

// The window comes back where the user left it, as wide as it was.
TEST_F(SourceEtiquetteTest, TheWindowComesBackWhereItWasLeft) {
    StartServer(ByPath({{"/news", Page(200, TitledFeed())}}));
    CreateForm();
    EXPECT_EQ(Form1->pos(), QPoint(361, 111));
    Form1->show();
    Form1->move(40, 300);
    Form1->resize(420, 206);
    ASSERT_TRUE(SpinUntil([] { return QFile::exists(WindowStatePath()); }));
    ASSERT_TRUE(SpinUntil([] {
        const auto place = LoadWindowPlace(WindowStatePath());
        return place && place->Width == 420;
    }));
    Restart();
    EXPECT_EQ(Form1->width(), 420);
    EXPECT_EQ(Form1->pos(), LoadWindowPlace(WindowStatePath())->TopLeft);
}
