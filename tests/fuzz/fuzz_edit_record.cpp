// Types arbitrary texts into the demo dialog's seven repeat edits, lets the dialog read them into
// its record (all at once as an up-down step does, or one edit at a time as a focus change does),
// clicks a repeat rule and an end condition, and hands the record to the alarm object. Every text
// must read as GetDlgItemInt promises, the count rule must hold, and SetRepeat must either refuse
// the record or take it exactly when the validation accepts it; nothing may crash.
//
// Input: one mode byte (bits 0-1 the rule, bits 2-3 the end condition or none, bit 4 one edit at a
// time), then up to seven texts separated by '\n', in the order of kEdits.
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/demo_dlg.h"
#include "app/resource.h"
#include "engine/repeat_parms.h"
#include "platform/ui/testing/test_seam.h"

namespace {

struct Edit {
  int id;
  std::int32_t REPEAT_PARMS::*field;
};

constexpr Edit kEdits[] = {
    {IDC_COUNT, &REPEAT_PARMS::nRepeatCount},         {IDC_HOURS, &REPEAT_PARMS::nHours},
    {IDC_MINUTES, &REPEAT_PARMS::nMinutes},           {IDC_SECONDS, &REPEAT_PARMS::nSeconds},
    {IDC_MILLISECONDS, &REPEAT_PARMS::nMilliseconds}, {IDC_DAYS, &REPEAT_PARMS::nDays},
    {IDC_DAY_OF_MONTH, &REPEAT_PARMS::nDayOfMonth},
};
constexpr int kRules[] = {IDC_REPEAT_OFF, IDC_REPEAT_INTERVAL, IDC_REPEAT_DAY_OF_MONTH,
                          IDC_REPEAT_WEEKDAY};
constexpr int kEnds[] = {IDC_REPEAT_FOREVER, IDC_REPEAT_N_TIMES, IDC_REPEAT_UNTIL};

CDemoDlg* g_dlg = nullptr;
unsigned g_runs = 0;

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// What an edit's text reads as, worked out independently of the library: blanks, an optional
// sign, decimal digits, blanks, within 32 signed bits; otherwise 0. Empty for text beyond ASCII,
// whose blanks are Unicode's to define.
std::optional<std::int32_t> Expected(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return std::nullopt;
    }
  }
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) {
    ++begin;
  }
  while (end > begin && blank(text[end - 1])) {
    --end;
  }
  bool negative = false;
  if (begin < end && (text[begin] == '-' || text[begin] == '+')) {
    negative = text[begin] == '-';
    ++begin;
  }
  if (begin == end) {
    return 0;
  }
  std::int64_t magnitude = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return 0;
    }
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 0x8000'0000LL) {
      return 0;
    }
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) {
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

void Command(int id, UINT code) {
  g_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The real widgets, without a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::ui::test::EnsureUiStarted();
  g_dlg = new CDemoDlg;  // lives as long as the process, like the program's dialog
  Check(g_dlg->Create(IDD_DEMO_DIALOG) == TRUE);
  QCoreApplication::processEvents();  // the first paint loads the fonts
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t mode = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  g_dlg->m_Repeat = REPEAT_PARMS{};
  for (const Edit& edit : kEdits) {
    const std::size_t cut = rest.find('\n');
    const std::string text(rest.substr(0, cut));  // texts past the input's end are empty
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    g_dlg->SetDlgItemText(edit.id, text.c_str());
  }
  if ((mode & 0x10) != 0) {
    for (const Edit& edit : kEdits) {
      Command(edit.id, EN_KILLFOCUS);
    }
  } else {
    g_dlg->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  }
  Command(kRules[mode & 3], BN_CLICKED);
  const int end_condition = (mode >> 2) & 3;
  if (end_condition < 3) {
    Command(kEnds[end_condition], BN_CLICKED);
  }

  // Each field holds what its edit shows, read as an integer; the count by the count rule when an
  // end condition was clicked.
  const REPEAT_PARMS record = g_dlg->m_Repeat;
  for (const Edit& edit : kEdits) {
    CString shown;
    g_dlg->GetDlgItemText(edit.id, shown);
    std::optional<std::int32_t> expected = Expected(shown.str());
    if (expected && edit.id == IDC_COUNT && end_condition < 3 &&
        static_cast<std::uint32_t>(*expected) <= 1) {
      expected = 1;
    }
    Check(!expected || record.*edit.field == *expected);
  }
  Check(record.nRepeatType == (mode & 3));
  if (end_condition < 3) {
    Check(record.bForever == (end_condition == 0 ? 1 : 0));
    Check(record.nRepeatCount != 0);
    Check(end_condition == 2 ||
          (record.ftUntil.dwLowDateTime == 0 && record.ftUntil.dwHighDateTime == 0));
  }

  // Into the alarm object: taken exactly when the validation accepts it, the record unharmed.
  REPEAT_PARMS copy = record;
  const BOOL accepted = g_dlg->m_Alarm.SetRepeat(copy);
  Check(std::memcmp(&copy, &record, sizeof copy) == 0);
  Check(accepted == ValidateRepeatParms(record));
  Check(g_dlg->m_Alarm.IsArmed() == 0);

  // Let Qt take the events that the edits queued now and then, as a running dialog would.
  if (++g_runs % 256 == 0) {
    QCoreApplication::processEvents();
  }
  return 0;
}
