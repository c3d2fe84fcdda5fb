; The setup program of Wakeminder for 64-bit Windows: the program in Program Files, a Start-menu
; entry, and an uninstaller listed among the system's installed programs. Installs for all users
; (it asks for administrator rights); /S installs silently, /D=<folder> (last) picks the folder.
;
; One copy at a time: the installer remembers its folder (the entry's InstallLocation) and offers
; it again; installed into another folder, it first removes the copy there with that copy's own
; uninstaller. An uninstaller removes the entry and the shortcut only when the entry names its
; own folder, and the folders the install created above the program's folder once they are empty.
; A running Wakeminder is closed first: interactively the user is asked (OK closes it); silently
; nothing changes and the setup program or uninstaller ends with error level 2. (An uninstaller
; started as it is listed runs a copy of itself from the temporary folder and returns at once;
; its error level is that copy's, seen only when started as `uninstall.exe /S _?=<its folder>`
; from a copy elsewhere.) A file that cannot be removed even so goes at the next restart.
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
!include LogicLib.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wakeminder"
; The program's window: a dialog of the platform's own class with the program's caption.
!define WINDOW_CLASS "#32770"
!define WINDOW_TITLE " CWakeminder Demo App"
; Error levels besides NSIS's own (0 done, 1 cancelled by the user, 2 stopped by the script).
!define STOPPED 2

Var OldFolder     ; the folder the entry names before this install, or ""
Var CreatedFolder ; the outermost folder this install created for $INSTDIR, or ""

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

;   Push <folder of a copy>
;   Call CloseRunningWakeminder
; Returns once no Wakeminder window is open and the copy's program file is not in use. While one
; is: silently, ends with error level 2, nothing changed; interactively, asks, and OK closes the
; window (and looks again once it has ended), Cancel ends with error level 1.
!macro CLOSE_RUNNING_FUNCTIONS un
; $R8: the window of a running Wakeminder, "busy" when there is none but the program file in
; $R9 is in use (a program that is ending still holds it), else 0.
Function ${un}FindRunningWakeminder
  FindWindow $R8 "${WINDOW_CLASS}" "${WINDOW_TITLE}"
  ${If} $R8 == 0
  ${AndIf} ${FileExists} "$R9\wakeminder.exe"
    ClearErrors
    FileOpen $R7 "$R9\wakeminder.exe" a
    ${If} ${Errors}
      StrCpy $R8 busy
    ${Else}
      FileClose $R7
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ${un}CloseRunningWakeminder
  Exch $R9
  Push $R8
  Push $R7
  Push $R6
  ${Do}
    Call ${un}FindRunningWakeminder
    ${If} $R8 == 0
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel ${STOPPED}
      Quit
    ${EndIf}
    MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION \
      "Wakeminder is running.$\n$\nChoose OK to close it and go on, or Cancel to stop." IDOK close
    SetErrorLevel 1
    Quit
    close:
    ${If} $R8 != busy
      SendMessage $R8 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    ${EndIf}
    ; It ends within a few seconds (an armed alarm is aborted first).
    StrCpy $R6 0
    ${Do}
      Sleep 250
      IntOp $R6 $R6 + 1
      Call ${un}FindRunningWakeminder
      ${If} $R8 == 0
      ${OrIf} $R6 >= 20
        ${Break}
      ${EndIf}
    ${Loop}
  ${Loop}
  Pop $R6
  Pop $R7
  Pop $R8
  Pop $R9
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_FUNCTIONS ""
!insertmacro CLOSE_RUNNING_FUNCTIONS "un."

Function .onInit
  SetShellVarContext all
  ; Before anything changes, and before the pages: a silent install stops here.
  ReadRegStr $OldFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $OldFolder != ""
    Push $OldFolder
    Call CloseRunningWakeminder
  ${EndIf}
  Push $INSTDIR
  Call CloseRunningWakeminder
FunctionEnd

Function un.onInit
  SetShellVarContext all
  Push $INSTDIR
  Call un.CloseRunningWakeminder
FunctionEnd

Section
  ; The folder may have been changed on the directory page, and the program started since.
  Push $INSTDIR
  Call CloseRunningWakeminder

  ; A copy in another folder goes first, by its own uninstaller run from a copy of it (so that it
  ; can remove itself), waited for: then exactly one copy is left, with its entry.
  ${If} $OldFolder != ""
  ${AndIf} $OldFolder != $INSTDIR
  ${AndIf} ${FileExists} "$OldFolder\uninstall.exe"
    Push $OldFolder
    Call CloseRunningWakeminder
    InitPluginsDir
    CopyFiles /SILENT "$OldFolder\uninstall.exe" "$PLUGINSDIR\uninstall-old.exe"
    ClearErrors
    ExecWait '"$PLUGINSDIR\uninstall-old.exe" /S _?=$OldFolder' $0
    ${If} ${Errors}
    ${OrIf} $0 != 0
      SetErrorLevel ${STOPPED}
      MessageBox MB_OK|MB_ICONSTOP \
        "The copy of Wakeminder in $OldFolder could not be removed; nothing was installed." /SD IDOK
      Quit
    ${EndIf}
  ${EndIf}

  ; The outermost folder of $INSTDIR that does not exist yet, for the uninstaller to remove once
  ; empty; over a copy in the same folder, the one that copy recorded.
  StrCpy $CreatedFolder ""
  StrCpy $0 $INSTDIR
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $CreatedFolder $0
    ${GetParent} $0 $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
  ${Loop}
  ${If} $CreatedFolder == ""
  ${AndIf} $OldFolder == $INSTDIR
    ReadRegStr $CreatedFolder HKLM "${UNINSTALL_KEY}" "CreatedFolder"
  ${EndIf}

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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder" "$CreatedFolder"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes the folder on the stack when it is empty; when a file in it is left to the next restart
; (the reboot flag is set), at that restart, after the file.
Function un.RemoveFolder
  Exch $0
  RMDir $0
  ${If} ${RebootFlag}
  ${AndIf} ${FileExists} "$0\*.*"
    RMDir /REBOOTOK $0
  ${EndIf}
  Pop $0
FunctionEnd

Section "Uninstall"
  ReadRegStr $OldFolder HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $CreatedFolder HKLM "${UNINSTALL_KEY}" "CreatedFolder"
  Delete /REBOOTOK "$INSTDIR\wakeminder.exe"
  Delete /REBOOTOK "$INSTDIR\copyright.txt"
  Delete /REBOOTOK "$INSTDIR\uninstall.exe"
  ; Only when empty: a folder the user chose may hold other files.
  Push $INSTDIR
  Call un.RemoveFolder

  ; The entry and the shortcut are this copy's when the entry names its folder; a copy set up
  ; elsewhere keeps them.
  ${If} $OldFolder == $INSTDIR
    Delete "$SMPROGRAMS\Wakeminder.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ; The folders above it that its install created, inside out, each only when empty.
    StrLen $1 $CreatedFolder
    StrCpy $2 $INSTDIR $1
    StrCpy $3 $INSTDIR 1 $1
    ${If} $1 > 0
    ${AndIf} $2 == $CreatedFolder
    ${AndIf} $3 == "\"
      StrCpy $0 $INSTDIR
      ${Do}
        ${GetParent} $0 $0
        StrLen $4 $0
        ${If} $4 < $1
          ${Break}
        ${EndIf}
        Push $0
        Call un.RemoveFolder
      ${Loop}
    ${EndIf}
  ${EndIf}

  ${If} ${RebootFlag}
    MessageBox MB_OK|MB_ICONINFORMATION \
      "Some files of Wakeminder are still in use; Windows removes them when it next starts." /SD IDOK
  ${EndIf}
SectionEnd
