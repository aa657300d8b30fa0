/*
 * Checks the built-in filter presets: their order, the values each one carries, and the 260 x 146
 * preview cut from a picture. The presets are created once and shared by most tests, which run in
 * the order they are declared. That order matters: previewReachesEveryPreset stores an "Image" in
 * the shared presets, so the tests that expect no such key have to come before it. The preview
 * tests call the static preview function on pictures whose expected pixels can be worked out by
 * hand or by a plain smooth scale.
 */
#include "document/filterpresets.h"
#include "document/graphicsobject.h"
#include "document/imagesettings.h"

#include <QSignalSpy>
#include <QtTest>

class TestFilterPresets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void finalOrder();
    void presetProperties_data();
    void presetProperties();
    void rustyTexture();
    void presetsCarryOnlyTheirKeys();
    void createOnlyOnce();
    void previewOfSquareIsCutFromCentre();
    void previewOfExactSizeIsWholePicture();
    void previewOfLargePictureMatchesSmoothScale_data();
    void previewOfLargePictureMatchesSmoothScale();
    void previewReachesEveryPreset();
    void noRootChangesNothing();

private:
    GraphicsObject *preset(const QString &name) const;
    FilterPresets m_presets;
};

static const QLatin1String KeyImage("Image");

void TestFilterPresets::initTestCase()
{
    m_presets.create();
}

// Returns the first preset with that name, or null when there is none.
GraphicsObject *TestFilterPresets::preset(const QString &name) const
{
    for (GraphicsObject *filter : m_presets.filters()) {
        if (filter->name() == name)
            return filter;
    }
    return nullptr;
}

void TestFilterPresets::finalOrder()
{
    QStringList names;
    for (GraphicsObject *filter : m_presets.filters())
        names << filter->name();
    // The list order is part of what is tested and differs from the order of the rows in
    // presetProperties_data.
    QCOMPARE(names, QStringList({ "Black and white", "Rusty", "Saturation", "Low contrast", "Hot",
                                  "Frosty", "Fish Eye", "Water color", "Old Movies", "Pixelate" }));
    for (GraphicsObject *filter : m_presets.filters()) {
        QCOMPARE(filter->objectType(), GraphicsObject::Filter);
        // Presets stand outside any object tree, so no parent may be set on them.
        QVERIFY(!filter->parent());
        QVERIFY(filter->isNew());
    }
}

void TestFilterPresets::presetProperties_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("settings"); // invalid: no "ImageSettings"
    QTest::addColumn<QString>("shader");    // empty: no "Shader_Name"
    QTest::addColumn<int>("category");

    // The arguments follow the order of the ImageSettings constructor, exposure and contrast
    // first.
    auto settings = [](float e, float c, float s, float t, float ti, float h, float sh) {
        return QVariant::fromValue(ImageSettings(e, c, s, t, ti, h, sh));
    };
    QTest::newRow("Saturation") << "Saturation" << settings(0, 0, 1, 0, 0, 0.1f, -0.1f) << QString() << 4;
    QTest::newRow("Black and white") << "Black and white" << settings(0, 0, -1, 0, 0, 0, 0) << QString() << 37;
    QTest::newRow("Low contrast") << "Low contrast" << settings(0, -1, 0, 0, 0, 0, 0) << QString() << 4;
    QTest::newRow("Frosty") << "Frosty" << settings(0, 0, 0, -0.5f, 0, 0, 0) << QString() << 4;
    QTest::newRow("Hot") << "Hot" << settings(0, 0, 0.1f, 0.5f, 0.1f, 0, 0) << QString() << 5;
    QTest::newRow("Rusty") << "Rusty" << settings(0, 0, 0.1f, 0.1f, 0, -0.1f, 0) << QString() << 9;
    QTest::newRow("Pixelate") << "Pixelate" << QVariant() << "pixelate" << 16;
    QTest::newRow("Water color") << "Water color" << QVariant() << "water_color" << 17;
    QTest::newRow("Old Movies") << "Old Movies" << QVariant() << "old_movies" << 17;
    QTest::newRow("Fish Eye") << "Fish Eye" << QVariant() << "fish_eye" << 16;
}

void TestFilterPresets::presetProperties()
{
    QFETCH(QString, name);
    QFETCH(QVariant, settings);
    QFETCH(QString, shader);
    QFETCH(int, category);

    GraphicsObject *filter = preset(name);
    QVERIFY(filter);
    const QVariant stored = filter->value(QLatin1String("ImageSettings"));
    // Compared before the values, so a preset that lacks settings or carries them unexpectedly
    // fails here.
    QCOMPARE(stored.isValid(), settings.isValid());
    if (settings.isValid()) {
        // value() on a variant of a foreign type would quietly convert or give a default, so the
        // stored type is checked first.
        QCOMPARE(stored.userType(), qMetaTypeId<ImageSettings>());
        QCOMPARE(QMetaType::typeName(stored.userType()), "ImageSettings");
        // Exact single-precision values, compared bit for bit.
        QCOMPARE(stored.value<ImageSettings>(), settings.value<ImageSettings>());
    }
    QCOMPARE(filter->contains(QLatin1String("Shader_Name")), !shader.isEmpty());
    if (!shader.isEmpty()) {
        QCOMPARE(filter->value(QLatin1String("Shader_Name")).userType(), int(QMetaType::QString));
        QCOMPARE(filter->value(QLatin1String("Shader_Name")).toString(), shader);
    }
    // toInt() would also accept a number stored as text; the stored type is checked to rule that
    // out.
    QCOMPARE(filter->value(QLatin1String("Category")).userType(), int(QMetaType::Int));
    QCOMPARE(filter->value(QLatin1String("Category")).toInt(), category);
    // Rusty is the one preset with a texture, and its three texture keys must appear together or
    // not at all.
    const bool texture = name == "Rusty";
    QCOMPARE(filter->contains(QLatin1String("Texture")), texture);
    QCOMPARE(filter->contains(QLatin1String("Percent")), texture);
    QCOMPARE(filter->contains(QLatin1String("TextureSettings")), texture);
    // Previews arrive only through updatePreviews(), which no test has called on the shared
    // presets by this point.
    QVERIFY(!filter->contains(KeyImage));
}

void TestFilterPresets::rustyTexture()
{
    GraphicsObject *rusty = preset("Rusty");
    // The type matters as well as the number: a float 0.3 widened to double would not be the same
    // value as the double 0.3.
    QCOMPARE(rusty->value(QLatin1String("Percent")).userType(), int(QMetaType::Double));
    QCOMPARE(rusty->value(QLatin1String("Percent")).toDouble(), 0.3);
    QCOMPARE(ImageSettings::fromVariant(rusty->value(QLatin1String("TextureSettings"))),
             ImageSettings(0.8f, 0, 0, 0, 0, 0, 0.8f));
    const QImage texture = qvariant_cast<QImage>(rusty->value(QLatin1String("Texture")));
    QCOMPARE(texture.size(), QSize(3840, 1536));
    QVERIFY(!texture.hasAlphaChannel());
    // Light dust on black: mostly black, some bright pixels.
    int black = 0, bright = 0;
    // Every fourth pixel in both directions is enough: 384 rows of 960 make 368640 samples instead
    // of almost six million.
    for (int y = 0; y < texture.height(); y += 4) {
        for (int x = 0; x < texture.width(); x += 4) {
            const int grey = qGray(texture.pixel(x, y));
            // Each comparison adds 0 or 1. Greys from 8 to 60 fall in neither count.
            black += grey < 8;
            bright += grey > 60;
        }
    }
    const int samples = (texture.height() / 4) * (texture.width() / 4);
    // More than nine tenths must be black, that is over 331776 of the 368640 samples.
    QVERIFY(black > samples * 9 / 10);
    QVERIFY(bright > 0);
}

void TestFilterPresets::presetsCarryOnlyTheirKeys()
{
    // Nothing beyond the table entry and the constructor's keys.
    for (GraphicsObject *filter : m_presets.filters()) {
        QStringList keys;
        // Held in one local so that both iterators of the loop belong to the same container.
        const Properties bag = filter->properties();
        for (auto it = bag.cbegin(); it != bag.cend(); ++it)
            keys << QString(it.key());
        keys.sort();
        // The four keys that every preset has, whatever its kind; the branches below add what its
        // kind brings.
        QStringList expected { "Category", "Name", "NewObjectFlag", "ObjectType" };
        if (filter->name() == "Rusty")
            expected << "ImageSettings" << "Percent" << "Texture" << "TextureSettings";
        else if (filter->contains(QLatin1String("Shader_Name")))
            expected << "Shader_Name";
        else
            expected << "ImageSettings";
        // Both lists are sorted, so only the set of keys is compared and not the order in which
        // they are stored.
        expected.sort();
        QCOMPARE(keys, expected);
    }
}

void TestFilterPresets::createOnlyOnce()
{
    // The list holds pointers, so an equal list after the second call means that no preset was
    // replaced and pointers held elsewhere still refer to the same objects.
    const QList<GraphicsObject *> before = m_presets.filters();
    m_presets.create();
    QCOMPARE(m_presets.filters(), before);
}

void TestFilterPresets::previewOfSquareIsCutFromCentre()
{
    // Red top fifth, blue bottom fifth, green between: scaled to 260 x 260 the
    // middle 146 rows (57..202) lie wholly in the green.
    QImage picture(1000, 1000, QImage::Format_RGB32);
    picture.fill(qRgb(0, 255, 0));
    // One loop draws both bands, the blue one through the mirrored row 999 - y. At a scale of 0.26
    // red ends before row 52 and blue begins at row 208, which leaves five green rows on each side
    // of the cut to absorb smoothing.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 1000; ++x) {
            picture.setPixel(x, y, qRgb(255, 0, 0));
            picture.setPixel(x, 999 - y, qRgb(0, 0, 255));
        }
    }
    const QImage preview = FilterPresets::preview(picture);
    QCOMPARE(preview.size(), QSize(260, 146));
    // First, middle and last row and column: a cut that was off centre by more than the margin
    // would show red or blue at one end.
    for (int y : { 0, 72, 145 })
        for (int x : { 0, 130, 259 })
            QCOMPARE(preview.pixel(x, y), qRgb(0, 255, 0));

    // Row 0 of the preview is row 57 of 260, rows 219..223 of 1000: a red band
    // reaching that far shows at the top.
    for (int y = 200; y < 224; ++y)
        for (int x = 0; x < 1000; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // Only some red is asked for, since smoothing may blend the band with the green below it.
    QVERIFY(qRed(FilterPresets::preview(picture).pixel(130, 0)) > 0);
}

void TestFilterPresets::previewOfExactSizeIsWholePicture()
{
    // Four quadrants of 260 x 146: an exact half, nothing cut.
    QImage picture(520, 292, QImage::Format_RGB32);
    // Left half red above green, right half blue above yellow. Since the scale is exactly one
    // half, each preview pixel comes from a 2 x 2 block of one colour, and the corners can be
    // compared exactly.
    for (int y = 0; y < 292; ++y)
        for (int x = 0; x < 520; ++x)
            picture.setPixel(x, y, x < 260 ? (y < 146 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                           : (y < 146 ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
    const QImage preview = FilterPresets::preview(picture);
    QCOMPARE(preview.size(), QSize(260, 146));
    QCOMPARE(preview.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(preview.pixel(0, 145), qRgb(0, 255, 0));
    QCOMPARE(preview.pixel(259, 0), qRgb(0, 0, 255));
    QCOMPARE(preview.pixel(259, 145), qRgb(255, 255, 0));
}

void TestFilterPresets::previewOfLargePictureMatchesSmoothScale_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("alpha");
    QTest::newRow("opaque photo") << QImage::Format_RGB32 << 255;
    // Covers alpha handling: averaging colours without regard to alpha, or losing alpha on the
    // way, would show in the comparison.
    QTest::newRow("half transparent, unpremultiplied") << QImage::Format_ARGB32 << 128;
}

void TestFilterPresets::previewOfLargePictureMatchesSmoothScale()
{
    QFETCH(QImage::Format, format);
    QFETCH(int, alpha);
    // Many times the preview's size, with smooth gradients across both
    // sides: a preview made by a shorter road shows what the smooth scale of
    // the whole picture shows, cut at the same place.
    QImage picture(3000, 2000, format);
    // Each divisor is the largest value of its ramp, so the channels run from 0 to 255: 2999 for
    // x, 1999 for y and 4998 for their sum. Writing whole QRgb values to the line works because
    // both formats use 32 bits a pixel.
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgba(x * 255 / 2999, y * 255 / 1999, (x + y) * 255 / 4998, alpha);
    }
    // Expanding fits the side that needs the larger scale: 3000 x 2000 becomes 260 x 173, as a
    // height of 146 would leave only 219 columns.
    const QImage whole = picture.scaled(QSize(260, 146), Qt::KeepAspectRatioByExpanding,
                                        Qt::SmoothTransformation);
    QRect cut(QPoint(), QSize(260, 146));
    // Centres the cut on the scaled picture: 146 of the 173 rows are kept, from row 14 to row 159.
    cut.moveCenter(whole.rect().center());
    const QImage expected = whole.copy(cut).convertToFormat(QImage::Format_ARGB32);
    // Both sides are brought to the same unpremultiplied format, so that the channels can be
    // compared directly.
    const QImage preview = FilterPresets::preview(picture).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(preview.size(), QSize(260, 146));
    int worst = 0;
    for (int y = 0; y < 146; ++y) {
        for (int x = 0; x < 260; ++x) {
            const QRgb a = preview.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            // Keeps the largest difference over all four channels and all pixels, so the failure
            // message can name it.
            worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                               std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
        }
    }
    // Rounding on two different roads may differ a little; 3 steps of 255 are allowed.
    QVERIFY2(worst <= 3, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
}

void TestFilterPresets::previewReachesEveryPreset()
{
    GraphicsObject root(GraphicsObject::Root);
    QImage picture(520, 292, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    root.setValue(KeyImage, picture);

    // A QSignalSpy cannot be copied, which the list requires of its elements, so shared pointers
    // are stored instead.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (GraphicsObject *filter : m_presets.filters())
        spies << std::make_shared<QSignalSpy>(filter, &DocObject::valueChanged);
    // The spies must already be connected here. They were added in list order, so spy i belongs to
    // filter i.
    m_presets.updatePreviews(&root);
    for (int i = 0; i < spies.size(); ++i) {
        // Exactly one change for each preset, and it must be the preview: a second write would
        // make listeners update twice.
        QCOMPARE(spies[i]->count(), 1);
        QCOMPARE(spies[i]->at(0).at(0).value<QLatin1String>(), KeyImage);
        const QImage preview = qvariant_cast<QImage>(m_presets.filters()[i]->value(KeyImage));
        QCOMPARE(preview.size(), QSize(260, 146));
        // A picture of one colour must come through scaling and cutting unchanged.
        QCOMPARE(preview.pixel(100, 100), qRgb(10, 20, 30));
    }
}

void TestFilterPresets::noRootChangesNothing()
{
    // A set of its own, because the shared presets already hold previews from the test before.
    FilterPresets presets;
    presets.create();
    // A null root must be accepted and must leave every preset without an "Image" value, not with
    // an empty one.
    presets.updatePreviews(nullptr);
    for (GraphicsObject *filter : presets.filters())
        QVERIFY(!filter->contains(KeyImage));
}

QTEST_MAIN(TestFilterPresets)
#include "tst_filterpresets.moc"
