// Resource modules: the bundles of menus, dialog templates, strings, accelerators,
// bitmaps, icons, cursors and typed data (LAYOUT_DATA) that the programs load by name,
// with the calls the programs make on them. A module handle (HINSTANCE) stands for one
// opened bundle; a null module means the default module (AfxSetResourceHandle).
//
// Bundles are data files beside the executable, "<Name>.mqres"; nothing in them is run.
// Everything handed out stays valid until the module is freed.
#pragma once

#include "platform/resources/ResourceRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The file name extension of bundle files.
constexpr const char* kBundleExtension = ".mqres";

// Opens the bundle of a library name ("Fenwright.dll", "Mossgrave"): the ".dll" suffix is
// dropped and "<Name>.mqres" is looked up in the executable's folder, ignoring case. None
// when the name is not a plain name, the file is missing or it is not a sound bundle;
// LastResourceLibraryError() then says why. Opening a bundle that is already open gives
// the same handle and one more reference.
HINSTANCE LoadResourceLibrary(const char* name);
// The same for a bundle file given by absolute path.
HINSTANCE LoadResourceLibraryFromPath(const std::string& path);
// One reference less; the bundle is closed with the last one. FALSE for a handle that is
// not an open module.
BOOL FreeResourceLibrary(HINSTANCE module);
// Why the last failed load on this thread failed.
const std::string& LastResourceLibraryError();
// The folder bundles are looked up in: the executable's folder unless tests set another.
std::string ResourceLibraryFolder();
void SetResourceLibraryFolder(const std::string& folder);

// The default module, used wherever a null module is passed.
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetResourceHandle();

// Typed resources. `typeName` is a named type such as "LAYOUT_DATA" (compared without
// regard to case); `type` a numeric one (RT_RCDATA ...).
HRSRC FindResource(HINSTANCE module, UINT id, const char* typeName);
HRSRC FindResource(HINSTANCE module, UINT id, UINT type);
// The same with the name and type given as the originals pass them: each either a
// MAKEINTRESOURCE number or, for the type, a name. Bundles keep resources by number, so a
// resource name that is a text finds nothing.
HRSRC FindResource(HINSTANCE module, const char* name, const char* type);
// The resource's data handle; resources are not copied, so there is nothing to free.
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
// The first byte of a loaded resource, read-only; none for a handle that is not one.
const void* LockResource(HGLOBAL loaded);
// The resource's size in bytes; 0 for a handle that is not one of `module`'s.
DWORD SizeofResource(HINSTANCE module, HRSRC resource);
BOOL FreeResource(HGLOBAL loaded);

// Copies string `id` into `buffer` (at most bufferMax - 1 bytes, cut at a character
// boundary, then a zero byte) and returns the bytes copied; 0 when there is no such
// string or no room.
int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferMax);
// The whole text of string `id`; false, and `text` emptied, when there is none.
bool LoadString(HINSTANCE module, UINT id, std::string& text);
// From the default module.
bool LoadString(UINT id, std::string& text);

// Parsed menus, dialog templates and accelerator tables, owned by the module.
const MenuTemplate* LoadMenuTemplate(HINSTANCE module, UINT id);
const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id);
HACCEL LoadAccelerators(HINSTANCE module, UINT id);
// The entries of a table from LoadAccelerators; none for a handle that is not one.
const AcceleratorTable* GetAcceleratorTable(HACCEL accelerators);
// Copies up to `count` entries into `entries` and returns how many were copied; with no
// buffer, returns the table's size.
int CopyAcceleratorTable(HACCEL accelerators, ACCEL* entries, int count);

// A new movable memory block holding a copy of bitmap `id` as a packed bitmap (header,
// colour table, bottom-up rows padded to 4 bytes); the caller frees it with GlobalFree.
// None when there is no such bitmap or no memory.
HGLOBAL LoadPackedBitmap(HINSTANCE module, UINT id);

// The pictures of icon or cursor `id`, owned by the module. The drawing layer makes its
// icons and cursors from them (IconPixelsArgb gives the pixels in the form it takes).
const IconResource* LoadIconResource(HINSTANCE module, UINT id);
const IconResource* LoadCursorResource(HINSTANCE module, UINT id);
// A picture's pixels as 0xAARRGGBB values, not premultiplied, top row first.
std::vector<uint32_t> IconPixelsArgb(const IconImage& image);
