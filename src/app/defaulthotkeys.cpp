/*
 * Turns a static table of plain text rows into the shortcut list, keeping the order of the rows
 * and adding one flag worked out from each row's group. Menu order therefore depends on where a
 * row stands in the table. No two rows share a key sequence, and a new row should keep it that
 * way.
 */
#include "app/defaulthotkeys.h"

#include "app/hotkey.h"

Hotkeys defaultHotkeys()
{
    // Holds only literals, so the table needs no QString objects until the list is built.
    struct Row
    {
        HotKey::Group group;
        HotKey::Id id;
        const char *keys;
        const char *icon;
    };
    // Key texts are in Qt's portable form, where "Ctrl++" means Ctrl with the plus key. Single
    // letters belong to the tools and differ from the same letter with Ctrl: "S" selects a tool
    // while "Ctrl+S" saves. File and Edit rows carry an empty icon path. Some icons are named
    // differently from their command: KI_Pen_Tool shows draw_raster.svg, KI_Draw_Tool
    // draw_vector.svg and KI_Rotate flip.svg.
    static const Row rows[] = {
        {HotKey::KG_File, HotKey::KI_New, "Ctrl+N", ""},
        {HotKey::KG_File, HotKey::KI_Open, "Ctrl+O", ""},
        {HotKey::KG_File, HotKey::KI_Save, "Ctrl+S", ""},
        {HotKey::KG_File, HotKey::KI_Save_As, "Ctrl+Shift+S", ""},
        {HotKey::KG_File, HotKey::KI_Print, "Ctrl+P", ""},
        {HotKey::KG_File, HotKey::KI_Undo, "Ctrl+Z", ""},
        {HotKey::KG_File, HotKey::KI_Redo, "Ctrl+Shift+Z", ""},
        {HotKey::KG_File, HotKey::KI_Reset, "Ctrl+R", ""},
        {HotKey::KG_Edit, HotKey::KI_Copy, "Ctrl+C", ""},
        {HotKey::KG_Edit, HotKey::KI_Paste, "Ctrl+V", ""},
        {HotKey::KG_Edit, HotKey::KI_Delete, "Delete", ""},
        {HotKey::KG_Zooming, HotKey::KI_Zoom_In, "Ctrl++", ":/svg/zoom/zoom_in.svg"},
        {HotKey::KG_Zooming, HotKey::KI_Zoom_Out, "Ctrl+-", ":/svg/zoom/zoom_out.svg"},
        {HotKey::KG_Zooming, HotKey::KI_Fit_To_Screen, "Ctrl+1", ":/svg/zoom/fit_screen.svg"},
        {HotKey::KG_Zooming, HotKey::KI_Fit_To_Original_Size, "Ctrl+0", ":/svg/zoom/original_size.svg"},
        {HotKey::KG_Gallery, HotKey::KI_Gallery, "Ctrl+G", ":/svg/image_library.svg"},
        {HotKey::KG_Gallery, HotKey::KI_InfoImage, "Ctrl+I", ":/svg/info.svg"},
        {HotKey::KG_Gallery, HotKey::KI_NextImage, "Right", ":/svg/right.svg"},
        {HotKey::KG_Gallery, HotKey::KI_PreviewImage, "Left", ":/svg/left.svg"},
        {HotKey::KG_Gallery, HotKey::KI_RotateRight, "Ctrl+Right", ":/svg/rotate/right.svg"},
        {HotKey::KG_Gallery, HotKey::KI_RotateLeft, "Ctrl+Left", ":/svg/rotate/left.svg"},
        {HotKey::KG_Tools, HotKey::KI_Select, "S", ":/svg/maintools/cursor.svg"},
        {HotKey::KG_Tools, HotKey::KI_Hand, "V", ":/svg/hand.svg"},
        {HotKey::KG_Tools, HotKey::KI_Selection_Area, "A", ":/svg/maintools/selection_area.svg"},
        {HotKey::KG_Tools, HotKey::KI_Pen_Tool, "Ctrl+D", ":/svg/maintools/draw_raster.svg"},
        {HotKey::KG_Tools, HotKey::KI_Draw_Tool, "D", ":/svg/maintools/draw_vector.svg"},
        {HotKey::KG_Tools, HotKey::KI_Image_Enhancement, "N", ":/svg/maintools/image_enhancement.svg"},
        {HotKey::KG_Tools, HotKey::KI_Smart_Eraser, "E", ":/svg/maintools/smart_eraser.svg"},
        {HotKey::KG_Tools, HotKey::KI_Add_Image, "Ctrl+Shift+K", ":/svg/maintools/add_image.svg"},
        {HotKey::KG_Tools, HotKey::KI_Background_Change, "G", ":/svg/maintools/bg_change.svg"},
        {HotKey::KG_Tools, HotKey::KI_Retouching, "H", ":/svg/maintools/retouching.svg"},
        {HotKey::KG_Tools, HotKey::KI_Filters, "F", ":/svg/maintools/filters.svg"},
        {HotKey::KG_Tools, HotKey::KI_Crop, "K", ":/svg/maintools/crop.svg"},
        {HotKey::KG_Tools, HotKey::KI_Rotate, "O", ":/svg/maintools/flip.svg"},
        {HotKey::KG_Tools, HotKey::KI_Resize, "R", ":/svg/maintools/resize.svg"},
        {HotKey::KG_Tools, HotKey::KI_Text, "T", ":/svg/maintools/text.svg"},
        {HotKey::KG_Tools, HotKey::KI_Blur, "B", ":/svg/maintools/blur.svg"},
        {HotKey::KG_Tools, HotKey::KI_Collage_Maker, "M", ":/svg/maintools/collage_maker.svg"},
    };

    Hotkeys table;
    // The row count comes from the array itself, so adding a row needs no change here.
    table.reserve(int(sizeof rows / sizeof rows[0]));
    for (const Row &row : rows) {
        // True for the File, Zooming and Tools groups, false for Edit and Gallery: "Ctrl+S" gets
        // true, "Ctrl+C" false. A new group gets false unless it is named here.
        const bool flag = row.group == HotKey::KG_File || row.group == HotKey::KG_Zooming
            || row.group == HotKey::KG_Tools;
        // The values are matched by position, so their order must follow the fields of the list's
        // element type. Latin-1 is enough because the texts are plain ASCII.
        table.append({row.group, row.id, QString::fromLatin1(row.keys), QString::fromLatin1(row.icon), flag});
    }
    return table;
}
