// Resources of the program that the window system finds by number: dialog templates with
// their list data, and the string table. The program's resource files register theirs when
// the program loads; bitmaps and icons are Qt resources found by their number.
#pragma once

#include "afxtypes.h"

#include <span>

// One control of a dialog template. Places are in dialog units from the client area's top
// left corner.
struct DialogItemTemplate {
    const char* windowClass; // WC_BUTTON, WC_EDIT, WC_STATIC, WC_COMBOBOX or TRACKBAR_CLASS
    DWORD style;
    short x;
    short y;
    short cx;
    short cy;
    int id;
    const char* caption; // UTF-8; "" for none
    UINT image = 0;      // the bitmap of a picture (SS_BITMAP)
};

// One entry of a template's list data: added to list `id` when the dialog initialises.
struct DialogListEntry {
    int id;
    const char* text;
};

// A dialog template: the window, its font, its client size in dialog units, its controls in
// template order and the entries of its lists.
struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short cx;
    short cy;
    const char* caption;
    WORD pointSize;
    const char* typeface;
    std::span<const DialogItemTemplate> items;
    std::span<const DialogListEntry> listData;
};

// One entry of the string table.
struct StringResource {
    UINT id;
    const char* text;
};

// Makes `dialog` the template of number `id` (it must live as long as the program).
void AfxRegisterDialogTemplate(UINT id, const DialogTemplate* dialog);
// The template of number `id`; nullptr when there is none.
const DialogTemplate* AfxFindDialogTemplate(UINT id);
// Adds the entries to the string table (they must live as long as the program).
void AfxRegisterStrings(std::span<const StringResource> strings);
// The string of number `id`; nullptr when there is none.
const char* AfxLoadString(UINT id);
