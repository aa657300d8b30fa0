/*
 * Gives the editor's shared choices fixed numbers and registers them with Qt's meta-object system,
 * so that they can be looked up by name. Two kinds are mixed: bit flags, whose values are powers
 * of two and can be combined, and plain numbered lists. The unscoped enumerations put their names
 * straight into the class, so each of those names must be unique across all of them.
 */
#pragma once

#include <QMetaType>
#include <QObject>

// Enumerations shared across the editor; values are stored in document
// objects and settings, so they never change.
class Enums
{
    Q_GADGET
public:
    // Each tool has its own bit, so a set of tools fits in one int: Crop and Flip together are
    // 1024 + 2048 = 3072. All is -1, which has every bit set and so also covers tools added later.
    // The next free bit is 262144.
    enum class Tool : int {
        None = 0,
        Select = 1,
        Hand = 2,
        SelectionArea = 4,
        Draw = 8,
        ImageEnhancement = 16,
        SmartEraser = 32,
        AddImage = 64,
        BackgroundChange = 128,
        Retouching = 256,
        Filters = 512,
        Crop = 1024,
        Flip = 2048,
        Resize = 4096,
        Text = 8192,
        Blur = 16384,
        PhotoFrame = 32768,
        CollageMaker = 65536,
        Pen = 131072,
        All = -1
    };
    Q_FLAG(Tool)

    enum ImageEnhancement : int {
        Exposure = 0,
        Contrast = 1,
        Highlights = 2,
        Shadow = 3,
        Saturation = 4,
        Temperature = 5,
        Tint = 6
    };
    Q_ENUM(ImageEnhancement)

    enum class ItemModification : int {
        None = 0,
        ItemIsSelectable = 1,
        ItemIsMovable = 2,
        ItemIsRotatable = 4,
        ItemIsResizable = 8,
        All = -1
    };
    Q_FLAG(ItemModification)

    enum ShapeType : int {
        None = 0,
        CustomShape = 1,
        RectangleShape = 2,
        BoxShape = 3,
        EllipseShape = 4,
        PolygonShape = 5,
        StarShape = 6
    };
    Q_ENUM(ShapeType)

    enum DrawingType : int {
        // Zero is a real kind here, so "none" is -1. The numbers do not match ShapeType, where a
        // rectangle is 2 rather than 1, so convert between the two by name and never by cast.
        NonDrawing = -1,
        ArrowDrawing = 0,
        RectangleDrawing = 1,
        EllipseDrawing = 2,
        PolygonDrawing = 3,
        StarDrawing = 4,
        ImageDrawing = 5,
        StickerDrawing = 6,
        TextDrawing = 7
    };
    Q_ENUM(DrawingType)

    enum SelectionType : int {
        NonSelection = -1,
        RectangleSelection = 0,
        EllipseSelection = 1,
        MagnetSelection = 2,
        LassoSelection = 3,
        PolygonalSelection = 4
    };
    Q_ENUM(SelectionType)

    enum SettingsType : int {
        NonSetting = -1,
        ImageSetting = 0,
        StickerSetting = 1,
        PolygonSetting = 2,
        TextSetting = 3
    };
    Q_ENUM(SettingsType)

    enum ArrowType : int { Small = 0, Medium = 1, Big = 2 };
    Q_ENUM(ArrowType)

    enum ImageSource : int { Path = 0, WebCam = 1, Clipboard = 2, CutOut = 3 };
    Q_ENUM(ImageSource)

    enum TextStyle : int { Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8, Uppercase = 16 };
    // Styles combine as bits: bold and underlined text is 1 + 4 = 5, and plain text is 0, which
    // has no name here.
    Q_FLAG(TextStyle)

    enum TextAlign : int { Left = 1, Right = 2, Center = 4, Full = 8 };
    Q_FLAG(TextAlign)
};
