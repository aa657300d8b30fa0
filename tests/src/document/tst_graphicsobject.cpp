/*
 * Checks the property bag behind document objects: its defaults, change signals, tolerant typed
 * reads, copy naming and lifetime rules. Values go in through one setter under Latin-1 keys, and
 * the setter signals real changes with the key, the new value and the old one. Copying an object
 * duplicates the bag and derives a new name, but takes no children along. The last two tests guard
 * key storage, since a key is just a view of text that the caller may free.
 */
#include "document/graphicsobject.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestGraphicsObject : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the other tests. The signal spy can record the key argument only if its type is
    // known to the meta-type system.
    void initTestCase() { qRegisterMetaType<QLatin1String>(); }
    void construction_data();
    void construction();
    void setValueSignalsRealChanges();
    void typedReads();
    void copyNames_data();
    void copyNames();
    void copyCounterTakesOver();
    void copyTakesBagNotChildren();
    void childrenAreOwned();
    void keysOutliveCallerText();
    void signalledKeyOutlivesCallerText();
};

void TestGraphicsObject::construction_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // An empty name is replaced by the name of the type.
    QTest::newRow("root") << int(GraphicsObject::Root) << QString() << "Root";
    QTest::newRow("layer") << int(GraphicsObject::Layer) << QString() << "Layer";
    QTest::newRow("item") << int(GraphicsObject::Item) << QString() << "Item";
    QTest::newRow("filter") << int(GraphicsObject::Filter) << QString() << "Filter";
    QTest::newRow("named") << int(GraphicsObject::Item) << "Arrow 1" << "Arrow 1";
}

void TestGraphicsObject::construction()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const GraphicsObject object(GraphicsObject::ObjectType(type), name);
    QCOMPARE(object.name(), shown);
    QCOMPARE(int(object.objectType()), type);
    // The type is stored as a plain int, not as an enum value, so readers of the bag need no
    // knowledge of the enum.
    QCOMPARE(object.value(QLatin1String("ObjectType")).userType(), int(QMetaType::Int));
    QVERIFY(object.isNew());
    // A new object already holds three entries, so the bag is not empty before the first call to
    // the setter.
    QCOMPARE(object.properties().size(), 3);
}

void TestGraphicsObject::setValueSignalsRealChanges()
{
    GraphicsObject object(GraphicsObject::Item);
    QSignalSpy spy(&object, &DocObject::valueChanged);

    object.setValue(QLatin1String("Opacity"), 50);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QLatin1String>(), QLatin1String("Opacity"));
    QCOMPARE(spy.at(0).at(1), QVariant(50));
    // The third argument is the old value, and it is invalid when the key was not there before.
    QVERIFY(!spy.at(0).at(2).isValid());

    object.setValue(QLatin1String("Opacity"), 50);
    QCOMPARE(spy.count(), 1);

    object.setValue(QLatin1String("Opacity"), 70);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(2), QVariant(50));

    // An invalid value for an absent key is no change: nothing is signalled and no empty entry
    // appears.
    object.setValue(QLatin1String("FillColor"), QVariant());
    QCOMPARE(spy.count(), 2);
    QVERIFY(!object.contains(QLatin1String("FillColor")));

    // A stored value can be replaced by an invalid one; the key stays.
    object.setValue(QLatin1String("Opacity"), QVariant());
    QCOMPARE(spy.count(), 3);
    QVERIFY(object.contains(QLatin1String("Opacity")));

    // Reading never inserts.
    QVERIFY(!object.value(QLatin1String("ZIndex")).isValid());
    QVERIFY(!object.contains(QLatin1String("ZIndex")));
}

void TestGraphicsObject::typedReads()
{
    GraphicsObject object(GraphicsObject::Item);
    QVERIFY(!object.hasOpacity());
    // A missing opacity means fully opaque.
    QCOMPARE(object.opacity(), 1.0);
    QVERIFY(!object.fillColor().isValid());
    QCOMPARE(object.outlineSize(), 0);
    QCOMPARE(object.zIndex(), 0);

    object.setValue(QLatin1String("Opacity"), 50);
    // Opacity is stored in percent and read as a fraction: 50 becomes 0.5.
    QCOMPARE(object.opacity(), 0.5);
    object.setValue(QLatin1String("Opacity"), "half");
    // Text that is no number reads as 0 and not as the default of 1.0, because the default applies
    // to a missing key.
    QCOMPARE(object.opacity(), 0.0);

    object.setValue(QLatin1String("FillColor"), QString("#ff0000"));
    QCOMPARE(object.fillColor(), QColor(Qt::red));
    // A number is not accepted as a colour and reads as an invalid one, whereas colour text above
    // is converted.
    object.setValue(QLatin1String("OutlineColor"), 12);
    QVERIFY(!object.outlineColor().isValid());
    object.setValue(QLatin1String("ZIndex"), QString("7"));
    QCOMPARE(object.zIndex(), 7);
    object.setValue(QLatin1String("OutlineSize"), QString("wide"));
    // A missing size and an unreadable one both read as 0, so the presence check is what tells
    // them apart.
    QVERIFY(object.hasOutlineSize());
    QCOMPARE(object.outlineSize(), 0);

    object.setValue(QLatin1String("ObjectType"), "garbage");
    QCOMPARE(object.objectType(), GraphicsObject::Root);
}

void TestGraphicsObject::copyNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("copy");
    QTest::newRow("plain") << "Rectangle 1" << "Rectangle 1 copy 1";
    // A bare suffix counts as the first copy, so the next number is 2.
    QTest::newRow("bare copy") << "Rectangle 1 copy" << "Rectangle 1 copy 2";
    QTest::newRow("numbered copy") << "Rectangle 1 copy 2" << "Rectangle 1 copy 3";
    QTest::newRow("text") << "Text 3" << "Text 3 copy 1";
    QTest::newRow("text bare copy") << "Text 3 copy" << "Text 3 copy 2";
    // The number is counted up as a number, not as a character: 9 becomes 10.
    QTest::newRow("two digits") << "Text 3 copy 9" << "Text 3 copy 10";
    // What follows the suffix is no number, so it is dropped and the name is treated like a bare
    // copy.
    QTest::newRow("text after copy dropped") << "A copy B" << "A copy 2";
    QTest::newRow("negative number") << "A copy-5" << "A copy";
    // At the very start of the name the text is not taken as a suffix, since no base name would be
    // left. It is kept whole and gets a suffix of its own.
    QTest::newRow("only copy") << " copy" << " copy copy 1";
}

void TestGraphicsObject::copyNames()
{
    QFETCH(QString, source);
    QFETCH(QString, copy);
    const GraphicsObject original(GraphicsObject::Item, source);
    const GraphicsObject duplicate(original);
    QCOMPARE(duplicate.name(), copy);
    QCOMPARE(original.name(), source);
}

void TestGraphicsObject::copyCounterTakesOver()
{
    const GraphicsObject image(GraphicsObject::Item, "Image 2");
    QStringList names;
    for (int i = 0; i < 4; ++i)
        names << GraphicsObject(image).name();
    // The source counts its copies even though it is const and the copies are gone at once. The
    // first two share number 1, because the first is named before the counter has a value to
    // offer; after that the counter decides.
    QCOMPARE(names, (QStringList{"Image 2 copy 1", "Image 2 copy 1", "Image 2 copy 2", "Image 2 copy 3"}));

    // The copy starts its own counter.
    const GraphicsObject first(image);
    // The fifth copy continues the series as copy 4. Its own counter is still unused, so the next
    // number comes from its name: 4 + 1 = 5.
    QCOMPARE(GraphicsObject(first).name(), QString("Image 2 copy 5"));
}

void TestGraphicsObject::copyTakesBagNotChildren()
{
    GraphicsObject parent(GraphicsObject::Root);
    auto *item = new GraphicsObject(GraphicsObject::Item, "Text 1", &parent);
    new GraphicsObject(GraphicsObject::Item, "Child", item);
    item->setValue(QLatin1String("NewObjectFlag"), false);
    item->setValue(QLatin1String("FillColor"), QColor(Qt::blue));

    const GraphicsObject copy(*item);
    QVERIFY(!copy.isNew());
    QCOMPARE(copy.fillColor(), QColor(Qt::blue));
    // The copy knows the parent of its source but is not entered in the parent's list, which still
    // holds just the source.
    QCOMPARE(copy.parentObject(), &parent);
    QCOMPARE(parent.childObjects().size(), 1);
    QVERIFY(copy.childObjects().isEmpty());
    QCOMPARE(item->childObjects().size(), 1);
}

void TestGraphicsObject::childrenAreOwned()
{
    auto root = std::make_unique<GraphicsObject>(GraphicsObject::Root);
    QPointer<DocObject> layer = new GraphicsObject(GraphicsObject::Layer, QString(), root.get());
    QPointer<DocObject> item = new GraphicsObject(GraphicsObject::Item, QString(), layer);
    auto *early = new GraphicsObject(GraphicsObject::Item, QString(), root.get());
    // Children are listed in the order they were created, and a deleted child takes itself off the
    // list.
    QCOMPARE(root->childObjects(), (QVector<DocObject *>{layer, early}));
    delete early;
    QCOMPARE(root->childObjects(), QVector<DocObject *>{layer});
    // Deleting the root reaches the item through the layer, so ownership works down the whole
    // tree.
    root.reset();
    QVERIFY(layer.isNull());
    QVERIFY(item.isNull());
}

void TestGraphicsObject::keysOutliveCallerText()
{
    GraphicsObject object(GraphicsObject::Item);
    {
        const QByteArray text("Custom");
        object.setValue(QLatin1String(text.constData(), text.size()), 1);
    }
    const Properties properties = object.properties();
    QVERIFY(properties.contains(QLatin1String("Custom")));
    QStringList keys;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        keys << QString(it.key());
    QVERIFY(keys.contains("Custom"));
}

void TestGraphicsObject::signalledKeyOutlivesCallerText()
{
    // A receiver that keeps the key (as the property undo command does) must
    // not point into the caller's text, for a new key and for a stored one.
    GraphicsObject object(GraphicsObject::Item);
    QVector<QLatin1String> kept;
    QObject::connect(&object, &DocObject::valueChanged,
                     [&kept](QLatin1String key, const QVariant &, const QVariant &) { kept.append(key); });
    // The first round inserts the key and the second changes its value, so both paths through the
    // setter emit a signal.
    for (int value : {1, 2}) {
        QByteArray text("Custom");
        object.setValue(QLatin1String(text.constData(), text.size()), value);
        QVERIFY(kept.last().data() != text.constData());
        // Overwriting the text exposes a key that still points into it: it would read as a row of
        // x instead of Custom.
        text.fill('x');
    }
    QCOMPARE(kept.size(), 2);
    QCOMPARE(kept.at(0), QLatin1String("Custom"));
    QCOMPARE(kept.at(1), QLatin1String("Custom"));
}

// No window or scene is involved, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestGraphicsObject)
#include "tst_graphicsobject.moc"
