# SPDX-License-Identifier: MIT
; The installer of Draw Grass for 64-bit Windows. scripts/package-windows.sh makes it from the
; portable folder, with
;   makensis -DVERSION=1.0.0 -DFOLDER=<the folder> -DLISTS=<install.nsh, uninstall.nsh>
;            -DICON=<app/draw-grass.ico> -DSIZE_KB=<the folder's size> -DOUTFILE=<setup.exe>
; install.nsh names each file of the folder once and uninstall.nsh deletes exactly those, so
; the uninstaller removes what was installed and nothing else: a file the user put in the
; folder stays, and so does the folder with it.
;
; One place for everyone: Program Files. The programs keep nothing of their own beside them (they
; write only where the user saves, and grass-sets its settings in the user's registry), so one
; copy serves every account, and it lies where only an administrator can change the programs and
; the DLLs beside them.
;
; The uninstaller leaves grass-sets' settings (HKCU\Software\draw-grass): they are the user's,
; as on Windows generally, and an administrator's silent uninstall could reach only its own
; account's anyway, never the other users'.

Unicode true
; Debian's Wine on amd64 runs 64-bit programs only, and the default 32-bit stub installs
; nothing there; a 64-bit program has no business in a 32-bit installer either.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "Draw Grass"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DrawGrass"
!define MENU "$SMPROGRAMS\${PRODUCT}"
!define SETS "Grass sets"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "CompanyName" "The Draw Grass developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Draw Grass developers, MIT License"

Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Install"
    !include "${LISTS}\install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${MENU}"
    CreateShortcut "${MENU}\${PRODUCT}.lnk" "$INSTDIR\draw-grass.exe"
    CreateShortcut "${MENU}\${SETS}.lnk" "$INSTDIR\grass-sets.exe"
    CreateShortcut "${MENU}\${PRODUCT} README.lnk" "$INSTDIR\README.txt"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Draw Grass developers"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\draw-grass.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "${MENU}\${PRODUCT}.lnk"
    Delete "${MENU}\${SETS}.lnk"
    Delete "${MENU}\${PRODUCT} README.lnk"
    RMDir "${MENU}"

    !include "${LISTS}\uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: what the user put there stays.
    RMDir "$INSTDIR"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
