/*
 * Dresses a button painter for a numbered style type, looked up in a table. A row names a base
 * set-up, which runs first, and a function that then changes single settings through a ButtonLook;
 * what the row leaves alone stays as the base or the painter had it. Types without a row go to the
 * library's own set-up. Rows can build on one another, as 1015 does on 1013 and 1013 on 11, so a
 * change to one row reaches those above it, and theme bases must not form a ring.
 */
#include "app/theme/buttonsetup.h"

#include "app/theme/buttonlook.h"
#include "app/theme/style.h"
#include "uilib/paint/cbuttondraw.h"
#include "uilib/style/palettecolors.h"
#include "uilib/widgets/cwidgettexticon.h"

namespace {

using B = ButtonLook;
// T is a valid colour with zero alpha, while U is an invalid QColor, so the two are not
// interchangeable.
const QColor T = Qt::transparent; // "–" in the table
const QColor U;                   // "·": unset
const QColor white = Qt::white;
const QColor black = Qt::black;
using P = QSizePolicy;

// What a row builds on: nothing, the library's set-up of a type (optionally
// without the button's icon), or the editor theme's own set-up of a type.
struct Base
{
    enum Kind { None, Library, LibraryNoIcon, Theme } kind;
    int type;
};
// The 0 is only a filler: the type of a None base is not read.
constexpr Base none{Base::None, 0};
constexpr Base library(int type) { return {Base::Library, type}; }
constexpr Base libraryNoIcon(int type) { return {Base::LibraryNoIcon, type}; }
constexpr Base theme(int type) { return {Base::Theme, type}; }

// The function is a plain pointer, so the lambdas in the table cannot capture; what they need has
// to come from the ButtonLook.
struct Row
{
    int type;
    Base base;
    void (*apply)(ButtonLook &);
};

// The selectable tiles: their fill from B (role 1003 over white) and its
// lighter variant, and their text and border.
void tileFill(B &b, const QColor &normal)
{
    // Blended over white first, so the 0.4 below applies to the blended colour and not to the
    // role's own.
    const QColor t = b.overWhite(1003);
    b.fill(B::set(normal, colorWithAlpha(t, 0.4), t, U, t, T, T, U));
}

// Sets colours only. The border's width stays what the base or the painter has, so a row that
// needs another must set it itself.
void tileTextAndBorder(B &b)
{
    b.textColors(B::set(b.r(1006), T, T, U, b.r(1001), T, T, U));
    b.border(B::set(T, T, colorWithAlpha(b.r(1001), 0.5), U, b.r(1001), T, T, U));
}

void titleButton(B &b)
{
    b.fixedSize(40, 40);
}

// Types 1029, 1030 and 1033: square, round and flat icon buttons.
void iconButton(B &b, int radius, const QColor &normal)
{
    // Row 1030 passes a radius of 20, half the side of 40, which makes a circle; 1029 and 1033
    // take theirs from the theme's metric.
    b.fixedSize(40, 40);
    b.radius(radius);
    b.fill(B::both(normal, b.hov, b.prs, U));
    b.textColors(B::both(b.r(1006), T, T, U));
}

// Leaves the border colours to the caller, the one point in which rows 1031 and 1032 differ.
void roundBordered(B &b)
{
    b.fixedSize(40, 40);
    b.radius(20);
    b.borderWidths(2);
    b.fill(B::both(b.r(1011), b.hov, b.prs, U));
    b.textColors(B::both(b.r(1006), T, T, U));
    b.tinted(false);
}

void menuLike(B &b)
{
    // Translucent black darkens whatever lies behind: an alpha of 24 out of 255 is about 9 %, and
    // 46 about 18 %.
    b.fill(B::both(T, QColor(0, 0, 0, 24), QColor(0, 0, 0, 46), U));
    b.textColors(B::from(black));
    b.padding(12, 8, 12, 8);
    b.subText(B::from(QColor(0x66, 0x66, 0x66)));
}

void besideCaption(B &b)
{
    b.textColors(B::from(b.text()));
    b.subBeside();
    b.font(14, 50);
    b.subFont(14, 50);
    b.subText(B::from(colorWithAlpha(b.text(), 0.2)));
}

// Rows in the order of the theme's table of button style types.
const Row rows[] = {
    {11, library(11), [](B &b) {
        // Rows such as 1011, 1016 and 1050 build on this one, so a change here reaches them
        // wherever they do not set the value again.
        b.policy(P::Minimum, P::Fixed);
        b.font(14, 57);
        b.textColors(B::from(white));
    }},
    {18, libraryNoIcon(18), [](B &b) { b.indicator(10, 6, 1.5); }},
    {19, libraryNoIcon(19), [](B &b) { b.fixedHeight(40); }},
    {20, theme(1014), [](B &) {}},
    {21, theme(11), [](B &) {}},
    {22, library(22), titleButton},
    {23, library(23), titleButton},
    {24, library(24), titleButton},
    {25, library(25), titleButton},
    {26, library(12), [](B &b) {
        // The base is the library's type 12, not its type 26.
        b.cursor(Qt::PointingHandCursor);
        b.fixedWidth(b.theme()->metric(27));
        b.textColors(B::set(b.r(1006), b.r(1007), b.r(1008), U, T, T, T, U));
        b.tinted(true);
    }},
    {1011, theme(11), [](B &b) {
        b.borderWidths(0);
        b.fill(B::both(T, b.hov, b.prs, U));
        b.textColors(B::from(b.text()));
    }},
    {1012, theme(11), [](B &b) {
        b.fill(B::set(b.r(1011), b.hov, b.prs, U, b.overWhite(1003), T, T, U));
        b.textColors(B::set(b.text(), T, T, U, b.r(1001), T, T, U));
    }},
    {1013, theme(11), [](B &b) {
        // Taken before the fill is replaced: the base's fill colours become this row's border and
        // text. Read after the fill call below, they would be the new, mostly role-based set with
        // a transparent first colour.
        const StateColors accent = b.currentFill();
        b.borderWidths(1);
        b.border(accent);
        b.textColors(accent);
        b.fill(B::both(T, b.r(1003), b.r(1002), U));
    }},
    {1014, theme(11), [](B &b) {
        b.borderWidths(1);
        b.border(B::both(b.r(1009), b.hov, b.prs, U));
        b.fill(B::both(T, b.hov, b.prs, U));
        b.textColors(B::from(b.text()));
    }},
    {1015, theme(1013), [](B &b) {
        b.font(20, 50);
        b.minSize(360, 64);
        // Replaces only the fill, so the accent border and text that 1013 took from type 11
        // remain.
        b.fill(B::both(b.r(1015), b.r(1003), b.r(1002), U));
    }},
    {1016, theme(11), [](B &b) { b.minSize(160, 40); }},
    {1017, theme(11), [](B &b) {
        b.fill(B::set(b.r(1011), b.r(1010), b.r(1009), U, b.r(1003), T, T, U));
        b.radius(4);
        b.padding(8);
        b.margins(0);
        b.iconGap(16);
        b.tinted(false);
        b.iconSize(b.theme()->size(1000));
        b.textColors(B::from(b.secondaryText()));
        b.font(16, 50);
        b.subFont(16, 50);
        b.subText(B::from(b.text()));
        b.subGap(8);
        b.alignLeft();
        b.fixedSize(380, 96);
    }},
    {1018, theme(1014), [](B &b) {
        b.fixedHeight(28);
        b.radius(3);
    }},
    {1019, theme(11), [](B &b) {
        b.fixedHeight(28);
        b.radius(3);
    }},
    {1020, theme(11), [](B &b) {
        b.fill(B::set(b.r(1013), b.r(1010), T, U, b.r(1003), T, T, U));
        b.textColors(B::from(b.text()));
        b.radius(4);
        b.fixedHeight(40);
    }},
    {1021, theme(1012), [](B &b) { b.fixedHeight(48); }},
    {1022, theme(1012), [](B &b) { b.fixedHeight(56); }},
    {1023, theme(1012), [](B &b) {
        b.fixedHeight(56);
        b.borderWidths(1);
        b.dash(6, 6, 0);
        b.border(B::from(b.r(1009)));
    }},
    {1024, theme(1020), [](B &b) {
        b.padding(0, 10, 0, 10);
        b.iconEdge(Qt::TopEdge);
        // Overrides the height of 40 fixed by base 1020; the later call wins.
        b.fixedHeight(64);
        b.minWidth(84);
    }},
    {1025, theme(11), [](B &b) {
        b.font(16, 50);
        b.minWidth(0);
        b.fill(B::set(T, b.hov, b.prs, U, b.r(1001), b.hov, b.prs, U));
        b.textColors(B::from(b.text()));
        b.indicator(10, 6, 1.5);
        // Has to follow textColors, since it gives the arrow the text colours just set.
        b.indicatorColors(b.currentText());
        b.padding(12, 0, 15, 0);
        b.iconGap(8);
    }},
    {1026, library(16), menuLike},
    {1027, library(17), [](B &b) {
        menuLike(b);
        b.indicatorColors(B::from(black));
    }},
    {1028, libraryNoIcon(18), [](B &b) {
        b.noIndicator();
        // The base was run with an empty icon path, and this row puts in its own picture, so the
        // path passed to apply is not used.
        b.icon(QStringLiteral(":/svg/folder.svg"));
        b.iconEdge(Qt::RightEdge);
        b.policy(P::Preferred, P::Fixed);
        b.minWidth(300);
    }},
    {1029, none, [](B &b) { iconButton(b, b.theme()->metric(19), b.r(1011)); }},
    {1030, none, [](B &b) { iconButton(b, 20, b.r(1011)); }},
    {1033, none, [](B &b) { iconButton(b, b.theme()->metric(19), T); }},
    {1031, none, [](B &b) {
        roundBordered(b);
        b.border(B::set(T, T, T, U, b.r(1001), T, T, U));
    }},
    {1032, none, [](B &b) {
        roundBordered(b);
        // Unlike in 1031, the second group holds role 1001 in three places, so the border does not
        // turn transparent in those states.
        b.border(B::set(b.r(1011), b.hov, b.prs, U, b.r(1001), b.r(1001), b.r(1001), U));
    }},
    {1034, theme(1032), [](B &b) {
        // Changes the width alone: the base's 40 by 40 becomes 72 by 40, and its radius of 20 is
        // still half the height, which gives a pill shape.
        b.fixedWidth(72);
        b.indicator(12, 7, 1.5);
        // No text colours are set in this row, so these are the ones roundBordered gave the base.
        b.indicatorColors(b.currentText());
        b.padding(2, 0, 12, 0);
    }},
    {1035, none, [](B &b) {
        b.fixedSize(40, 40);
        b.radius(20);
        b.padding(2);
        b.borderWidths(2);
        b.fill(B::both(T, T, T, U));
        b.border(B::set(T, b.hov, b.prs, U, b.r(1001), T, T, U));
    }},
    {1036, none, [](B &b) {
        b.padding(1);
        b.borderWidths(3);
        b.textColors(B::from(white));
        b.fill(B::both(T, T, T, U));
        b.border(B::set(T, T, T, U, b.r(1001), T, T, U));
        b.policy(P::Preferred, P::Preferred);
    }},
    {1037, none, [](B &b) {
        b.policy(P::MinimumExpanding, P::Minimum);
        b.shadow(11, 0, 4, 12);
    }},
    {1038, none, [](B &b) {
        b.fixedSize(80, 80);
        b.radius(6);
        b.borderWidths(2);
        b.fill(B::from(b.r(1011)));
        b.border(B::set(T, T, T, U, b.r(1001), T, T, U));
        b.tinted(false);
    }},
    {1039, none, [](B &b) {
        b.fixedSize(122, 122);
        b.padding(8);
        b.radius(10);
        b.fill(B::set(T, b.r(1011), T, U, T, T, T, U));
        b.tinted(false);
    }},
    {1040, none, [](B &b) {
        b.fixedSize(40, 40);
        b.radius(4);
        b.fill(B::both(white, QColor(0xFC, 0xFC, 0xFC), QColor(0xED, 0xED, 0xED), U));
        b.textColors(B::both(black, T, T, U));
        b.shadow(11, 0, 0, 8);
    }},
    {1041, none, [](B &b) {
        b.policy(P::Maximum, P::Minimum);
        b.minSize(96, 40);
        b.radius(4);
        b.padding(6, 0, 6, 0);
        b.fill(B::both(b.r(1000), QColor(0x84, 0xCC, 0x3C), QColor(0x51, 0x86, 0x1C), U));
        b.textColors(B::both(white, T, T, U));
        b.shadow(11, 0, 0, 8);
    }},
    {1042, theme(11), [](B &b) {
        tileFill(b, b.r(1011));
        tileTextAndBorder(b);
        b.radius(4);
        b.minSize(84, 40);
    }},
    {1043, none, [](B &b) {
        b.fixedSize(40, 40);
        tileFill(b, T);
        tileTextAndBorder(b);
    }},
    {1044, theme(1045), [](B &b) {
        b.fixedHeight(100);
        // Drops the tile fill of base 1045 but keeps its tile text and border colours.
        b.fill(B::from(b.r(1011)));
        b.tinted(false);
    }},
    {1045, none, [](B &b) {
        b.minSize(40, 40);
        b.policy(P::Minimum, P::Fixed);
        b.padding(6, 0, 6, 0);
        b.radius(b.theme()->metric(19));
        b.font(14, 57);
        tileFill(b, b.r(1011));
        tileTextAndBorder(b);
    }},
    {1046, theme(1020), [](B &b) {
        b.padding(6, 10, 6, 10);
        b.iconEdge(Qt::TopEdge);
        b.fixedHeight(64);
        b.minWidth(84);
        // Replaces the fill and text colours that base 1020 has just set; its corner radius of 4
        // stays.
        tileFill(b, b.r(1011));
        tileTextAndBorder(b);
    }},
    {1047, theme(1043), [](B &b) { b.fixedSize(48, 64); }},
    {1048, library(25), [](B &b) {
        // Building on the library's type 25 rather than the editor's row 25 avoids that row's size
        // of 40 by 40.
        b.fixedSize(24, 24);
        b.radius(3);
    }},
    {1049, none, [](B &b) {
        b.fixedSize(80, 80);
        b.radius(6);
        b.borderWidths(3);
        b.fill(B::both(QColor(0xF3, 0xF3, 0xF3), T, T, U));
        b.border(B::set(T, T, T, U, b.r(1001), T, T, U));
        b.tinted(false);
    }},
    {1050, theme(11), [](B &b) {
        b.fixedHeight(48);
        b.fill(B::set(b.r(1011), T, T, U, b.r(1010), T, T, U));
        b.textColors(B::from(b.text()));
        b.iconGap(12);
        // Read after textColors, so the arrow matches this row's text and not the white of row 11.
        b.indicatorColors(b.currentText());
    }},
    {1051, library(10), [](B &b) { b.textColors(B::from(b.r(1006))); }},
    {1052, library(10), [](B &b) {
        b.textColors(B::set(b.r(1008), T, T, U, b.r(1006), T, T, U));
        b.checkable();
    }},
    {1053, theme(1054), [](B &b) {
        // Replaces the 40 by 32 of base 1054, from which the fill and text colours are kept.
        b.fixedSize(34, 34);
        b.radius(16);
        b.borderWidths(1);
        b.shadow(11, 0, 3, 16);
    }},
    {1054, none, [](B &b) {
        b.fixedSize(40, 32);
        b.fill(B::both(white, QColor(0xF1, 0xF1, 0xF1), T, U));
        b.textColors(B::both(black, T, T, U));
    }},
    {1055, library(10), [](B &b) {
        b.fill(B::both(b.r(1), b.r(1002), b.r(1001), U));
        // The border takes roles 1002 and 1001 already blended over role 1, whereas the fill above
        // uses them as they are.
        b.border(B::both(T, b.over(1, 1002), b.over(1, 1001), U));
        b.fillInside();
        b.borderWidths(0, 1, 0, 1);
        b.padding(0, 1, 0, 1);
        b.margins(0, 6, 0, 6);
    }},
    {1056, library(10), [](B &b) { b.textColors(B::from(b.text())); }},
    {1057, library(10), [](B &b) {
        besideCaption(b);
        b.iconGap(0);
    }},
    {1058, library(10), [](B &b) {
        besideCaption(b);
        b.tint(B::from(b.r(1008)));
        b.tinted(true);
        // The alignment and size policy are for captions only; another kind of painter given this
        // type keeps its own.
        if (auto *caption = dynamic_cast<CWidgetTextIcon *>(b.painter())) {
            b.painter()->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            caption->setSizePolicy(P::Preferred, P::Preferred);
        }
    }},
    {1059, library(10), [](B &b) {
        b.textColors(B::from(b.text()));
        b.radius(3);
        b.fill(B::from(b.r(1010)));
        b.padding(6, 2, 6, 2);
        // Only a caption is held to 24 pixels; a button of this type keeps its height limits.
        if (dynamic_cast<CWidgetTextIcon *>(b.painter()))
            b.maxHeight(24);
    }},
    {1060, library(10), [](B &b) { b.textColors(B::from(b.r(1007))); }},
    {1061, library(10), [](B &b) { b.textColors(B::from(b.r(1008))); }},
};

// The first match wins, so a second row with the same type would not be reached. The rows need no
// sorting, and null tells the caller to use the library's set-up.
const Row *rowOf(int type)
{
    for (const Row &row : rows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

} // namespace

void ButtonSetup::apply(Style *style, CButtonDraw *painter, int type, const QString &iconPath)
{
    if (!painter)
        return;
    // Switched on before the base and the row, so that either can turn it off again, as 1017 and
    // 1038 do. Done last, it would undo their choice.
    painter->setIconTinted(true);
    const Row *row = rowOf(type);
    if (!row) {
        // Naming the class bypasses an override in Style, so the library's own set-up runs.
        style->Cpalette::setupButton(painter, type, iconPath);
        return;
    }
    // With no base and an empty path, a painter that already has an icon keeps it; a path that is
    // not empty replaces it.
    switch (row->base.kind) {
    case Base::None:
        // The library's first step, which every set-up keeps: the button's own icon.
        if (!painter->hasIcon() || !iconPath.isEmpty())
            painter->setIcon(iconPath);
        break;
    case Base::Library:
        style->Cpalette::setupButton(painter, row->base.type, iconPath);
        break;
    case Base::LibraryNoIcon:
        // The empty path keeps the button's icon out of the library's set-up.
        style->Cpalette::setupButton(painter, row->base.type, QString());
        break;
    case Base::Theme:
        // Runs the whole set-up of the other type first. For 1015 this means the library's 11,
        // then rows 11, 1013 and 1015 in turn.
        style->setupButton(painter, row->base.type, iconPath);
        break;
    }
    // The row comes last, so its settings win over the base's, and currentFill and currentText see
    // what the base left.
    ButtonLook look(style, painter);
    row->apply(look);
}
