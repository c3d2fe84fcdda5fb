; The setup program of Wakeminder for 64-bit Windows: the program in Program Files, a Start-menu
; entry, and an uninstaller listed among the system's installed programs. Installs for all users
; (it asks for administrator rights); /S installs silently, /D=<folder> (last) picks the folder.
; Built by the windows build (the `setup` target); by hand:
;   makensis -DPROGRAM=wakeminder.exe -DICON=app/res/wakeminder.ico -DCOPYRIGHT=packaging/copyright
;            -DVERSION=1.0.0 -DOUTFILE=wakeminder-setup.exe packaging/windows/wakeminder.nsi

; The 64-bit installer: the default 32-bit one runs under the 32-bit view of the system (its
; Program Files and registry), and under a 64-bit-only Wine it does nothing at all.
Target amd64-unicode

!ifndef PROGRAM | ICON | COPYRIGHT | VERSION | OUTFILE
  !error "define PROGRAM, ICON, COPYRIGHT, VERSION and OUTFILE"
!endif

!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wakeminder"

Name "Wakeminder"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Wakeminder"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Wakeminder"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Wakeminder setup"
VIAddVersionKey "LegalCopyright" "See copyright.txt"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "/oname=wakeminder.exe" "${PROGRAM}"
  File "/oname=copyright.txt" "${COPYRIGHT}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working folder is its user's profile: the program writes its alarm log into the
  ; folder it starts in, and users may not write into Program Files.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortcut "$SMPROGRAMS\Wakeminder.lnk" "$INSTDIR\wakeminder.exe" "" \
    "$INSTDIR\wakeminder.exe" 0 SW_SHOWNORMAL "" "Alarm timer"
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Wakeminder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Wakeminder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\wakeminder.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Wakeminder.lnk"
  Delete "$INSTDIR\wakeminder.exe"
  Delete "$INSTDIR\copyright.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a folder the user chose may hold other files.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
