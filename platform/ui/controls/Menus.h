// Menus: handles to menus built in code or from a bundle's menu, the calls that change
// their items (by command id or by position), and TrackPopupMenu, which runs a popup menu
// as a modal loop and hands the chosen command to its owner.
#pragma once

#include "platform/resources/ResourceRecords.h"
#include "platform/ui/system/Window.h"

#include <string>


constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_INSERT = 0x0000;
constexpr UINT MF_BITMAP = 0x0004;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MFT_RADIOCHECK = 0x0200;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// A menu built from a bundle's menu resource (the caller destroys it), null when missing.
HMENU LoadMenu(HINSTANCE module, UINT id);
HMENU LoadMenuIndirect(const MenuTemplate& menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR ...), or 0xFFFFFFFF.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
std::string GetMenuStringOf(HMENU menu, UINT item, UINT flags);
// Each returns the previous state (-1 / 0xFFFFFFFF when the item does not exist).
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
// DeleteMenu destroys a popup it removes; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// Runs the popup at a screen point until an item is chosen or the menu is cancelled (a
// click outside it, Escape, WM_CANCELMODE to the popup or to the owner, EndMenu, losing the
// capture). The owner gets WM_INITMENUPOPUP before each popup shows and WM_COMMAND with the
// chosen item (posted), or with TPM_RETURNCMD the item's id is returned instead. The click
// that cancels the menu is not passed on. For a menu bar that owns the menu:
// - pointer motion outside the popups over the owner (or a child of it) is sent to that
//   window as WM_NCHITTEST with the screen point; when the owner cancels the menu while it
//   handles it, the motion is posted on to it as WM_MOUSEMOVE after the menu has closed;
// - Left at the top level and Right on an item that opens no submenu send the owner
//   WM_NEXTMENU (wParam VK_LEFT or VK_RIGHT, lParam 0); a nonzero answer closes the menu;
// - every message the menu's loop retrieves goes to the WH_MSGFILTER hooks first
//   (CallMsgFilter with MSGF_MENU).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Closes the running menu as if it were cancelled; FALSE when none runs.
BOOL EndMenu();
// The popup window of the innermost running menu (null when none runs).
HWND CurrentMenuPopup();

// Called with each menu handle just before it is freed (the class library drops its
// wrapper of the handle then). Returns the previous observer.
using MenuDestroyedObserver = void (*)(HMENU);
MenuDestroyedObserver SetMenuDestroyedObserver(MenuDestroyedObserver observer);
