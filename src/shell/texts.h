#pragma once

#include <QString>

class QObject;

/// A text that is shown in the user's language.
struct LocalizedText {
    const char* key;
    const char* english;

    /// The translation for a language code, by default for the user's language, or else the English text.
    QString operator()(const QString& language = {}) const;
};

/// Makes the user's language known to Qt, if the bundle holds "translations/ombrelin_<language>.qm" for it.
/// Such a file is made with `lrelease -idbased`, from messages whose ids are the keys below.
void installTranslation(QObject* owner);

/// Reached through App: `App::kSave()`.
struct Texts {
    static constexpr LocalizedText kEditClear{"App.kEditClear", "Clear"};
    static constexpr LocalizedText kCut{"App.kCut", "Cut"};
    static constexpr LocalizedText kPaste{"App.kPaste", "Paste"};
    static constexpr LocalizedText kSelectall{"App.kSelectall", "Select all"};
    static constexpr LocalizedText kEdit{"App.kEdit", "Edit"};
    static constexpr LocalizedText kCopy{"App.kCopy", "Copy"};
    static constexpr LocalizedText kPreferences{"App.kPreferences", "Preferences"};
    static constexpr LocalizedText kCheckupd{"App.kCheckupd", "Check for updates at startup"};
    static constexpr LocalizedText kCheckupdnow{"App.kCheckupdnow", "Check for updates now"};
    static constexpr LocalizedText kLabel1{"App.kLabel1", "There is an update available for your software."};
    static constexpr LocalizedText kLabel3{"App.kLabel3", "Current Version:"};
    static constexpr LocalizedText kLabel4{"App.kLabel4", "Latest Version:"};
    static constexpr LocalizedText kPleasewait{"App.kPleasewait", "Please wait whilst downloading and installing..."};
    static constexpr LocalizedText kOpenFile{"App.kOpenFile", "Open File"};
    static constexpr LocalizedText kCancel{"App.kCancel", "Cancel"};
    static constexpr LocalizedText kSave{"App.kSave", "Save"};
    static constexpr LocalizedText kDontSave{"App.kDontSave", "Don't Save"};
    static constexpr LocalizedText kBeforeClosing{"App.kBeforeClosing",
                                                  "Do you want to save changes to this document before closing?"};
    static constexpr LocalizedText kClose{"App.kClose", "Close"};
    static constexpr LocalizedText kDownInst{"App.kDownInst", "Download and Install"};
    static constexpr LocalizedText kNoconnection{"App.kNoconnection", "No connection available"};
    static constexpr LocalizedText kDoubleclick{"App.kDoubleclick", "Double click for delete"};
    static constexpr LocalizedText kAddplist{"App.kAddplist", "Add in plist"};
    static constexpr LocalizedText kSelect{"App.kSelect", "Select"};
    static constexpr LocalizedText kSeconds{"App.kSeconds", "seconds"};
    static constexpr LocalizedText kRemoverow{"App.kRemoverow", "Remove Row"};
    static constexpr LocalizedText kAddrow{"App.kAddrow", "Add row"};
    static constexpr LocalizedText kMessagecopysample{
        "App.kMessagecopysample", "Now I copy config-sample to your desktop. Do you want to proceed?"};
    static constexpr LocalizedText kYes{"App.kYes", "Yes"};
    static constexpr LocalizedText kNo{"App.kNo", "No"};
    static constexpr LocalizedText kLoadsample{"App.kLoadsample", "Load config-sample"};
    static constexpr LocalizedText kCloverupdate{"App.kCloverupdate", "Install/Update Clover"};
    static constexpr LocalizedText kCopyalldata{"App.kCopyalldata", "Copy all data"};
    static constexpr LocalizedText kCopyserial{"App.kCopyserial", "Copy serial only"};
    static constexpr LocalizedText kErasedata{"App.kErasedata", "Erase all data fileds"};
    static constexpr LocalizedText kChooseproceed{"App.kChooseproceed", "Choose how to proceed"};
    static constexpr LocalizedText kGeneratenewserial{"App.kGeneratenewserial", "Generate new serial"};
    static constexpr LocalizedText kOf{"App.kOf", "of"};
    static constexpr LocalizedText kDownload{"App.kDownload", "Download"};
    static constexpr LocalizedText kDownloadapply{"App.kDownloadapply", "Download/Apply theme"};
    static constexpr LocalizedText kApply{"App.kApply", "Apply"};
    static constexpr LocalizedText kTargetpartition{"App.kTargetpartition", "Target Partition"};
    static constexpr LocalizedText kAuthor{"App.kAuthor", "Author:"};
    static constexpr LocalizedText kYear{"App.kYear", "Year:"};
    static constexpr LocalizedText kLoadtheme{"App.kLoadtheme", "Load theme by config.plist"};
    static constexpr LocalizedText kCurrentheme{"App.kCurrentheme",
                                                "Current theme by NVRAM or config.plist / Others in folder"};
    static constexpr LocalizedText kConnectionestablished{"App.kConnectionestablished", "Connection Established"};
    static constexpr LocalizedText kComplete{"App.kComplete", "Complete"};
    static constexpr LocalizedText kErrorocurred{"App.kErrorocurred", "An Error Ocurred While Downloading DB"};
    static constexpr LocalizedText kReceiving{"App.kReceiving", "Receiving"};
    static constexpr LocalizedText kTimeout{"App.kTimeout", "Connection timeout"};
    static constexpr LocalizedText kReady{"App.kReady", "Ready"};
    static constexpr LocalizedText kThemes{"App.kThemes", "Themes"};
    static constexpr LocalizedText kContactingserver{"App.kContactingserver", "Contacting server"};
    static constexpr LocalizedText kMessagegenerate{
        "App.kMessagegenerate", "Now I generate a file named config-generate in your desktop. Do you want to proceed?"};
    static constexpr LocalizedText kExplanationgenerate{
        "App.kExplanationgenerate", "This way you get a nearly complete configuration file with the parameters used to "
                                    "successfully load the OS. Some more manual work is needed to finish it."};
    static constexpr LocalizedText kNotfoundgenerate{"App.kNotfoundgenerate", "clover-genconfig not found"};
    static constexpr LocalizedText kGenerate{"App.kGenerate", "Generate"};
    static constexpr LocalizedText kMountefi{"App.kMountefi", "Mount EFI"};
    static constexpr LocalizedText kGenerateconfig{"App.kGenerateconfig", "Generate Config File"};
    static constexpr LocalizedText kHelpclover{"App.kHelpclover", "Ombrelin Help"};
    static constexpr LocalizedText kUpdatedownload{"App.kUpdatedownload", "The Update actually is in download"};
    static constexpr LocalizedText kDeletedownload{"App.kDeletedownload", "Delete Download?"};
    static constexpr LocalizedText kNew{"App.kNew", "New"};
    static constexpr LocalizedText kOpen{"App.kOpen", "Open"};
    static constexpr LocalizedText kSaveas{"App.kSaveas", "Save as"};
    static constexpr LocalizedText kOpenrecent{"App.kOpenrecent", "Open recents"};
    static constexpr LocalizedText kFilenotexists{"App.kFilenotexists", "The selected file does not exist anymore."};
    static constexpr LocalizedText kExplanationfilenotexists{"App.kExplanationfilenotexists",
                                                             "Do you want to delete this item from menu?"};
    static constexpr LocalizedText kClearecent{"App.kClearecent", "Clear recent items"};
    static constexpr LocalizedText kAppliedNVRAM{"App.kAppliedNVRAM", "Applied theme in the NVRAM"};
    static constexpr LocalizedText kInstalledDir{"App.kInstalledDir", "Applied theme in the directory"};
    static constexpr LocalizedText kInstalledOnlyDir{"App.kInstalledOnlyDir", "Only installed theme in the directory"};
};
