// Draws the dust-and-scratches texture of the "Rusty" filter preset.
// Usage: filter-texture-generator <output.png>
// The seed is fixed, so every run draws the same picture.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <random>

namespace {

constexpr int Width = 3840;
constexpr int Height = 1536;
constexpr std::uint32_t Seed = 20261215u;

// std::mt19937 is the same everywhere; the standard distributions are not.
class Random
{
public:
    explicit Random(std::uint32_t seed) : m_engine(seed) {}
    // The engine yields 0 to 4294967295, so the result can be 0 but stays below 1. below() relies
    // on that.
    double unit() { return m_engine() / 4294967296.0; }
    double range(double from, double to) { return from + (to - from) * unit(); }
    // Truncation gives 0 to n - 1: for n = 6, a unit() of 0.99 makes 5.94 and so 5.
    int below(int n) { return int(unit() * n); }

private:
    std::mt19937 m_engine;
};

QColor dustColour(Random &random, int minGrey, int maxGrey)
{
    // The + 1 makes maxGrey reachable: for 70 and 230, below(161) gives 0 to 160, so grey runs
    // from 70 to 230.
    const int grey = minGrey + random.below(maxGrey - minGrey + 1);
    // A faint warm cast, as old film dust has.
    return QColor(qMin(255, grey + 6), grey, qMax(0, grey - 8));
}

void drawSpecks(QPainter &painter, Random &random)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2600; ++i) {
        const QPointF centre(random.range(0, Width), random.range(0, Height));
        // The product of two draws favours small specks: two draws of 0.5 give 0.4 + 2.2 * 0.25 =
        // 0.95, and the radius nears 2.6 only when both are close to 1.
        const double radius = 0.4 + 2.2 * random.unit() * random.unit();
        painter.setBrush(dustColour(random, 70, 230));
        painter.drawEllipse(centre, radius, radius * random.range(0.6, 1.0));
    }
}

void drawHairs(QPainter &painter, Random &random)
{
    // With a brush set, drawPath() would also fill the area between a hair and the straight line
    // joining its ends.
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 140; ++i) {
        QPointF point(random.range(0, Width), random.range(0, Height));
        double angle = random.range(0, 2 * M_PI);
        QPainterPath path(point);
        const int segments = 3 + random.below(6);
        for (int s = 0; s < segments; ++s) {
            // The turn is added to the angle so far, at most 0.9 radians either way, so a hair
            // bends on from its last segment.
            angle += random.range(-0.9, 0.9);
            const double length = random.range(8, 40);
            const QPointF next = point + QPointF(qCos(angle), qSin(angle)) * length;
            const QPointF control = (point + next) / 2
                + QPointF(random.range(-10, 10), random.range(-10, 10));
            path.quadTo(control, next);
            point = next;
        }
        painter.setPen(QPen(dustColour(random, 60, 190), random.range(0.6, 1.6),
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    }
}

// Sets no brush and relies on the painter's initial NoBrush, so it has to run before drawSpecks(),
// which leaves a fill brush behind.
void drawScratches(QPainter &painter, Random &random)
{
    for (int i = 0; i < 70; ++i) {
        const double x = random.range(0, Width);
        // A top of down to -200 lets a scratch enter from above the picture; the parts outside are
        // clipped.
        const double top = random.range(-200, Height);
        const double length = random.range(150, Height * 1.2);
        const double drift = random.range(-25, 25);
        QPainterPath path(QPointF(x, top));
        path.cubicTo(QPointF(x + drift * 0.3, top + length / 3),
                     QPointF(x + drift * 0.7, top + 2 * length / 3),
                     QPointF(x + drift, top + length));
        painter.setPen(QPen(dustColour(random, 40, 150), random.range(0.5, 1.4),
                            Qt::SolidLine, Qt::FlatCap));
        painter.drawPath(path);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
        return 2;
    }

    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    // One generator feeds all three passes, so an added draw or a swapped call changes whatever is
    // drawn after it.
    Random random(Seed);
    {
        // The block ends the painter before the image is converted and saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawScratches(painter, random);
        drawHairs(painter, random);
        drawSpecks(painter, random);
    }
    if (!image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
