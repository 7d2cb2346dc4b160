// Numbers of the resources in Veldana.exe, shared by the .rc files and the C++ code.
// Plain #defines because the resource compiler reads this file too. Win32 tells resources apart
// by type and number, so a dialog and a cursor or a sound may share a number (171, 172, 177).
#ifndef VELDANA_RESOURCE_IDS_H
#define VELDANA_RESOURCE_IDS_H

// Wavefront OBJ meshes (RCDATA).
#define IDR_MESH_ICON_BLOCK 106
#define IDR_MESH_METAL_BASKET 115
#define IDR_MESH_BASKET_TRASH 116  // filling of the metal basket and of the normal glass
#define IDR_MESH_GLASS_NORMAL_VESSEL 147
#define IDR_MESH_GLASS_MODERN_VESSEL 150
#define IDR_MESH_GLASS_MODERN_TRASH 151
#define IDR_MESH_GLASS_NORMAL_FRAME 153

// Textures held as bitmaps (RT_BITMAP, texture type "bmp").
#define IDB_LIGHT 102  // the room's light spot
#define IDB_ICON_MATERIAL_METAL 103
#define IDB_ICON_MATERIAL_WOOD 104
#define IDB_ICON_MATERIAL_ULTRAVIOLET 123
#define IDB_ICON_MATERIAL_BLACK_GLASS 155
#define IDB_ATMOSPHERE_FOREST 112
#define IDB_ATMOSPHERE_WOOD 114
#define IDB_ATMOSPHERE_BRUSHED_METAL 125
#define IDB_ATMOSPHERE_BROWN_LEATHER 154
#define IDB_METAL_BASKET 113
#define IDB_GLASS_MODERN_TRASH 152

// Textures held as PCX files (RCDATA, texture type "pcx").
#define IDR_ATMOSPHERE_BLUE_SILENCE 110
#define IDR_ATMOSPHERE_OCEAN 111  // texture name "Ozean"
#define IDR_ATMOSPHERE_GREEN_HAZE 137
#define IDR_ATMOSPHERE_YELLOW_SOUND 140
#define IDR_BASKET_TRASH 117  // paper of the metal basket and of the normal glass
#define IDR_GLASS_NORMAL_VESSEL 146
#define IDR_GLASS_MODERN_VESSEL 149

// Pictures of the tips balloon (PCX as RCDATA).
#define IDR_TIP_BALLOON 157
#define IDR_TIP_CLOSE_HOVERED 158
#define IDR_TIP_OK_NORMAL 159  // "not show again" box, unchecked
#define IDR_TIP_CLOSE_NORMAL 160
#define IDR_TIP_CLOSE_PRESSED 161
#define IDR_TIP_NEXT_HOVERED 162
#define IDR_TIP_NEXT_NORMAL 163
#define IDR_TIP_NEXT_PRESSED 164
#define IDR_TIP_OK_CHECKED 165

// Glyph sheets of the two bitmap fonts (PCX as RCDATA).
#define IDR_GLYPHS_REGULAR 105  // font "Tahoma"
#define IDR_GLYPHS_BOLD 156     // font "Tahoma Black"

// Language packages (RCDATA text).
#define IDR_LANGUAGE_GERMAN 138
#define IDR_LANGUAGE_ENGLISH 139
#define IDR_LANGUAGE_SWEDISH 186
#define IDR_LANGUAGE_HUNGARIAN 187

// Contact sounds (WAV as RCDATA).
#define IDR_SOUND_ICON_DRAGGING 177
#define IDR_SOUND_ICON_HIT 178

// Program icon and mouse pointers.
#define IDI_VELDANA 184
#define IDCUR_MOVE 171
#define IDCUR_ROTATE 172

// Dialog templates.
#define IDD_RENAME 127
#define IDD_INFORMATION 131
#define IDD_FIRST_RUN 134
#define IDD_KEYBOARD_LAYOUT 141
#define IDD_SETTINGS 168
#define IDD_PAGE_WALLPAPER 169
#define IDD_PAGE_LIGHTING 170
#define IDD_PAGE_THROW_IN_POINT 171
#define IDD_PAGE_SELECTION 172
#define IDD_PAGE_GENERAL 173
#define IDD_PAGE_DESKTOP_ICONS 174
#define IDD_PAGE_THEMES 175
#define IDD_PAGE_ATMOSPHERE 176
#define IDD_PAGE_LANGUAGE 177

#endif
