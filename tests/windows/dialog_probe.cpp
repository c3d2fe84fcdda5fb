// Reads a running dialog from outside, as another program on the desktop can: the end-to-end
// checks under Wine drive the dialog with real X input (xdotool) and read its state back with
// this, never through the program itself. Output goes to stdout, one answer a line; exit status
// 0, or 1 with the reason on stderr (no such window or control, or it did not answer in 5 s).
//
//   dialog_probe text   <title> <id>        the control's text (WM_GETTEXT), UTF-8
//   dialog_probe rect   <title> <id>        its screen rectangle: left top right bottom
//   dialog_probe day    <title> <id> <day>  a screen point inside that day's cell of the month
//                                           calendar <id>, in the month it shows: x y
//   dialog_probe list   <title>             every child: id class visible left top right bottom
//
// A calendar's day is found by asking the calendar itself (MCM_HITTEST) across its face; the
// request lives in the dialog's process (VirtualAllocEx), as messages with pointers must.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr UINT kAnswerTimeoutMs = 5000;

int Fail(const char* what) {
  std::fprintf(stderr, "dialog_probe: %s\n", what);
  return 1;
}

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                             result) != 0;
}

int PrintText(HWND control) {
  DWORD_PTR length = 0;
  if (!Ask(control, WM_GETTEXTLENGTH, 0, 0, &length)) {
    return Fail("the control did not answer WM_GETTEXTLENGTH");
  }
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!Ask(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &copied)) {
    return Fail("the control did not answer WM_GETTEXT");
  }
  text.resize(copied);
  std::printf("%s\n", Utf8(text.c_str()).c_str());
  return 0;
}

int PrintRect(HWND control) {
  RECT box;
  if (!GetWindowRect(control, &box)) {
    return Fail("no rectangle");
  }
  std::printf("%ld %ld %ld %ld\n", box.left, box.top, box.right, box.bottom);
  return 0;
}

// Hit-tests the calendar's client area every two pixels and prints the middle of the points that
// fall on `day` of the month shown (not a greyed day of the month before or after).
int PrintDay(HWND calendar, int day) {
  DWORD process = 0;
  GetWindowThreadProcessId(calendar, &process);
  HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                              process);
  if (target == nullptr) {
    return Fail("cannot open the dialog's process");
  }
  void* remote = VirtualAllocEx(target, nullptr, sizeof(MCHITTESTINFO), MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  if (remote == nullptr) {
    CloseHandle(target);
    return Fail("cannot allocate in the dialog's process");
  }
  RECT client;
  GetClientRect(calendar, &client);
  long sumX = 0;
  long sumY = 0;
  long hits = 0;
  bool answered = true;
  for (LONG y = client.top; y < client.bottom && answered; y += 2) {
    for (LONG x = client.left; x < client.right && answered; x += 2) {
      MCHITTESTINFO info{};
      info.cbSize = sizeof info;
      info.pt = {x, y};
      DWORD_PTR result = 0;
      answered = WriteProcessMemory(target, remote, &info, sizeof info, nullptr) &&
                 Ask(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(remote), &result) &&
                 ReadProcessMemory(target, remote, &info, sizeof info, nullptr);
      if (answered && info.uHit == MCHT_CALENDARDATE && info.st.wDay == day) {
        sumX += x;
        sumY += y;
        ++hits;
      }
    }
  }
  VirtualFreeEx(target, remote, 0, MEM_RELEASE);
  CloseHandle(target);
  if (!answered) {
    return Fail("the calendar did not answer MCM_HITTEST");
  }
  if (hits == 0) {
    return Fail("that day is not on the calendar's face");
  }
  POINT middle{sumX / hits, sumY / hits};
  ClientToScreen(calendar, &middle);
  std::printf("%ld %ld\n", middle.x, middle.y);
  return 0;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM /*unused*/) {
  wchar_t className[64] = {};
  GetClassNameW(child, className, 64);
  RECT box;
  GetWindowRect(child, &box);
  std::printf("%d %s %d %ld %ld %ld %ld\n", GetDlgCtrlID(child), Utf8(className).c_str(),
              IsWindowVisible(child) ? 1 : 0, box.left, box.top, box.right, box.bottom);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    return Fail("usage: dialog_probe text|rect|day|list <title> [<id> [<day>]]");
  }
  const std::string command = argv[1];
  const HWND dialog = FindWindowW(nullptr, Wide(argv[2]).c_str());
  if (dialog == nullptr) {
    return Fail("no window with that title");
  }
  if (command == "list" && argc == 3) {
    EnumChildWindows(dialog, PrintChild, 0);
    return 0;
  }
  if (argc < 4) {
    return Fail("no control id");
  }
  const HWND control = GetDlgItem(dialog, std::atoi(argv[3]));
  if (control == nullptr) {
    return Fail("no control with that id");
  }
  if (command == "text" && argc == 4) {
    return PrintText(control);
  }
  if (command == "rect" && argc == 4) {
    return PrintRect(control);
  }
  if (command == "day" && argc == 5) {
    return PrintDay(control, std::atoi(argv[4]));
  }
  return Fail("unknown command or wrong number of arguments");
}
