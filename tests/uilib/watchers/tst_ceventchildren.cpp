/*
 * Checks which signals CEventChildren sends about the children of a watched widget under different
 * flags. A test adds widgets through Log::make(), sends enter and leave events by hand and
 * compares the lines that the signals left in the Log. Qt delivers these events inside the call
 * that causes them, so no event loop is needed and the lines follow the order of the actions.
 * Further tests switch the watched object and delete children.
 */
#include "uilib/watchers/ceventchildren.h"

#include <QWidget>
#include <QtTest>

namespace {

// Logs the watcher's signals as "added:a", "entered:e" and so on.
struct Log
{
    explicit Log(CEventChildren *watcher)
    {
        auto add = [this](const char *what) {
            // The child serves just as a key for its name, so this works even while the widget is
            // being destroyed. A widget without a name gives "added:" and nothing more.
            return [this, what](QWidget *child) { lines << QString("%1:%2").arg(what, names.value(child)); };
        };
        QObject::connect(watcher, &CEventChildren::childWidgetAdded, watcher, add("added"));
        QObject::connect(watcher, &CEventChildren::childWidgetRemoved, watcher, add("removed"));
        QObject::connect(watcher, &CEventChildren::childWidgetEntered, watcher, add("entered"));
        QObject::connect(watcher, &CEventChildren::childWidgetLeaved, watcher, add("leaved"));
    }
    QWidget *make(const QString &name, QWidget *parent)
    {
        // Made without a parent so that the name is stored before setParent(), which announces the
        // new child at once. With the parent passed to the constructor, the log would find no name
        // yet.
        auto *w = new QWidget;
        names.insert(w, name);
        w->setParent(parent);
        return w;
    }
    QStringList lines;
    QHash<QWidget *, QString> names;
};

void enter(QWidget *w)
{
    QEvent event(QEvent::Enter);
    QCoreApplication::sendEvent(w, &event);
}

void leave(QWidget *w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

class TestEventChildren : public QObject
{
    Q_OBJECT
private slots:
    void flags_data();
    void flags();
    void switchingWatchedObject();
    void deletedChildren();
};

void TestEventChildren::flags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("expected");

    // The script: e exists before watching; a is added, g added to a, h added
    // to e; enter and leave each of e, a, g; then a is taken out.
    QTest::newRow("none") << 0 << QStringList{};
    // Each of the four watch flags, even alone, brings both added and removed for the direct child
    // a. The grandchildren g and h need Recursive.
    QTest::newRow("added") << int(CEventChildren::WatchAdded)
                           << QStringList{"added:a", "removed:a"};
    QTest::newRow("removed") << int(CEventChildren::WatchRemoved)
                             << QStringList{"added:a", "removed:a"};
    QTest::newRow("enter reports both of its pair and additions")
        << int(CEventChildren::WatchEnter)
        << QStringList{"added:a", "entered:a", "leaved:a", "removed:a"};
    QTest::newRow("leave") << int(CEventChildren::WatchLeave)
                           << QStringList{"added:a", "entered:a", "leaved:a", "removed:a"};
    QTest::newRow("added, recursive")
        << int(CEventChildren::WatchAdded | CEventChildren::Recursive)
        << QStringList{"added:a", "added:g", "added:h", "removed:a"};
    // Recursive also covers e, which was there before the watcher. Taking out a gives a single
    // line, since g goes with it and stays its child.
    QTest::newRow("enter, recursive")
        << int(CEventChildren::WatchEnter | CEventChildren::Recursive)
        << QStringList{"added:a", "added:g", "added:h", "entered:e", "leaved:e",
                       "entered:a", "leaved:a", "entered:g", "leaved:g", "removed:a"};
}

void TestEventChildren::flags()
{
    QFETCH(int, flags);
    QFETCH(QStringList, expected);

    QWidget watched;
    QWidget *e = new QWidget(&watched);
    auto *watcher = new CEventChildren(flags, &watched, &watched);
    Log log(watcher);
    // e was not built by make(), so its name has to be entered before an event can report it.
    log.names.insert(e, "e");

    QWidget *a = log.make("a", &watched);
    QWidget *g = log.make("g", a);
    log.make("h", e);
    new QObject(&watched); // not a widget: never reported
    for (QWidget *w : {e, a, g}) {
        enter(w);
        leave(w);
    }
    // The watched object's own enter and leave are not reported.
    enter(&watched);
    leave(&watched);
    // This is the step that logs "removed:a". By the time of the delete, a has no watched parent
    // any more, so neither a nor g adds a line.
    a->setParent(nullptr);
    delete a;

    QCOMPARE(log.lines, expected);
}

void TestEventChildren::switchingWatchedObject()
{
    QWidget first;
    QWidget second;
    auto *watcher = new CEventChildren(CEventChildren::WatchEnter | CEventChildren::Recursive,
                                       &first, &first);
    Log log(watcher);
    QWidget *a = log.make("a", &first);
    QWidget *b = log.make("b", &second);

    watcher->setWatchedObject(&second);
    enter(a);
    log.make("c", &first);
    // b was there before the switch, but nothing was logged for it then. Its enter counts now, so
    // the watcher also takes up children it finds in the new object.
    enter(b);
    log.make("d", b);
    QCOMPARE(log.lines, (QStringList{"added:a", "entered:b", "added:d"}));

    log.lines.clear();
    watcher->setWatchedObject(nullptr);
    enter(b);
    log.make("e", &second);
    QVERIFY(log.lines.isEmpty());
}

void TestEventChildren::deletedChildren()
{
    // Deleting a parent takes its children without child-removed events; the
    // watcher must not touch them afterwards.
    QWidget watched;
    auto *watcher = new CEventChildren(CEventChildren::WatchEnter | CEventChildren::Recursive,
                                       &watched, &watched);
    Log log(watcher);
    QWidget *a = log.make("a", &watched);
    QWidget *g = log.make("g", a);
    log.make("k", g);

    // The signal comes from inside the deletion of a, so the pointer is compared and not used as a
    // widget. g and k must not be reported.
    QObject::connect(watcher, &CEventChildren::childWidgetRemoved, watcher,
                     [&](QWidget *child) { QVERIFY(child == a); });
    delete a;
    QCOMPARE(log.lines.last(), QString("removed:a"));

    QWidget other;
    log.make("o", &other);
    // Switching away and back must work although g and k are gone, and the children added
    // afterwards must be followed as usual.
    watcher->setWatchedObject(&other);
    watcher->setWatchedObject(&watched);
    QWidget *b = log.make("b", &watched);
    enter(b);
    QCOMPARE(log.lines.mid(log.lines.size() - 2), (QStringList{"added:b", "entered:b"}));
}

QTEST_MAIN(TestEventChildren)
#include "tst_ceventchildren.moc"
