// The windows of the template's controls: buttons, statics, edits, date-time pickers, month
// calendars and up-down controls over their Qt widgets.
#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <algorithm>
#include <limits>

#include "platform/kernel/local_time.h"
#include "platform/ui/detail/accessible.h"
#include "platform/ui/detail/dialog_window.h"
#include "platform/ui/detail/widgets.h"

namespace platform::ui::detail {
namespace {

QString FromUtf8(std::string_view text) {
  // The length is passed along because a string_view need not end in a zero byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Common set-up of a control's widget: place, state, focus by WS_TABSTOP, accessible texts.
void SetUp(QWidget* widget, const ControlTemplate& t, const QRect& rect, bool takesFocus) {
  // Runs after the caller has created the widget and fixed its final rectangle. An up-down control
  // works out its place beside the buddy first, and a month calendar shrinks its rectangle for the
  // edge.
  widget->setGeometry(rect);
  widget->setEnabled((t.style & WS_DISABLED) == 0);
  // Visibility is set explicitly both ways, since the dialog is built hidden: a child told to show
  // appears together with the dialog, and a child told to hide stays hidden when the dialog is
  // shown.
  widget->setVisible((t.style & WS_VISIBLE) != 0);
  if (!takesFocus) {
    // Statics, group boxes and the arrows of an up-down control come here, so a click on them
    // leaves the focus where it was.
    widget->setFocusPolicy(Qt::NoFocus);
  } else {
    // Without WS_TABSTOP the control is skipped by the Tab key but still takes the focus when
    // clicked.
    widget->setFocusPolicy((t.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  }
  // An empty name is not set, so Qt can still derive one from the widget's text. UpDownWindow also
  // relies on this and adds a name of its own after this call.
  if (!t.accessibleName.empty()) {
    widget->setAccessibleName(FromUtf8(t.accessibleName));
  }
  if (!t.accessibleDescription.empty()) {
    widget->setAccessibleDescription(FromUtf8(t.accessibleDescription));
  }
}

// A caption as a static shows it: "&&" is one "&", a single "&" marks a mnemonic and is hidden.
QString WithoutMnemonic(const QString& text) {
  QString shown;
  // "Save && &Close" becomes "Save & Close": at an "&" the loop steps over it and copies the next
  // character, whatever it is. An "&" at the very end has nothing to mark and is copied as it
  // stands, so "A&" stays "A&".
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
    }
    shown.append(text[i]);
  }
  return shown;
}

// The platform's check boxes and radio buttons keep a narrow gap between box and caption; the
// template's widths are made for it.
class CompactButtonStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // Just the two label gaps are overridden; other metrics come from the proxied style, so the
    // buttons otherwise look like the rest of the application.
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) {
      return 3;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// One style object serves all check boxes and radio buttons. QWidget::setStyle does not take
// ownership, so the application object is made its parent and deletes it. The QPointer then turns
// null instead of dangling, and a later call would create a new style.
QStyle* CompactStyle() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new CompactButtonStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

// A group box as the platform draws it: the frame's top line runs through the middle of the
// title, which starts one average character in.
class GroupBoxWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // An etched line, drawn here: the styles' group frames leave room above for the title.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1, 0);
    if (title().isEmpty()) {
      return;
    }
    const int indent = metrics.averageCharWidth();
    // The extra 4 pixels are the 2 on each side that the text rectangle gives back below. The
    // title is cut so that it does not run past the box's right edge.
    const int width = std::min(metrics.horizontalAdvance(title()) + 4, this->width() - indent);
    QRect titleRect(indent, 0, width, metrics.height());
    // With a box 200 wide, an indent of 6 and a title rectangle of 54, a right-aligned title
    // covers x 140 to 193 and a centred one starts at 73. QRect's right edge is its last pixel,
    // hence the - 1.
    if ((alignment() & Qt::AlignRight) != 0) {
      titleRect.moveRight(this->width() - 1 - indent);
    } else if ((alignment() & Qt::AlignHCenter) != 0) {
      titleRect.moveLeft((this->width() - width) / 2);
    }
    // Painting the background over the title's rectangle opens the gap in the frame line, so this
    // has to come after the line and before the text.
    painter.fillRect(titleRect, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, titleRect.adjusted(2, 0, -2, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
  }
};

// A static text drawn from the top of its contents, as the platform draws it.
class StaticLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Replaces QLabel's own painting altogether. No mnemonic flag is passed to drawItemText, so an
  // "&" in the label's text is drawn literally; StaticWindow::SetText has resolved the prefixes by
  // then.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(),
                          static_cast<int>(alignment()) | Qt::TextWordWrap, palette(), isEnabled(),
                          text(), foregroundRole());
  }
};

// --- Buttons -------------------------------------------------------------------------------------

class ButtonWindow : public Window {
 public:
  // The type bits of the style choose the widget. A group box returns early: button_ and radio_
  // stay null for it, and it gets neither the click connection nor the arrow-key hook. The other
  // methods have to allow for that.
  ButtonWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), kind_(t.style & BS_TYPEMASK) {
    QWidget* parent = dialog.widget();
    const QString caption = FromUtf8(t.caption);
    switch (kind_) {
      case BS_GROUPBOX: {
        auto* box = new GroupBoxWidget(caption, parent);
        // BS_CENTER is the BS_LEFT and BS_RIGHT bits together, so it serves both as the mask for
        // the horizontal alignment and as one of its values. With neither bit set the title goes
        // to the left.
        const DWORD align = t.style & BS_CENTER;
        box->setAlignment(align == BS_RIGHT    ? Qt::AlignRight
                          : align == BS_CENTER ? Qt::AlignHCenter
                                               : Qt::AlignLeft);
        SetWidget(box);
        SetUp(box, t, rect, false);
        return;
      }
      case BS_AUTORADIOBUTTON:
      case BS_RADIOBUTTON: {
        InstallAccessibleFactory();  // before the widget, whose interface Qt may create at once
        radio_ = new RadioWidget(caption, parent, kind_ == BS_AUTORADIOBUTTON,
                                 (t.style & BS_CENTER) == BS_RIGHT);
        radio_->setStyle(CompactStyle());
        button_ = radio_;
        break;
      }
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
        button_ = new QCheckBox(caption, parent);
        button_->setStyle(CompactStyle());
        break;
      default: {
        auto* push = new QPushButton(caption, parent);
        // An auto-default button becomes the default one while it has the focus, so Enter presses
        // the focused push button. BS_DEFPUSHBUTTON marks the one that Enter presses when no other
        // push button has the focus.
        push->setAutoDefault(true);
        push->setDefault(kind_ == BS_DEFPUSHBUTTON);
        button_ = push;
        break;
      }
    }
    SetWidget(button_);
    SetUp(button_, t, rect, true);
    // The signal is clicked, not toggled: setChecked does not emit it, so a check mark set by the
    // program through BM_SETCHECK is not reported as BN_CLICKED.
    Track(QObject::connect(button_, &QAbstractButton::clicked, button_, [this] { Clicked(); }));
    if (radio_ == nullptr) {
      // The arrow keys move the focus within the control's group only (a radio button runs its
      // own group); a control that starts a group of its own keeps the focus.
      auto* hook = new EventHook(button_, [this](QObject*, QEvent* event) {
        if (event->type() != QEvent::KeyPress) {
          return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        // Arrow keys may carry the keypad modifier, which is therefore ignored. Combinations with
        // Shift, Ctrl or Alt are left to the button.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            (code != Qt::Key_Left && code != Qt::Key_Right && code != Qt::Key_Up &&
             code != Qt::Key_Down)) {
          return false;
        }
        // Right and Down go forward, Left and Up go back. The key is then consumed, because
        // QAbstractButton would otherwise move the focus by its own rules.
        this->dialog()->FocusNextInGroup(*this, code == Qt::Key_Right || code == Qt::Key_Down);
        return true;
      });
      button_->installEventFilter(hook);
      // The QPointer is cleared if the hook is destroyed earlier, and the delete then has no
      // effect.
      SetUnhook([hook = QPointer<EventHook>(hook)] { delete hook.data(); });
    }
  }

  bool IsRadioButton() const override { return radio_ != nullptr; }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case BM_GETCHECK:
        // A push button is not checkable and a group box has no button_, so both answer
        // BST_UNCHECKED.
        return button_ != nullptr && button_->isCheckable() && button_->isChecked() ? BST_CHECKED
                                                                                    : BST_UNCHECKED;
      case BM_SETCHECK:
        if (button_ != nullptr && button_->isCheckable()) {
          // This changes the one button alone. Clearing the rest of a radio group happens in
          // Clicked, which a check set by message does not reach.
          button_->setChecked(wParam == BST_CHECKED);
        }
        return 0;
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override {
    // The group box has to be tried first, as button_ is null for it.
    if (auto* box = qobject_cast<QGroupBox*>(widget())) {
      return box->title();
    }
    return button_->text();
  }

  void SetText(const QString& text) override {
    if (auto* box = qobject_cast<QGroupBox*>(widget())) {
      box->setTitle(text);
    } else {
      button_->setText(text);
    }
  }

 private:
  static constexpr DWORD BS_3STATE = 0x0005;
  static constexpr DWORD BS_AUTO3STATE = 0x0006;

  void Clicked() {
    // An automatic radio button clears the others of its group before the click is reported.
    if (radio_ != nullptr && kind_ == BS_AUTORADIOBUTTON && radio_->group != nullptr) {
      // The radio buttons are cleared before NotifyCommand, so a handler that asks the group with
      // BM_GETCHECK finds no earlier choice still set. setChecked emits no clicked signal, so the
      // loop does not re-enter this method.
      for (RadioWidget* other : *radio_->group) {
        if (other != radio_) {
          other->setChecked(false);
        }
      }
    }
    NotifyCommand(BN_CLICKED);
  }

  // Taken once from the template, since the widget chosen for it cannot change later.
  const DWORD kind_;
  QAbstractButton* button_ = nullptr;
  RadioWidget* radio_ = nullptr;
};

// --- Statics -------------------------------------------------------------------------------------

class StaticWindow : public Window {
 public:
  StaticWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), label_(new StaticLabel(dialog.widget())) {
    // Keeps QLabel from taking a caption that looks like HTML for rich text.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    const DWORD kind = t.style & SS_TYPEMASK;
    // Kinds other than SS_CENTER and SS_RIGHT fall back to the left.
    label_->setAlignment((kind == SS_CENTER  ? Qt::AlignHCenter
                          : kind == SS_RIGHT ? Qt::AlignRight
                                             : Qt::AlignLeft) |
                         Qt::AlignTop);
    // The sunken edge wins over WS_BORDER when a template asks for both.
    if ((t.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) != 0 || (t.style & SS_SUNKEN) != 0) {
      label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label_->setLineWidth(1);
    } else if ((t.style & WS_BORDER) != 0) {
      label_->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    SetWidget(label_);
    SetUp(label_, t, rect, false);
    // The caption goes through SetText so that the raw text and the shown text are set together.
    // It uses style(), which the base constructor has already been given.
    SetText(FromUtf8(t.caption));
  }

  QString Text() const override { return text_; }

  void SetText(const QString& text) override {
    // The raw text is kept because the label holds just the shown form: after "&Name:" the label
    // says "Name:", while Text still returns "&Name:".
    text_ = text;
    label_->setText((style() & SS_NOPREFIX) != 0 ? text : WithoutMnemonic(text));
  }

 private:
  QLabel* const label_;
  QString text_;
};

// --- Edits ---------------------------------------------------------------------------------------

class UpDownWindow;

class EditWindow : public Window {
 public:
  EditWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle),
        edit_(new EditWidget(dialog.widget(), (t.style & ES_NUMBER) != 0)) {
    edit_->setFrame((t.style & WS_BORDER) != 0 || (t.exStyle & WS_EX_CLIENTEDGE) != 0);
    edit_->setReadOnly((t.style & ES_READONLY) != 0);
    // The two alignment bits are compared as one value; anything but ES_CENTER and ES_RIGHT is
    // aligned left.
    const DWORD align = t.style & 0x3;
    edit_->setAlignment(align == ES_CENTER  ? Qt::AlignHCenter
                        : align == ES_RIGHT ? Qt::AlignRight
                                            : Qt::AlignLeft);
    // Set before textChanged is connected below, so the template's caption raises no EN_CHANGE
    // while the dialog is being built.
    edit_->setText(FromUtf8(t.caption));
    SetWidget(edit_);
    SetUp(edit_, t, rect, true);
    edit_->onFocusIn = [this] { NotifyCommand(EN_SETFOCUS); };
    edit_->onFocusOut = [this] { NotifyCommand(EN_KILLFOCUS); };
    // textChanged also fires for text set by the program, unlike textEdited. An up-down control
    // that writes a new number into this edit therefore causes EN_CHANGE too, ahead of its
    // WM_VSCROLL.
    Track(QObject::connect(edit_, &QLineEdit::textChanged, edit_,
                           [this] { NotifyCommand(EN_CHANGE); }));
    // These callbacks are stored in the widget but capture window objects: this one, and in
    // onArrowKey the up-down control. Clearing them keeps late focus or key events of the widget
    // from calling into a window that is gone.
    SetUnhook([edit = edit_] {
      edit->onFocusIn = nullptr;
      edit->onFocusOut = nullptr;
      edit->onArrowKey = nullptr;
    });
  }

  // Hands the Up and Down keys to `step` (an up-down control with UDS_ARROWKEYS).
  void SetArrowKeys(std::function<bool(int)> step) { edit_->onArrowKey = std::move(step); }

  QString Text() const override { return edit_->text(); }
  void SetText(const QString& text) override { edit_->setText(text); }

 private:
  EditWidget* const edit_;
};

// --- Date-time pickers ---------------------------------------------------------------------------

const QDateTime kPickerMin(QDate(1752, 9, 14), QTime(0, 0), Qt::UTC);
// Both ends are inclusive. The end includes the last millisecond, so 31 December 9999 is accepted
// with any time of day.
const QDateTime kPickerMax(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);

// Checks the date and the time separately and ignores wDayOfWeek. 30 February or second 60 returns
// false and leaves `value` as it was.
bool ToDateTime(const SYSTEMTIME& st, QDateTime& value) {
  const QDate date(st.wYear, st.wMonth, st.wDay);
  const QTime time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
  if (!date.isValid() || !time.isValid()) {
    return false;
  }
  value = QDateTime(date, time, Qt::UTC);
  return true;
}

SYSTEMTIME ToSystemTime(const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  // The fields are filled by position, with the day of the week between month and day. Qt counts
  // Monday 1 to Sunday 7 and SYSTEMTIME Sunday 0 to Saturday 6, so % 7 turns 7 into 0 and leaves
  // the rest unchanged.
  return SYSTEMTIME{static_cast<WORD>(date.year()),          static_cast<WORD>(date.month()),
                    static_cast<WORD>(date.dayOfWeek() % 7), static_cast<WORD>(date.day()),
                    static_cast<WORD>(time.hour()),          static_cast<WORD>(time.minute()),
                    static_cast<WORD>(time.second()),        static_cast<WORD>(time.msec())};
}

// The local wall-clock time is only labelled UTC, not converted: 14:30 on the user's clock stays
// 14:30 in the picker.
QDateTime LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  QDateTime value;
  return ToDateTime(now, value) ? value : QDateTime::currentDateTimeUtc();
}

// Tab and Shift+Tab leave the picker as they leave any control; Left and Right move between its
// fields, and typing a field full moves on to the next field, inside the picker. A click selects
// the field under it, so that what is typed next replaces that field.
class PickerWidget : public QDateTimeEdit {
 public:
  explicit PickerWidget(QWidget* parent) : QDateTimeEdit(parent) {
    // Mouse events over the text go to the inner line edit, not to this widget, so they have to be
    // caught there.
    lineEdit()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The press has placed the cursor, and with it the current field, by now.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        !lineEdit()->hasSelectedText()) {
      // Skipped above when text is already selected, so a selection the user has dragged is left
      // alone. The event still goes on to the base class.
      setSelectedSection(currentSection());
    }
    return QDateTimeEdit::eventFilter(watched, event);
  }

  // Tab has to be caught here, before the base class turns it into a focus move between the
  // picker's own fields.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
      if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift, so both count as going
        // back.
        const bool back =
            key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
        // The qualified call bypasses QDateTimeEdit's override, which would step to the next field
        // instead of leaving the picker.
        QWidget::focusNextPrevChild(!back);
        return true;
      }
    }
    return QDateTimeEdit::event(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    // The flag is read and cleared at once, so it holds for just the one key that follows a field
    // typed full.
    const bool advanced = m_bAdvanced;
    m_bAdvanced = false;
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && event->modifiers() == Qt::NoModifier) {
      // Clamped, so Left in the first field and Right in the last stay there instead of leaving
      // the picker.
      const int index = std::clamp(currentSectionIndex() + (key == Qt::Key_Right ? 1 : -1), 0,
                                   sectionCount() - 1);
      setCurrentSectionIndex(index);
      event->accept();
      return;
    }
    const QString text = event->text();
    const bool typed = text.size() == 1 && text[0].isPrint();
    if (typed && advanced && !text[0].isLetterOrNumber()) {
      // The separator after a field typed full: the move it asks for has been made already, so
      // "11:45:15" fills three fields rather than skipping every other one.
      event->accept();
      return;
    }
    const int before = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    // Only a letter or digit that moved the field sets the flag. After "11" has filled the hours,
    // the ":" is swallowed above. After a single "1" that left the cursor in the hours, the ":"
    // reaches the base class and makes the move itself, and the flag stays false.
    m_bAdvanced = typed && text[0].isLetterOrNumber() && currentSectionIndex() != before;
  }

 private:
  bool m_bAdvanced = false;  // the last key typed a field full and moved on to the next
};

class DateTimeWindow : public Window {
 public:
  DateTimeWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), edit_(new PickerWidget(dialog.widget())) {
    // Wall-clock values: no time zone may move a value across a daylight-saving gap.
    edit_->setTimeSpec(Qt::UTC);
    edit_->setDateTimeRange(kPickerMin, kPickerMax);
    edit_->setCalendarPopup((t.style & DTS_UPDOWN) == 0);
    // Up and Down wrap a field within its own range and never carry into the next field.
    edit_->setWrapping(true);
    // Format, value and display are set before dateTimeChanged is connected, so building the
    // picker sends no DTN_DATETIMECHANGE.
    ApplyFormat();
    value_ = LocalNow();
    Show();
    SetWidget(edit_);
    SetUp(edit_, t, rect, true);
    Track(QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, edit_,
                           [this](const QDateTime& shown) { UserChanged(shown); }));
    // calendarWidget() returns null while there is no pop-up, so the check has to stay.
    // DTS_TIMEFORMAT includes the DTS_UPDOWN bit, so a time picker does not get past it.
    if ((t.style & DTS_RIGHTALIGN) != 0 && edit_->calendarPopup()) {
      AlignPopupRight();
    }
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Answered from value_, not from the widget, so the part that is not displayed comes back
      // too: a time picker also returns the date it was given.
      case DTM_GETSYSTEMTIME:
        if (lParam == 0) {
          return static_cast<LRESULT>(GDT_ERROR);
        }
        *reinterpret_cast<SYSTEMTIME*>(lParam) = ToSystemTime(value_);
        return GDT_VALID;
      case DTM_SETSYSTEMTIME: {
        QDateTime value;
        // GDT_NONE is refused like a missing pointer, an impossible date or a value outside the
        // range, all before value_ is touched.
        if (wParam != GDT_VALID || lParam == 0 ||
            !ToDateTime(*reinterpret_cast<const SYSTEMTIME*>(lParam), value) ||
            value < kPickerMin || value > kPickerMax) {
          return FALSE;  // refused: the picker keeps its value
        }
        value_ = value;
        Show();
        return TRUE;
      }
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  // Both calls work from the window's current style, so the argument is not needed. Show writes
  // value_ back in case the new format altered what the widget held.
  void StyleChanged(DWORD) override {
    ApplyFormat();
    Show();
  }

  QString Text() const override { return edit_->text(); }
  // The shown text follows from value_ and the format, so text given from outside is ignored.
  void SetText(const QString&) override {}

 private:
  // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN. Comparing the whole mask
  // keeps a date picker with up-down arrows from being taken for a time picker.
  bool TimeFormat() const { return (style() & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }

  void ApplyFormat() {
    // DTS_SHORTDATECENTURYFORMAT contains the DTS_LONGDATEFORMAT bit, so testing that bit alone
    // would mistake the century format for the long date. The time format shares bits with this
    // mask too and is therefore tested first.
    const DWORD format = style() & (DTS_TIMEFORMAT | DTS_SHORTDATECENTURYFORMAT);
    if (TimeFormat()) {
      edit_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    } else if ((format & DTS_SHORTDATECENTURYFORMAT) == DTS_LONGDATEFORMAT) {
      edit_->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    } else {
      // The short date, always with the full year so that every year of the range can be typed.
      QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
      // "dd.MM.yy" becomes "dd.MM.yyyy". Without this check a pattern that already has "yyyy"
      // would be doubled to eight letters.
      if (!pattern.contains(QStringLiteral("yyyy"))) {
        pattern.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
      }
      edit_->setDisplayFormat(pattern);
    }
  }

  void Show() {
    // setDateTime emits dateTimeChanged before it returns. The flag makes UserChanged ignore it,
    // so a value set by the program is not reported as the user's change.
    showing_ = true;
    edit_->setDateTime(value_);
    showing_ = false;
  }

  void UserChanged(const QDateTime& shown) {
    if (showing_) {
      return;
    }
    // The fields the picker does not show keep what the picker held.
    value_ = TimeFormat() ? QDateTime(value_.date(), shown.time(), Qt::UTC)
                          : QDateTime(shown.date(), value_.time(), Qt::UTC);
    // value_ is already updated here, so a handler that sends DTM_GETSYSTEMTIME gets the new
    // value. For a date picker holding 5 March 08:15, choosing the 9th reports 9 March 08:15.
    NMDATETIMECHANGE change{};
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.dwFlags = GDT_VALID;
    change.st = ToSystemTime(value_);
    NotifyParent(change.nmhdr);
  }

  // Opens the drop-down calendar against the control's right edge.
  void AlignPopupRight() {
    QCalendarWidget* calendar = edit_->calendarWidget();
    QWidget* popup = calendar->window();
    auto* hook = new EventHook(popup, [edit = edit_, popup](QObject*, QEvent* event) {
      // Done at each Show, when the pop-up's width is known and the control may have moved since
      // last time. With the control's right edge at x 500 and a pop-up 250 wide, its left edge
      // goes to 250. Returning false lets the event continue.
      if (event->type() == QEvent::Show) {
        const QPoint right = edit->mapToGlobal(QPoint(edit->width(), edit->height()));
        popup->move(right.x() - popup->width(), right.y());
      }
      return false;
    });
    popup->installEventFilter(hook);
  }

  QDateTimeEdit* const edit_;
  // The full date and time, of which edit_ displays one part; this is the picker's real value.
  QDateTime value_;
  bool showing_ = false;
};

// --- Month calendars -----------------------------------------------------------------------------

class MonthCalWindow : public Window {
 public:
  MonthCalWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect)
      : Window(&dialog, t.id, t.style, t.exStyle), calendar_(new QCalendarWidget(dialog.widget())) {
    calendar_->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    calendar_->setVerticalHeaderFormat((t.style & MCS_WEEKNUMBERS) != 0
                                           ? QCalendarWidget::ISOWeekNumbers
                                           : QCalendarWidget::NoVerticalHeader);
    calendar_->setSelectedDate(LocalNow().date());
    QRect inner = rect;
    if ((t.exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) != 0) {
      // The sunken edge is a frame stacked behind the calendar, which sits inside it; the edge
      // leaves every press to the calendar.
      edge_ = new QFrame(dialog.widget());
      edge_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      edge_->setLineWidth(1);
      edge_->setGeometry(rect);
      edge_->setAttribute(Qt::WA_TransparentForMouseEvents);
      // The edge is created after the calendar and would lie on top of it, so it is moved below.
      edge_->stackUnder(calendar_);
      // SetUp handles the calendar alone, so the edge needs its own visibility. The calendar then
      // gives up one pixel on each side, the width of the edge's line.
      edge_->setVisible((t.style & WS_VISIBLE) != 0);
      inner = rect.adjusted(1, 1, -1, -1);
    }
    SetWidget(calendar_);
    SetUp(calendar_, t, inner, true);
    // Only the day grid takes the Tab key; the navigation bar is for the mouse.
    for (QWidget* child : calendar_->findChildren<QWidget*>()) {
      if (child != calendar_->focusProxy()) {
        child->setFocusPolicy(static_cast<Qt::FocusPolicy>(child->focusPolicy() & ~Qt::TabFocus));
      }
    }
    // The focus lands on the proxy, so it gets the policy SetUp derived from WS_TABSTOP. This must
    // follow SetUp, and the loop above leaves the proxy out for the same reason.
    if (calendar_->focusProxy() != nullptr) {
      calendar_->focusProxy()->setFocusPolicy(calendar_->focusPolicy());
    }
    if (auto* grid = qobject_cast<QAbstractItemView*>(calendar_->focusProxy())) {
      // An item view otherwise uses Tab to walk from day to day, and the focus could not leave the
      // calendar by keyboard.
      grid->setTabKeyNavigation(false);
    }
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case MCM_GETCURSEL: {
        if (lParam == 0) {
          return FALSE;
        }
        const QDate date = calendar_->selectedDate();
        *reinterpret_cast<SYSTEMTIME*>(lParam) = SYSTEMTIME{static_cast<WORD>(date.year()),
                                                            static_cast<WORD>(date.month()),
                                                            static_cast<WORD>(date.dayOfWeek() % 7),
                                                            static_cast<WORD>(date.day()),
                                                            0,
                                                            0,
                                                            0,
                                                            0};
        return TRUE;
      }
      case MCM_SETCURSEL: {
        if (lParam == 0) {
          return FALSE;
        }
        const auto& st = *reinterpret_cast<const SYSTEMTIME*>(lParam);
        const QDate date(st.wYear, st.wMonth, st.wDay);
        // Impossible dates and those outside the range set in the constructor are refused, and the
        // selection stays. The time fields of the SYSTEMTIME are ignored.
        if (!date.isValid() || date < calendar_->minimumDate() || date > calendar_->maximumDate()) {
          return FALSE;
        }
        calendar_->setSelectedDate(date);
        // Turns the page to the selected month, so the new date is visible even if the user had
        // browsed elsewhere.
        calendar_->setCurrentPage(date.year(), date.month());
        return TRUE;
      }
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override { return {}; }
  void SetText(const QString&) override {}

 private:
  QCalendarWidget* const calendar_;
  QFrame* edge_ = nullptr;
};

// --- Up-down controls -------------------------------------------------------------------------

class UpDownWindow : public Window {
 public:
  UpDownWindow(DialogWindow& dialog, const ControlTemplate& t, const QRect& rect, Window* previous)
      : Window(&dialog, t.id, t.style, t.exStyle), arrows_(new UpDownWidget(dialog.widget())) {
    InstallAccessibleFactory();
    SetWidget(arrows_);
    QRect place = rect;
    // `previous` is the candidate passed in by the caller; without UDS_AUTOBUDDY the control
    // stands alone and only keeps its own position.
    if ((t.style & UDS_AUTOBUDDY) != 0 && previous != nullptr) {
      buddy_ = previous;
    }
    if (buddy_ != nullptr && (t.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) != 0) {
      // Against the buddy's edge with the buddy's height, whatever the template says; the
      // buddy gives up the room.
      QRect buddy = buddy_->widget()->geometry();
      // Limited to the buddy's width, so what is left for the buddy cannot become negative.
      const int width = std::min(rect.width(), buddy.width());
      if ((t.style & UDS_ALIGNRIGHT) != 0) {
        // With a buddy at x 10 and 60 wide and arrows 15 wide, the buddy's last pixel is 69, so
        // the arrows start at 55 and the buddy keeps 45 pixels, 10 to 54. On the left the arrows
        // take 10 to 24, and setLeft keeps the buddy's right edge.
        place = QRect(buddy.right() + 1 - width, buddy.top(), width, buddy.height());
        buddy.setWidth(buddy.width() - width);
      } else {
        place = QRect(buddy.left(), buddy.top(), width, buddy.height());
        buddy.setLeft(buddy.left() + width);
      }
      buddy_->widget()->setGeometry(buddy);
    }
    SetUp(arrows_, t, place, false);
    // The arrows have no text a screen reader could use, so they borrow the buddy's name.
    if (t.accessibleName.empty() && buddy_ != nullptr) {
      arrows_->setAccessibleName(buddy_->AccessibleName() + QStringLiteral(" up-down"));
    }
    arrows_->onStep = [this](int step) { Step(step); };
    if ((t.style & UDS_ARROWKEYS) != 0) {
      // The cast gives null for no buddy or one that is not an edit, and the arrow keys are then
      // not hooked up.
      if (auto* edit = dynamic_cast<EditWindow*>(buddy_)) {
        edit->SetArrowKeys([this](int step) {
          // While the arrows are disabled the key is reported as not used, and the number does not
          // change.
          if (!arrows_->isEnabled()) {
            return false;
          }
          Step(step);
          return true;
        });
      }
    }
    SetUnhook([arrows = arrows_] { arrows->onStep = nullptr; });
  }

  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case UDM_SETRANGE:
        // The lower bound is in the high word and the upper in the low word. The SHORT casts
        // restore the sign: 0xFFFB is -5, not 65531.
        lower_ = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        upper_ = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
      case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_));
      case UDM_SETRANGE32:
        lower_ = static_cast<int>(static_cast<std::intptr_t>(wParam));
        upper_ = static_cast<int>(lParam);
        return 0;
      case UDM_GETRANGE32:
        if (wParam != 0) {
          *reinterpret_cast<int*>(wParam) = lower_;
        }
        if (lParam != 0) {
          *reinterpret_cast<int*>(lParam) = upper_;
        }
        return 0;
      case UDM_SETPOS:
        return SetPos(static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
      case UDM_SETPOS32:
        return SetPos(static_cast<int>(lParam));
      case UDM_GETPOS: {
        bool error = false;
        const int pos = GetPos(error);
        // The low word is the position and the high word the error flag, so a caller has to split
        // the result. UDM_GETPOS32 returns the full 32 bits and reports the error through lParam.
        return MAKELONG(static_cast<WORD>(pos), error ? 1 : 0);
      }
      case UDM_GETPOS32: {
        bool error = false;
        const int pos = GetPos(error);
        if (lParam != 0) {
          *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
        }
        return pos;
      }
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy_ != nullptr ? buddy_->handle() : nullptr);
      default:
        return Window::DefaultProc(message, wParam, lParam);
    }
  }

  QString Text() const override { return {}; }
  void SetText(const QString&) override {}

 private:
  // The bounds may be given in reverse, as the defaults are. std::clamp requires its lower limit
  // not to exceed the upper, so every clamp here goes through Low and High.
  int Low() const { return std::min(lower_, upper_); }
  int High() const { return std::max(lower_, upper_); }

  // The buddy's number, if it reads as one.
  bool ReadBuddy(long long& value) const {
    return buddy_ != nullptr && (style() & UDS_SETBUDDYINT) != 0 &&
           ParseInteger(buddy_->Text(), true, value);
  }

  void WriteBuddy() {
    if (buddy_ != nullptr && (style() & UDS_SETBUDDYINT) != 0) {
      buddy_->SetText(QString::number(pos_));
    }
  }

  int SetPos(int pos) {
    // The previous position is the message's answer. In a range of 0 to 100, setting 150 stores
    // 100 and writes "100" to the buddy.
    const int old = pos_;
    pos_ = std::clamp(pos, Low(), High());
    WriteBuddy();
    return old;
  }

  int GetPos(bool& error) {
    long long value = 0;
    // The buddy's text counts before pos_, since the user may have typed there. With a range of 0
    // to 100, "42" becomes the position, while "250" or "abc" sets the error and returns the last
    // good one. Without UDS_SETBUDDYINT there is no text to misread and so no error.
    if (ReadBuddy(value) && value >= Low() && value <= High()) {
      pos_ = static_cast<int>(value);
      error = false;
    } else {
      error = buddy_ != nullptr && (style() & UDS_SETBUDDYINT) != 0;
    }
    return pos_;
  }

  // One step of an arrow: up moves towards the upper bound. The result stays within the range;
  // a step that changes nothing sends nothing.
  void Step(int arrow) {
    // 64 bits wide, so that adding a step at the edge of the int range cannot overflow.
    long long current = pos_;
    const bool readable = ReadBuddy(current);
    if (readable) {
      pos_ = static_cast<int>(std::clamp<long long>(current, Low(), High()));
    }
    // With the default bounds of 100 and 0, the up arrow counts down: from 50 to 49.
    const int direction = upper_ >= lower_ ? arrow : -arrow;
    const long long next = std::clamp<long long>(current + direction, Low(), High());
    // At the upper bound of 0 to 100, "100" stays 100 and nothing is sent. A typed "250" becomes
    // 100, which differs, so it is written and reported. Unreadable text does not return here, so
    // a number replaces it.
    if (readable && next == current) {
      return;
    }
    pos_ = static_cast<int>(next);
    WriteBuddy();
    // Sent after the buddy is written, so the handler sees the new number there. wParam has room
    // for just 16 bits of the position; for a wider range the handler has to ask with
    // UDM_GETPOS32. lParam tells it which control moved.
    dialog()->Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)),
                   reinterpret_cast<LPARAM>(handle()));
  }

  UpDownWidget* const arrows_;
  // Not owned: it points to the control passed in as `previous`.
  Window* buddy_ = nullptr;
  int lower_ = 100;  // the platform's defaults: up moves from 100 towards 0
  int upper_ = 0;
  int pos_ = 0;
};

}  // namespace

// Picks the window type by the template's class name and hands ownership to the caller. `previous`
// matters to up-down controls alone. A class name that matches none of the six gives nullptr,
// which the caller has to handle.
std::unique_ptr<Window> CreateControlWindow(DialogWindow& dialog, const ControlTemplate& t,
                                            Window* previous) {
  const QString windowClass = FromUtf8(t.windowClass);
  const auto is = [&windowClass](LPCTSTR name) {
    // Window class names are compared without regard to case, so "BUTTON" and "Button" are the
    // same.
    return windowClass.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
  };
  const QRect rect = dialog.ToPixels(t.x, t.y, t.cx, t.cy);
  if (is(WC_BUTTON)) {
    return std::make_unique<ButtonWindow>(dialog, t, rect);
  }
  if (is(WC_STATIC)) {
    return std::make_unique<StaticWindow>(dialog, t, rect);
  }
  if (is(WC_EDIT)) {
    return std::make_unique<EditWindow>(dialog, t, rect);
  }
  if (is(DATETIMEPICK_CLASS)) {
    return std::make_unique<DateTimeWindow>(dialog, t, rect);
  }
  if (is(MONTHCAL_CLASS)) {
    return std::make_unique<MonthCalWindow>(dialog, t, rect);
  }
  if (is(UPDOWN_CLASS)) {
    return std::make_unique<UpDownWindow>(dialog, t, rect, previous);
  }
  return nullptr;
}

}  // namespace platform::ui::detail
