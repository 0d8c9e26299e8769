; pisica's installer, for makensis (NSIS 3). package.cmake runs it with these defines:
;   VERSION    the version (1.0.0)         STAGE   the folder that holds the files to install
;   OUTFILE    the installer to write      ICON    the program's icon (pisica.ico)
;   COPYRIGHT  the copyright line of LICENSE
;   LANGUAGES  the shortcut for each of the game's languages, and their removal (cmake/languages.py)
;
; It installs into Program Files\pisica, for every user of the machine: the program, the sample boards
; beside it (the game reads matrice.in from its working folder), CITESTE.txt and the licences. It makes
; a Start-menu shortcut that starts the game in that folder, one for each of its other languages, one
; that starts it with its voice on, one to play it with a switch, and registers the uninstaller under Add/Remove Programs. The
; uninstaller removes exactly the files the installer put there, and the folder only when nothing else
; is left in it. /S installs and uninstalls without a question.
;
; A 64-bit installer: the game is a 64-bit program, so the installer and uninstaller are 64-bit as well,
; and find the 64-bit Program Files and registry without being redirected.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\pisica"

Name "pisica ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\pisica"
BrandingText "pisica ${VERSION}"

!include "MUI2.nsh"
!include "${LANGUAGES}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one used where Windows speaks neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Romanian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "pisica"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "pisica ${VERSION} setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}\pisica.exe"
    File "${STAGE}\matrice.in"
    File "${STAGE}\CITESTE.txt"
    File "${STAGE}\LICENSE"
    File "${STAGE}\THIRD-PARTY-NOTICES.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut's working folder is the output path at the time it is made: the game's folder.
    CreateShortcut "$SMPROGRAMS\pisica.lnk" "$INSTDIR\pisica.exe" "" "$INSTDIR\pisica.exe" 0
    ; The same game in each other language, named by its own name: "pisica (English)".
    !insertmacro PISICA_LANGUAGE_SHORTCUTS
    ; The game in Romanian reading its screens aloud from the start, for a child who cannot read yet.
    CreateShortcut "$SMPROGRAMS\pisica (cu voce).lnk" "$INSTDIR\pisica.exe" "--voice" "$INSTDIR\pisica.exe" 0
    ; And played with one big button (a switch): the choices lit one by one and said aloud.
    CreateShortcut "$SMPROGRAMS\pisica (cu un buton).lnk" "$INSTDIR\pisica.exe" "--switch --voice" "$INSTDIR\pisica.exe" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "pisica"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pisica.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only the installer's own files go: whatever else is in the folder stays, and so does the folder then.
; (Removing the folder whole would take a player's own files with it, or everything in a folder that
; was chosen by mistake, such as Program Files itself.)
Section "Uninstall"
    Delete "$SMPROGRAMS\pisica.lnk"
    !insertmacro PISICA_LANGUAGE_SHORTCUTS_REMOVE
    Delete "$SMPROGRAMS\pisica (cu voce).lnk"
    Delete "$SMPROGRAMS\pisica (cu un buton).lnk"
    Delete "$INSTDIR\pisica.exe"
    Delete "$INSTDIR\matrice.in"
    Delete "$INSTDIR\CITESTE.txt"
    Delete "$INSTDIR\LICENSE"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
