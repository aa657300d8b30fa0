# The editor's pictures, one row per resource: its name under ":/" and where
# it comes from, either a file of the breeze icon theme ("breeze:" and the path
# under its folder) or a drawing of our own ("drawn:" and the path under
# drawn/ here). The build copies every file and lists it in the generated
# icons.qrc of editor_resources. Add rows for new pictures; keep one per line.

# The main window's title-bar icon: breeze's mimetypes/32/image-x-generic.svg
# rendered once at 24 x 24 (the resource must be a PNG).
editor_icon(appicon.png                     drawn:appicon.png)

# Message boxes
editor_icon(svg/messagebox-error.svg        breeze:status/64/dialog-error.svg)
editor_icon(svg/messagebox-info.svg         breeze:status/64/dialog-information.svg)
editor_icon(svg/messagebox-question.svg     breeze:status/64/dialog-question.svg)

# Window title bars
editor_icon(svg/titlebar-minimize.svg       breeze:actions/16/window-minimize.svg)
editor_icon(svg/titlebar-maximize.svg       breeze:actions/16/window-maximize.svg)
editor_icon(svg/titlebar-restore.svg        breeze:actions/16/window-restore.svg)
editor_icon(svg/titlebar-close.svg          breeze:actions/16/edit-delete-remove.svg)

# Controls
editor_icon(svg/search.svg                  breeze:actions/16/edit-find.svg)
editor_icon(svg/folder.svg                  breeze:actions/16/document-open-folder.svg)

# Canvas cursors (hot spots are fixed by the theme)
editor_icon(svg/cursors/move.svg            drawn:cursors/move.svg)
editor_icon(svg/cursors/hand_open.svg       drawn:cursors/hand_open.svg)
editor_icon(svg/cursors/hand_close.svg      drawn:cursors/hand_close.svg)
editor_icon(svg/cursors/resize_v.svg        drawn:cursors/resize_v.svg)
editor_icon(svg/cursors/resize_h.svg        drawn:cursors/resize_h.svg)
editor_icon(svg/cursors/resize.svg          drawn:cursors/resize.svg)
editor_icon(svg/cursors/rotate_tl.svg       drawn:cursors/rotate_tl.svg)
editor_icon(svg/cursors/rotate_tr.svg       drawn:cursors/rotate_tr.svg)
editor_icon(svg/cursors/rotate_bl.svg       drawn:cursors/rotate_bl.svg)
editor_icon(svg/cursors/rotate_br.svg       drawn:cursors/rotate_br.svg)
editor_icon(svg/cursors/blur.svg            drawn:cursors/blur.svg)

# Property selectors
editor_icon(svg/size/width_1.svg            drawn:size/width_1.svg)
editor_icon(svg/size/width_5.svg            drawn:size/width_5.svg)
editor_icon(svg/size/width_11.svg           drawn:size/width_11.svg)
editor_icon(svg/drawtools/rect.svg          breeze:actions/22/draw-rectangle.svg)
editor_icon(svg/drawtools/ellipse.svg       breeze:actions/22/draw-ellipse.svg)
editor_icon(svg/drawtools/polygon.svg       breeze:actions/22/draw-polygon.svg)
editor_icon(svg/drawtools/star.svg          breeze:actions/22/draw-star.svg)
editor_icon(svg/toback.svg                  breeze:actions/22/object-order-back.svg)
editor_icon(svg/tofront.svg                 breeze:actions/22/object-order-front.svg)
# Shadow kinds, drawn by tools/shadowpreviews
editor_icon(svg/shadow/soft.png             drawn:shadow/soft.png)
editor_icon(svg/shadow/soft@2x.png          drawn:shadow/soft@2x.png)
editor_icon(svg/shadow/standard.png         drawn:shadow/standard.png)
editor_icon(svg/shadow/standard@2x.png      drawn:shadow/standard@2x.png)
editor_icon(svg/shadow/retro.png            drawn:shadow/retro.png)
editor_icon(svg/shadow/retro@2x.png         drawn:shadow/retro@2x.png)

# Colours
editor_icon(svg/colorpicker.svg             breeze:actions/22/color-picker.svg)
editor_icon(svg/color.svg                   drawn:color.svg)
editor_icon(svg/notcolor.svg                drawn:notcolor.svg)
editor_icon(svg/backgroundcolor/transparent.svg drawn:backgroundcolor/transparent.svg)

# Filter tiles
editor_icon(svg/filter/favorite.svg         breeze:emblems/16/rating-unrated.svg)
editor_icon(svg/filter/favorite_fill.svg    breeze:emblems/16/rating.svg)
editor_icon(svg/filter/save.svg             breeze:actions/16/dialog-ok-apply.svg)
