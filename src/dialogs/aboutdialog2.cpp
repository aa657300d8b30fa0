/*
 * Builds a fixed-width information window: a header with logo and version, a list of features, the
 * third-party components with their licences, and a row with a site link and a close button.
 * Everything is put together once in the constructor from two helpers, one for a styled label and
 * one for a bulleted row. Colours come from the style current at that moment, with fallbacks when
 * there is none, and are not refreshed here afterwards. The application's version and organization
 * domain must be set before the dialog is created, as they are read only then.
 */
#include "dialogs/aboutdialog2.h"

#include "uilib/helpers/fonthelpers.h"
#include "uilib/paint/cornerradii.h"
#include "uilib/services/csystemtools.h"
#include "uilib/style/cpalette.h"
#include "uilib/style/cstyle.h"
#include "uilib/style/palettecolors.h"
#include "uilib/style/statecolors.h"
#include "uilib/widgets/cbutton.h"
#include "uilib/widgets/cpanel.h"
#include "uilib/widgets/cwidgeticon.h"
#include "uilib/widgets/cwidgettext.h"
#include "uilib/windows/ctitlebar.h"

#include <QBoxLayout>
#include <QCoreApplication>

#include <opencv2/core/utility.hpp>

namespace {

QColor primaryColor()
{
    Cpalette *palette = CStyle::current();
    return palette ? palette->textColor() : QColor(Qt::black);
}

QColor secondaryColor()
{
    // There may be no current style; black then stands in, so the dialog can be built without one.
    Cpalette *palette = CStyle::current();
    QColor color = palette ? palette->secondaryTextColor() : QColor(Qt::gray);
    // Replaces whatever alpha the palette's colour had, and applies to the grey fallback as well.
    color.setAlphaF(0.5);
    return color;
}

void addSpace(QBoxLayout *layout, int pixels)
{
    layout->addSpacing(pixels);
}

} // namespace

QList<AboutDialog2::Component> AboutDialog2::components()
{
    // Qt and OpenCV report the version of the library loaded at run time. The other two come from
    // macros fixed at build time, which must expand to string literals because QStringLiteral
    // accepts nothing else.
    QList<Component> list = {
        {QStringLiteral("Qt Toolkit"), QString::fromLatin1(qVersion()), QStringLiteral("LGPLv3"),
         QStringLiteral("© The Qt Company Ltd. and other contributors")},
        {QStringLiteral("OpenCV"), QString::fromStdString(cv::getVersionString()), QStringLiteral("Apache 2.0"),
         QStringLiteral("© 2000-2022 Intel Corporation, Willow Garage Inc., NVIDIA Corporation, Advanced Micro "
                        "Devices Inc., OpenCV Foundation, Itseez Inc., Xperience AI and the OpenCV contributors")},
        {QStringLiteral("libxcb"), QStringLiteral(EDITOR_XCB_VERSION), QStringLiteral("MIT"),
         QStringLiteral("© 2001-2006 Bart Massey, Jamey Sharp and Josh Triplett")},
        {QStringLiteral("Breeze icons"), QStringLiteral(EDITOR_BREEZE_VERSION), QStringLiteral("LGPLv3"),
         QStringLiteral("© 2014 Uri Herrera and the breeze-icons authors")},
    };
    return list;
}

AboutDialog2::AboutDialog2(QWidget *parent)
    : CDialog(parent)
{
    const QColor primary = primaryColor();
    const QColor secondary = secondaryColor();

    CPanel *content = contentPanel();
    // The panel's own borders and margins are removed, so the distances come from the layout
    // below.
    content->setBorderWidths(QMargins());
    content->setMargins(QMargins());
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 0, 24, 16);
    // No automatic spacing: gaps are added by hand, 16 before a section, 8 after its heading and 4
    // between features.
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(12);
    auto *logo = new CWidgetIcon(content);
    logo->setIconName(QStringLiteral(":/about.svg"));
    header->addWidget(logo);
    auto *names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    names->addWidget(makeLabel(20, 75, primary, QStringLiteral("Ворлин Фото Редактор")));
    names->addWidget(
        makeLabel(13, 50, secondary, QStringLiteral("Версия: %1").arg(QCoreApplication::applicationVersion())));
    // The stretch gives the texts all the width the logo leaves.
    header->addLayout(names, 1);
    layout->addLayout(header);

    addSpace(layout, 16);
    layout->addWidget(makeLabel(16, 75, primary, QStringLiteral("Редактируйте фотографии с лёгкостью на вашем ПК")));
    addSpace(layout, 8);
    const QStringList features = {
        QStringLiteral("Редактируйте изображения в удобном интерфейсе"),
        QStringLiteral("Обрезайте, изменяйте размер и поворачивайте фото"),
        QStringLiteral("Применяйте фильтры, эффекты и настраивайте цвета"),
        QStringLiteral("Добавляйте текст, стикеры и водяные знаки"),
    };
    for (int i = 0; i < features.size(); ++i) {
        // The gap goes before each row but the first, so none is left over after the last one.
        if (i > 0)
            addSpace(layout, 4);
        layout->addLayout(bulletLine(features.at(i), QColor(), QString()));
    }

    addSpace(layout, 16);
    layout->addWidget(makeLabel(13, 50, secondary, QStringLiteral("Программа включает компоненты сторонних разработчиков:")));
    addSpace(layout, 8);
    const QList<Component> parts = components();
    for (int i = 0; i < parts.size(); ++i) {
        const Component &part = parts.at(i);
        if (i > 0)
            addSpace(layout, 8);
        // A component without a version is shown by name alone. Both values go into one arg()
        // call, so a percent sign in the name is not taken for a placeholder.
        const QString text = part.version.isEmpty() ? part.name
                                                    : QStringLiteral("%1, версия %2").arg(part.name, part.version);
        layout->addLayout(bulletLine(text, secondary, QStringLiteral("(%1; %2)").arg(part.licence, part.notice)));
    }

    QBoxLayout *buttons = buttonLayout();
    buttons->setContentsMargins(24, 0, 24, 24);
    const QString site = QCoreApplication::organizationDomain();
    CSystemTools *tools = CSystemTools::instance();
    // The invalid colour leaves the label's own text colour. Without the system tools the label is
    // made all the same, only empty, so the row keeps its structure.
    CWidgetText *link = makeLabel(13, 50, QColor(),
                                  tools ? tools->linkHtml(site, QStringLiteral("Сайт программы")) : QString());
    connect(link, &QLabel::linkActivated, this, [](const QString &url) {
        // Asked for again at the click and not captured, because the instance may have gone since
        // the dialog was built.
        if (CSystemTools *tools = CSystemTools::instance())
            tools->openPath(url);
    });
    // Position 0 puts the link before whatever the row already holds, while the close button is
    // appended at the end.
    buttons->insertWidget(0, link);

    auto *close = new CButton(buttonPanel());
    close->setText(QStringLiteral("Закрыть"));
    const bool dark = CStyle::current() && CStyle::current()->isDark();
    // Translucent white on a dark style and translucent black on a light one, so the border stands
    // out from either background.
    const QColor hovered = dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 24);
    const QColor pressed = dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 46);
    // The eight colours are two equal groups of four. At rest the border is transparent and the
    // button is filled; hovered or pressed, the fill turns transparent and the border appears.
    close->setBorderColors(StateColors(Qt::transparent, hovered, pressed, QColor(), Qt::transparent, hovered, pressed,
                                       QColor()));
    close->setBorderRadius(CornerRadii(6));
    close->setBorderWidths(QMargins(1, 1, 1, 1));
    // Without a style the colour is invalid.
    const QColor background = CStyle::current() ? CStyle::current()->stateColors(5)[StateColors::Normal] : QColor();
    close->setBackgroundColors(StateColors(background, Qt::transparent, Qt::transparent, QColor(), background,
                                           Qt::transparent, Qt::transparent, QColor()));
    close->setTextColors(makeStateColors(primary));
    close->setPadding(QMargins(30, 10, 30, 10));
    // The receiver is the dialog, so the window closes; the local variable of the same name is the
    // button.
    connect(close, &CButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);

    // Gives the word-wrapped labels a definite width, from which their heights follow.
    contentWidget()->setFixedWidth(576);
}

AboutDialog2::~AboutDialog2() = default;

// The label starts as a child of the dialog, and the layout it is added to moves it to its own
// widget. An invalid colour means that the text colour is left unset.
CWidgetText *AboutDialog2::makeLabel(int pixelSize, int weight, const QColor &color, const QString &text)
{
    auto *label = new CWidgetText(this);
    setWidgetFont(label, pixelSize, weight, QStringLiteral("Tahoma"));
    if (color.isValid())
        setTextColor(label, color);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

// The returned layout has no parent; the caller's addLayout takes ownership. The text is inserted
// as it stands and only spanText is escaped, so a caller passing text with < or & has to escape it
// first.
QHBoxLayout *AboutDialog2::bulletLine(const QString &text, const QColor &spanColor, const QString &spanText)
{
    const QColor primary = primaryColor();
    auto *line = new QHBoxLayout;
    line->setContentsMargins(8, 0, 0, 0);
    line->setSpacing(8);
    // Aligned to the top, so that the bullet stays beside the first line when the text wraps.
    line->addWidget(makeLabel(13, 50, primary, QStringLiteral("•")), 0, Qt::AlignLeft | Qt::AlignTop);
    QString body = text;
    // HexArgb keeps the half transparency that a plain name() would drop: the grey fallback
    // becomes #80a0a0a4. An empty spanText adds no markup, and spanColor is then ignored.
    if (!spanText.isEmpty())
        body += QStringLiteral(" <span style='color:%1;'>%2</span>").arg(spanColor.name(QColor::HexArgb),
                                                                         spanText.toHtmlEscaped());
    line->addWidget(makeLabel(13, 50, primary, body), 1);
    return line;
}
