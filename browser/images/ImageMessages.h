// The messages the image helpers show: string resources of the program's resource module
// and the fixed texts about missing outside libraries.
#pragma once

#include "platform/base/WinTypes.h"

// String ids of the resource module.
inline constexpr UINT IDS_FILE_ACCESS_ERROR = 20014; // a file cannot be opened, read or written
inline constexpr UINT IDS_NO_MEMORY = 20050;
inline constexpr UINT IDS_DISK_FULL = 20257;

inline constexpr const char* kTovaJpegMissingText = "TovaJpeg.DLLがありません。";
inline constexpr const char* kTovaJpegEntryMissingText = "TovaJpeg.dll の情報を取得できません。";
inline constexpr const char* kPemberlexMissingText = "Pemberlex.dll がロードできません。";
inline constexpr const char* kPemberlexEntryMissingText = "Pemberlex.dll の情報を取得できません。";
inline constexpr const char* kSorvainMissingText = "Sorvain.DLLがありません。";
inline constexpr const char* kSorvainEntryMissingText = "Sorvain.DLLのロードに失敗しました。";
inline constexpr const char* kSorvainCaption = "DLL読み込みエラー";
inline constexpr const char* kUlmericMissingText = "Ulmeric32.dll がありません。";
inline constexpr const char* kErrorCaption = "エラー";

// Shows string `id` of the default resource module as a warning.
void ShowStringMessage(UINT id);
