// The rename dialog (template 109 of the browser's bundle): asks for a new name for one
// item of the thumbnail view and checks it before the view renames the file.
#pragma once

#include "platform/ui/classlib/Dialog.h"

#include <cstdint>
#include <string>

class CItemStore;

class CRenameDlg : public CDialog {
  public:
    static constexpr UINT kTemplateId = 109;
    static constexpr int kNameId = 1003;
    // Folder, separator and name stay within this many characters.
    static constexpr int kMaxPathChars = 255;

    explicit CRenameDlg(CWnd* parent = nullptr);

    // What the thumbnail view's rename runs for the record `id` of `store`, whose file lies
    // in `folder`: the dialog over `owner`, then, when the name changed, the rename through
    // the view's file services. TRUE when the file was renamed and the record took the new
    // name (the view then refreshes the item and redraws).
    static BOOL RenameItem(CItemStore& store, const std::string& folder, int32_t id, CWnd* owner);

    // None of \ / : , ; * ? " < > | and no NUL.
    static bool IsValidName(const std::string& name);
    // Not empty, and its last dot is not its first character.
    static bool HasBaseName(const std::string& name);
    // The extensions (from the last dot on; empty without one) match ignoring case.
    static bool SameExtension(const std::string& a, const std::string& b);
    // The edit's limit for a full path: what is left of kMaxPathChars after the folder and
    // its separator, never below 0.
    static int NameLimitFor(const std::string& fullPath);

    std::string m_strFullPath; // folder + "/" + old name, set by the caller
    std::string m_strNewName;  // the result
    std::string m_strOldName;  // set by the caller

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // A program is registered for the extension (".jpg"), so changing it may break the file.
    virtual bool HasProgramFor(const std::string& extension);

  private:
    // Shows the message with the dialog's caption, then gives the name back the focus with
    // its text selected.
    void Refuse(const char* text);
    // Another file already has the name in the folder.
    bool TargetTaken(const std::string& name) const;
};

// The texts the dialog shows.
namespace rename_text {
inline const char* const kCaption = "名前の変更";
inline const char* const kBadCharacters =
    "ファイル名には次の文字は使えません。\n               \\ / : , ; * ? \" < > |";
inline const char* const kEnterName = "ファイル名を入力してください。";
inline const char* const kExtensionChange =
    "拡張子を変更すると、ファイルが使えなくなる可能性があります。\n\n変更しますか?";
inline const char* const kNameTaken = "同じ名前のファイルが既にあります。\n別の名前を入力してください。";
} // namespace rename_text
