/*
 * Drives a SideBar on its own, with no main window, and checks which panel calls it makes, in what
 * order, and what it stores. The fixture registers recording panels that append to one shared log,
 * so a test switches tools and compares the whole log, which catches extra calls as well as
 * missing or misordered ones. The splitter tests build one fixture after another and treat the
 * destruction of the first as closing the program. The settings are the only state that passes
 * between fixtures, so they are cleared before each test.
 */
#include "pages/editor/sidebar.h"
#include "pages/layers/layerview.h"
#include "toolpanels/abstracttool.h"
#include "uilib/widgets/csplitter.h"

#include "editorapptest.h"

#include <QSignalSpy>
#include <QStackedWidget>

#include <functional>

namespace {

// Logs "X+" for activate and "X-" for deactivate; "X-late" when the stack
// had already left the panel.
class RecordingPanel : public AbstractTool
{
public:
    RecordingPanel(Enums::Tool tool, const QString &name, QStringList *log)
        : AbstractTool(tool)
        , m_name(name)
        , m_log(log)
    {
    }

    void retranslate() override { m_log->append(m_name + ".retranslate"); }
    QString title() const override { return QString(); }

    void activate() override
    {
        // Shown, and the splitter is back, before the panel is told.
        const bool ready = stack()->currentWidget() == this && stack()->parentWidget()->isVisible();
        // No expected log contains "+early", so a panel activated before it is current and visible
        // fails the comparison.
        m_log->append(m_name + (ready ? "+" : "+early"));
        if (onActivate)
            onActivate();
    }

    void deactivate() override { m_log->append(m_name + (stack()->currentWidget() == this ? "-" : "-late")); }

    // Runs after the "+" entry is logged, so entries from a tool switch made inside it follow that
    // entry.
    std::function<void()> onActivate;

private:
    // Valid only once the bar has put the panel into its stacked widget, which becomes the parent.
    // Both activate and deactivate use the result unchecked.
    QStackedWidget *stack() const { return qobject_cast<QStackedWidget *>(parentWidget()); }

    QString m_name;
    QStringList *m_log;
};

struct Fixture
{
    Fixture()
    {
        selectPanel = add(Enums::Tool::Select, "S");
        handPanel = add(Enums::Tool::Hand, "H");
        // Added before the text panel on purpose: panelsInToolOrder expects text ahead of blur,
        // which insertion order would not give.
        blurPanel = add(Enums::Tool::Blur, "B");
        textPanel = add(Enums::Tool::Text, "T");
        bar.resize(300, 800);
        // The bar must be on screen, because isVisible() is false for children of a hidden window.
        bar.show();
    }

    RecordingPanel *add(Enums::Tool tool, const QString &name)
    {
        auto *panel = new RecordingPanel(tool, name, &log);
        bar.addTool(panel);
        return panel;
    }

    LayerView *layerView() const { return bar.findChild<LayerView *>(); }

    SideBar bar;
    QStringList log;
    RecordingPanel *selectPanel;
    RecordingPanel *handPanel;
    RecordingPanel *blurPanel;
    RecordingPanel *textPanel;
};

const int toolNone = int(Enums::Tool::None);
const int toolSelect = int(Enums::Tool::Select);
const int toolHand = int(Enums::Tool::Hand);
const int toolBlur = int(Enums::Tool::Blur);
const int toolText = int(Enums::Tool::Text);
const int toolFrame = int(Enums::Tool::PhotoFrame);
const int toolAddImage = int(Enums::Tool::AddImage);

SettingsProvider *settings()
{
    return settingsProvider();
}

} // namespace

class TestSideBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void switching_data();
    void switching();
    void activateSwitchesAgain();
    void layerListFollowsTool_data();
    void layerListFollowsTool();
    void panelsInToolOrder();
    void splitterSurvivesRestart();
    void unusableSplitterState();
    void unchangedSplitterWritesNothing();
    void findWithoutMainWindow();
};

void TestSideBar::init()
{
    // Runs before each data row too. Without it, a splitter state stored by an earlier fixture
    // would be restored in the next test.
    settings()->remove("SplitterSettings");
}

void TestSideBar::switching_data()
{
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("current");

    QTest::newRow("first") << QList<int>{toolSelect} << QStringList{"S+"} << toolSelect;
    QTest::newRow("switch") << QList<int>{toolSelect, toolHand} << QStringList{"S+", "S-", "H+"} << toolHand;
    // Choosing the current tool again is not ignored: its panel is deactivated and activated once
    // more.
    QTest::newRow("same again") << QList<int>{toolSelect, toolSelect} << QStringList{"S+", "S-", "S+"} << toolSelect;
    // The fixture has no photo frame panel, so the current tool becomes 0. The stack leaves the
    // old panel before deactivating it, hence "S-late", while a switch between two panels logs a
    // plain "S-".
    QTest::newRow("to no panel") << QList<int>{toolSelect, toolFrame} << QStringList{"S+", "S-late"} << 0;
    QTest::newRow("from no panel") << QList<int>{toolFrame, toolHand} << QStringList{"H+"} << toolHand;
    QTest::newRow("none twice") << QList<int>{toolNone, toolNone} << QStringList{} << 0;
    QTest::newRow("back from none") << QList<int>{toolSelect, toolNone, toolBlur, toolText}
                                    << QStringList{"S+", "S-late", "B+", "B-", "T+"} << toolText;
}

void TestSideBar::switching()
{
    QFETCH(QList<int>, tools);
    QFETCH(QStringList, log);
    QFETCH(int, current);

    Fixture f;
    QCOMPARE(f.bar.currentTool(), 0);
    for (int tool : tools)
        f.bar.setTool(tool);
    QCOMPARE(f.log, log);
    QCOMPARE(f.bar.currentTool(), current);
}

void TestSideBar::activateSwitchesAgain()
{
    // A panel that sends the user back while it is activated (the toolBlur
    // question closed without an answer): the tool it returns to is the
    // active one afterwards and is the one deactivated next.
    Fixture f;
    f.blurPanel->onActivate = [&f] {
        f.blurPanel->onActivate = nullptr;
        f.bar.setTool(toolSelect);
    };
    f.bar.setTool(toolSelect);
    f.bar.setTool(toolBlur);
    QCOMPARE(f.bar.currentTool(), toolSelect);
    f.bar.setTool(toolHand);
    // Blur logs "S-", "B+", and its callback then switches back at once, adding "B-", "S+" before
    // the outer setTool returns. Hand therefore deactivates select, not blur.
    QCOMPARE(f.log, QStringList({"S+", "S-", "B+", "B-", "S+", "S-", "H+"}));
}

void TestSideBar::layerListFollowsTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("layersShown");
    QTest::addColumn<int>("current");

    QTest::newRow("select") << toolSelect << true << toolSelect;
    QTest::newRow("text") << toolText << true << toolText;
    QTest::newRow("hand") << toolHand << false << toolHand;
    QTest::newRow("blur") << toolBlur << false << toolBlur;
    // The mask counts even where no panel answers.
    QTest::newRow("add image without panel") << toolAddImage << true << 0;
    QTest::newRow("photo frame") << toolFrame << false << 0;
    QTest::newRow("none") << toolNone << false << 0;
}

void TestSideBar::layerListFollowsTool()
{
    QFETCH(int, tool);
    QFETCH(bool, layersShown);
    QFETCH(int, current);

    Fixture f;
    // Starts from the opposite state, hand with the list hidden or select with it shown, so the
    // tool under test has to change the visibility itself.
    f.bar.setTool(layersShown ? toolHand : toolSelect);
    f.bar.setTool(tool);
    QCOMPARE(f.layerView()->isVisible(), layersShown);
    QCOMPARE(f.bar.currentTool(), current);
    QVERIFY(f.bar.findChild<CSplitter *>()->isVisible());
}

void TestSideBar::panelsInToolOrder()
{
    Fixture f;
    QCOMPARE(f.bar.tools().keys(), QList<int>({toolSelect, toolHand, toolText, toolBlur}));
    f.bar.retranslate();
    // No tool has been set, so the log holds nothing but these entries: adding a panel does not
    // activate it.
    QCOMPARE(f.log, QStringList({"S.retranslate", "H.retranslate", "T.retranslate", "B.retranslate"}));

    // A later panel of the same tool takes its place.
    auto *other = f.add(Enums::Tool::Hand, "H2");
    QCOMPARE(f.bar.tools().value(toolHand), other);
    f.bar.setTool(toolHand);
    QCOMPARE(f.log.last(), QString("H2+"));
}

void TestSideBar::splitterSurvivesRestart()
{
    QList<int> sizes;
    {
        Fixture f;
        auto *splitter = f.bar.findChild<CSplitter *>();
        QCOMPARE(splitter->handleWidth(), 0);
        QVERIFY(!splitter->isCollapsible(0));
        QVERIFY(!splitter->isCollapsible(1));
        // The two sizes add up to the bar's height of 800, and with a handle width of 0 they can
        // be met exactly.
        splitter->setSizes({300, 500});
        sizes = splitter->sizes();
        // Makes sure the move took effect; otherwise the comparison after the restart could pass
        // with default sizes.
        QCOMPARE(sizes.value(0), 300);
    }
    QVERIFY(!settings()->splitterSettings().isEmpty());
    Fixture f;
    QCOMPARE(f.bar.findChild<CSplitter *>()->sizes(), sizes);
}

void TestSideBar::unusableSplitterState()
{
    QList<int> defaults;
    {
        Fixture f;
        // Taken with no stored state, as the reference for a bar that has to reject its stored
        // bytes.
        defaults = f.bar.findChild<CSplitter *>()->sizes();
    }
    settings()->setSplitterSettings(QByteArray("not a splitter state"));
    Fixture f;
    QCOMPARE(f.bar.findChild<CSplitter *>()->sizes(), defaults);
}

void TestSideBar::unchangedSplitterWritesNothing()
{
    {
        // Lets an untouched bar store whatever it stores on closing, so that the second one starts
        // from a settled state.
        Fixture f;
    }
    const QByteArray stored = settings()->splitterSettings();
    QSignalSpy changed(settings(), &SettingsProvider::SplitterSettingsChanged);
    {
        Fixture f;
    }
    QCOMPARE(changed.count(), 0);
    QCOMPARE(settings()->splitterSettings(), stored);
}

void TestSideBar::findWithoutMainWindow()
{
    Fixture f;
    // A bar exists and is shown here, yet find() returns null because it is not inside a main
    // window.
    QVERIFY(!SideBar::find());
}

EDITOR_APP_TEST_MAIN(TestSideBar)

#include "tst_sidebar.moc"
