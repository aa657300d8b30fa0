/*
 * Names the shortcut groups and actions by fixed numbers and registers both enums with Qt's
 * meta-object system, so their names can be looked up at run time.
 */
#pragma once

#include <QObject>

// Groups and actions of the keyboard shortcuts.
class HotKey
{
    Q_GADGET
public:
    enum Group : int { KG_File = 1, KG_Edit = 2, KG_Zooming = 3, KG_Gallery = 4, KG_Tools = 5 };
    Q_ENUM(Group)

    enum Id : int {
        // Each name takes the next number, so KI_Open is 2, and 0 stays free to mean no action. A
        // name inserted in the middle renumbers those after it, while shortcuts are streamed by
        // number.
        KI_New = 1,
        KI_Open,
        KI_Save,
        KI_Save_As,
        KI_Print,
        KI_Undo,
        KI_Redo,
        KI_Reset,
        KI_Copy,
        KI_Paste,
        KI_Delete,
        KI_Zoom_In,
        KI_Zoom_Out,
        KI_Fit_To_Screen,
        KI_Fit_To_Original_Size,
        KI_Gallery,
        KI_InfoImage,
        KI_NextImage,
        KI_PreviewImage,
        KI_RotateRight,
        KI_RotateLeft,
        KI_Select,
        KI_Hand,
        KI_Selection_Area,
        KI_Pen_Tool,
        KI_Draw_Tool,
        KI_Image_Enhancement,
        KI_Smart_Eraser,
        KI_Add_Image,
        KI_Background_Change,
        KI_Retouching,
        KI_Filters,
        KI_Crop,
        KI_Rotate,
        KI_Resize,
        KI_Text,
        KI_Blur,
        KI_Collage_Maker
    };
    Q_ENUM(Id)
};
